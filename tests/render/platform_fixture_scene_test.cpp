// A fixture scene played by pointer input the way a player would with the
// mouse: the first tap plays the opening move, a tap opens a wardrobe, and a
// tap on a basket in the row image (relayed to the row's camera) selects it.
#include <gtest/gtest.h>

#include <string>

#include "core/basket_controller.h"
#include "core/config_tables.h"
#include "core/core_components.h"
#include "core/fixture_scene.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/stacked_wardrobe.h"
#include "core/wardrobe_base.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

using engine::Vector2;
using engine::Vector3;

namespace {

class PlatformFixtureScene : public ::testing::TestWithParam<const char*> {
 protected:
  PlatformFixtureScene() : e(Config()) {
    ResetAllTables();
    RegisterCoreComponents();
    RegisterFixtureSceneComponents();
  }
  ~PlatformFixtureScene() override { ResetAllTables(); }

  static engine::EngineConfig Config() {
    engine::EngineConfig config;
    config.assetsRoot = (std::filesystem::path(TN_SOURCE_DIR) / "assets").string();
    config.screenWidth = 540;
    config.screenHeight = 1080;
    return config;
  }

  FixtureScene* Load(const std::string& name) {
    engine::SceneManager::LoadScene(name);
    e.RunFrames(2);
    for (engine::GameObject* root : e.RootObjects())
      if (auto* f = root->GetComponent<FixtureScene>()) return f;
    return nullptr;
  }
  void Tap(Vector2 p) {
    engine::Input::Tap(p);
    e.Step();
  }
  bool WaitFor(LevelController& c, LevelState state) {
    engine::Ref<LevelController> ref(&c);
    if (!e.RunUntil([ref, state] { return ref && ref->state == state; }, 900)) return false;
    e.RunSeconds(0.6);  // the row comes back into view
    return true;
  }
  // Where a world point seen by the row's camera shows on the screen, through the row image.
  static Vector2 ThroughRowImage(const FixtureScene& f, Vector3 world) {
    const engine::Camera& cam = *f.controller->basketController->basketCamera;
    const Vector3 pixel = cam.WorldToScreenPoint(world);
    Vector3 corners[4];
    f.rowImage->rectTransform()->GetWorldCorners(corners);
    const float w = static_cast<float>(cam.targetTexture->width());
    const float h = static_cast<float>(cam.targetTexture->height());
    return {corners[0].x + pixel.x / w * (corners[2].x - corners[0].x),
            corners[0].y + pixel.y / h * (corners[2].y - corners[0].y)};
  }

  engine::Engine e;
};

TEST_P(PlatformFixtureScene, FirstTapOpensTheLevelThenAWardrobeAndABasketTakeTaps) {
  FixtureScene* f = Load(GetParam());
  ASSERT_TRUE(f && f->controller) << "the scene builds no level";
  LevelController& c = *f->controller;
  BasketController* row = c.basketController.get();
  ASSERT_TRUE(row && row->basketCamera && f->rowImage);

  // The row's camera draws into a texture the size of the row image: the bottom quarter.
  ASSERT_TRUE(row->basketCamera->targetTexture);
  EXPECT_EQ(row->basketCamera->targetTexture->width(), 540);
  EXPECT_EQ(row->basketCamera->targetTexture->height(), 270);
  EXPECT_EQ(f->rowImage->texture(), row->basketCamera->targetTexture);

  EXPECT_FALSE(f->opened);
  Tap({270, 700});
  EXPECT_TRUE(f->opened);
  EXPECT_EQ(c.state, LevelState::MoveCamera);
  ASSERT_TRUE(WaitFor(c, LevelState::Idle)) << "no opening move";

  WardrobeBase& w = *c.wardrobes.front();
  const Vector3 tapWorld = w.eventCollider->GetComponent<engine::Collider>()->bounds().center;
  const Vector3 tap = engine::Camera::main()->WorldToScreenPoint(tapWorld);
  Tap({tap.x, tap.y});
  ASSERT_TRUE(WaitFor(c, LevelState::Place)) << "the wardrobe did not open";
  EXPECT_EQ(c.curWardrobe.get(), &w);

  int tapped = 0;
  for (const auto& basket : row->baskets) {
    if (!basket || !basket->collider || basket->LastCount == 0) continue;
    ++tapped;
    Tap(ThroughRowImage(*f, basket->collider->bounds().center));
    e.RunSeconds(0.6);
    EXPECT_EQ(c.curBasket.get(), basket.get()) << "the tap missed basket " << basket->gameObject().name();
  }
  EXPECT_GE(tapped, 2);

  // The back key closes the wardrobe and returns to the closet.
  engine::Input::InjectKey(engine::KeyCode::Escape, true);
  e.Step();
  EXPECT_EQ(c.state, LevelState::MoveCamera);
  EXPECT_TRUE(WaitFor(c, LevelState::Idle));
}

INSTANTIATE_TEST_SUITE_P(Scenes, PlatformFixtureScene, ::testing::Values("Fixture1", "Fixture2", "Fixture3"));

}  // namespace
