// Level 1 as the guide of the first level shows it: the hand taps the rail
// at (180, 250) and the shelf at (180, -450) in the overview, drags across
// the open rail at y 400 and across the open shelf at y 25 from x -125 to
// 500, and taps the first basket at (-75, -999) (points of the 1080 x 2160
// screen with the origin at its centre). Played headless in the engine, the
// way the game sets a level up, through the game's own raycasts and
// handlers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/config_tables.h"
#include "core/core_components.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/wardrobe_base.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "tools/solver/level_session.h"
#include "tools/solver/pointer_driver.h"

namespace fs = std::filesystem;
using engine::Vector2;

namespace {

// A guide point as a screen pixel (1080 x 2160, from the bottom left).
Vector2 Screen(float x, float y) { return {540 + x, 1080 + y}; }

class LevelOne : public ::testing::Test {
 protected:
  void SetUp() override {
    config_.assetsRoot = TN_ASSETS_DIR;
    engine_ = std::make_unique<engine::Engine>(config_);
    ResetAllTables();
    RegisterCoreComponents();
    std::string error;
    session_ =
        solver::LevelSession::Open(fs::path(TN_SOURCE_DIR) / "assets/prefabs/level/level1.prefab", error);
    ASSERT_TRUE(session_) << error;
    ASSERT_TRUE(session_->Start());
  }
  void TearDown() override {
    session_.reset();
    ResetAllTables();
  }

  WardrobeBase* ReceiverAt(float x, float y) const {
    return session_->ReceiverOf(session_->HitAt(Screen(x, y)));
  }

  engine::EngineConfig config_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<solver::LevelSession> session_;
};

TEST_F(LevelOne, TheGuidesTapsFindTheRailTheShelfAndTheFirstBasket) {
  ASSERT_EQ(session_->wardrobeCount(), 2);
  EXPECT_EQ(ReceiverAt(180, 250), session_->wardrobe(1)) << "the rail";
  EXPECT_EQ(ReceiverAt(180, -450), session_->wardrobe(2)) << "the shelf";
  const engine::RaycastResult hit = session_->HitAt(Screen(-75, -999));
  ASSERT_TRUE(hit.isValid());
  engine::GameObject* obj = hit.gameObject.get();
  ItemBasket* basket = obj ? obj->GetComponentInParent<ItemBasket>() : nullptr;
  EXPECT_EQ(basket, session_->basket(0)) << "the first basket";
}

TEST_F(LevelOne, TheGuidesDragsPlaceItemsInTheOpenRailAndShelf) {
  struct Case {
    int wardrobe;
    int basket;  // the basket the guide has the player pick
    float y;
  };
  const Case cases[] = {{1, 0, 400}, {2, 1, 25}};
  solver::PointerDriver driver(*session_);
  for (const Case& c : cases) {
    ASSERT_TRUE(driver.OpenWardrobe(c.wardrobe)) << "wardrobe " << c.wardrobe;
    // The drag ends at 500, on the wardrobe's side; every point before it is over the inside.
    int placed = 0;
    for (float x = -125; x < 500; x += 125) {
      EXPECT_EQ(ReceiverAt(x, c.y), session_->wardrobe(c.wardrobe))
          << "wardrobe " << c.wardrobe << " at x " << x;
      if (driver.TryPlace(c.basket, Screen(x, c.y), {c.wardrobe})) ++placed;
      driver.Settle();
    }
    EXPECT_GE(placed, 2) << "wardrobe " << c.wardrobe;
    session_->MoveBack();
  }
}

}  // namespace
