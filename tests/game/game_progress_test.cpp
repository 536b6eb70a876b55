// Progress on the HUD: the stars light one per change in their order, the
// next button follows star 1, the complete button follows 75 %, and the
// guidance gate holds the level-leaving buttons and the end back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <vector>

#include "core/basket_controller.h"
#include "core/item_basket.h"
#include "engine/particle_system.h"
#include "engine/resources.h"
#include "engine/serialize.h"
#include "engine/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "game/stored_keys.h"
#include "game_fixture.h"

namespace {

namespace fs = std::filesystem;
using game_fixture::GameTest;

class GameProgressTest : public GameTest {
 protected:
  // Level 1 chosen again in a later loop: the fixtures' first level without guidance.
  GameManager& Started() {
    GameManager& gm = Load(1, 1);
    Tap(gm.tapToStart);
    Run(1);
    return gm;
  }
  // One ChangeProgress call that leaves the ratio at `ratio`.
  static void SetRatio(GameManager& gm, float ratio) { gm.ChangeProgress(gm.total * ratio - gm.progress); }
  static std::shared_ptr<engine::Sprite> SpriteAt(const char* path) {
    return engine::Resources::Load<engine::Sprite>(path);
  }
};

// The ratios are applied in order, and the flags describe the state after the last one.
struct StarCase {
  const char* name;
  std::vector<float> ratios;  // one change each
  bool star1, star2, star3;
  bool nextShown, completeShown;
  friend void PrintTo(const StarCase& c, std::ostream* os) { *os << c.name; }
};

class GameStarOrderTest : public GameProgressTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(GameStarOrderTest, StarsAndButtonsFollowTheRatio) {
  const StarCase& c = GetParam();
  GameManager& gm = Started();
  for (float r : c.ratios) {
    SetRatio(gm, r);
    Run(0.5);  // slides and star pulses end
  }
  EXPECT_EQ(gm.achieve1, c.star1);
  EXPECT_EQ(gm.achieve2, c.star2);
  EXPECT_EQ(gm.achieve3, c.star3);
  const std::shared_ptr<engine::Sprite> lit = SpriteAt("UI/bar_xing"), unlit = SpriteAt("UI/bar_xing2");
  // Without this check two sprites that failed to load would both be null, and the comparisons
  // below would pass for nothing.
  ASSERT_TRUE(lit && unlit);
  EXPECT_EQ(gm.star1->sprite(), c.star1 ? lit : unlit);
  EXPECT_EQ(gm.star2->sprite(), c.star2 ? lit : unlit);
  EXPECT_FLOAT_EQ(gm.star1->transform().localScale().x, 1);

  // Shown buttons rest at x = -80. Hidden ones are parked at 100 for next and 110 for complete.
  EXPECT_NEAR(LocalX(gm.next), c.nextShown ? -80 : 100, 0.5);
  EXPECT_EQ(gm.showComplete, c.completeShown);
  EXPECT_NEAR(LocalX(gm.complete), c.completeShown ? -80 : 110, 0.5);
  // Once the next button is available the skip-by-video button must be gone, so the two are not
  // offered together.
  if (c.nextShown) {
    EXPECT_FALSE(gm.next->Interrupt);
    EXPECT_FALSE(gm.next_rv->gameObject().activeSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, GameStarOrderTest,
    ::testing::Values(StarCase{"BelowTheFirstStar", {0.3f, 0.54f}, false, false, false, false, false},
                      StarCase{"OneBigStepLightsOnlyStarOne", {0.5f, 0.85f}, true, false, false, true, true},
                      // The step that fills the level lights every star (and the HUD goes).
                      StarCase{"AFillingStepLightsEveryStar", {0.5f, 1.0f}, true, true, true, false, false},
                      StarCase{"StarTwoOnTheNextChange", {0.5f, 0.85f, 0.85f}, true, true, false, true, true},
                      StarCase{"CompleteAtSeventyFive", {0.6f, 0.75f}, true, false, false, true, true},
                      StarCase{"NotCompleteJustBelow", {0.6f, 0.74f}, true, false, false, true, false},
                      StarCase{"FallingBelowStarTwo", {0.6f, 0.9f, 0.7f}, true, false, false, true, false},
                      StarCase{
                          "RisingAgainLightsAgain", {0.6f, 0.5f, 0.6f}, true, false, false, true, false}),
    [](const ::testing::TestParamInfo<StarCase>& info) { return std::string(info.param.name); });

TEST_F(GameProgressTest, FallingBelowFiftyFiveHidesNextAndBlocksIt) {
  GameManager& gm = Started();
  SetRatio(gm, 0.6f);
  Run(0.5);
  ASSERT_NEAR(LocalX(gm.next), -80, 0.5);
  SetRatio(gm, 0.5f);
  EXPECT_FALSE(gm.achieve1);
  EXPECT_EQ(gm.star1->sprite(), SpriteAt("UI/bar_xing2"));
  // Checked before any frame runs: the button is still on screen while it slides out, so it has to
  // refuse presses at once.
  EXPECT_TRUE(gm.next->Interrupt);
  Run(0.5);
  EXPECT_NEAR(LocalX(gm.next), 100, 0.5);
}

TEST_F(GameProgressTest, LightingAStarPulsesItToOneAndAHalf) {
  GameManager& gm = Started();
  SetRatio(gm, 0.6f);
  // The pulse peaks about 0.2 s after the star lights and is over by 0.45 s.
  Run(0.2);
  EXPECT_NEAR(gm.star1->transform().localScale().x, 1.5f, 0.05f);
  Run(0.25);
  EXPECT_FLOAT_EQ(gm.star1->transform().localScale().x, 1);
}

TEST_F(GameProgressTest, TheBarFillsAndTheArrowRidesIt) {
  GameManager& gm = Started();
  // Read at zero progress, so it is the base for both offsets below.
  const float y0 = gm.arrow->localPosition().y;
  SetRatio(gm, 0.4f);
  // At 0.4 the fill is 0.4 * 500 = 200 units. The mask hides the remaining 300 and the arrow rises
  // by 200. At 0.1 the fill is 50, which leaves 450 hidden.
  EXPECT_FLOAT_EQ(gm.mask->padding.w, 500 - 200);
  EXPECT_FLOAT_EQ(gm.arrow->localPosition().y, y0 + 200);
  SetRatio(gm, 0.1f);
  EXPECT_FLOAT_EQ(gm.mask->padding.w, 450);
  EXPECT_FLOAT_EQ(gm.arrow->localPosition().y, y0 + 50);
}

TEST_F(GameProgressTest, GrowingProgressBurstsSparklesAtTheFillTop) {
  GameManager& gm = Started();
  ASSERT_TRUE(gm.par);
  engine::ParticleSystem& par = *gm.par;
  EXPECT_TRUE(par.isStopped());  // nothing sparkles before the first placement
  EXPECT_EQ(par.particleCount(), 0);

  SetRatio(gm, 0.3f);
  EXPECT_TRUE(par.isPlaying());
  Run(0.05);
  ASSERT_GT(par.particleCount(), 0);
  // The burst rides with the arrow, at the top of the fill.
  const engine::Vector3 at = par.transform().position();
  SetRatio(gm, 0.6f);
  EXPECT_GT(par.transform().position().y, at.y);
  // The burst has to end first, or its leftover particles would hide whether the drop in progress
  // started a new one.
  EXPECT_TRUE(RunUntil([&] { return par.isStopped(); }, 2));

  // Taking progress back plays nothing.
  SetRatio(gm, 0.4f);
  EXPECT_TRUE(par.isStopped());
  EXPECT_EQ(par.particleCount(), 0);
}

TEST_F(GameProgressTest, TheBarSlidesInOncePerScene) {
  GameManager& gm = Started();
  EXPECT_NEAR(gm.progressbar->localPosition().x, -50, 0.5);
  gm.ShowProgressBar();
  Run(0.3);
  EXPECT_NEAR(gm.progressbar->localPosition().x, 50, 0.5);
  gm.HideProgress();
  Run(0.6);
  gm.ShowProgressBar();
  Run(0.3);
  EXPECT_NEAR(gm.progressbar->localPosition().x, -50, 0.5);
}

TEST_F(GameProgressTest, ClosedGuidanceGateLightsTheThirdStarButKeepsTheLevelOpen) {
  GameManager& gm = Started();
  GameManager::needGuide = true;
  GameManager::step = GuideStep::Step3;
  SetRatio(gm, 1.0f);
  EXPECT_TRUE(gm.achieve1 && gm.achieve2 && gm.achieve3);
  EXPECT_FALSE(gm.showComplete);
  Run(0.5);
  EXPECT_NEAR(LocalX(gm.next), 100, 0.5);
  EXPECT_EQ(gm.door->alpha(), 0);
  gm.OnNextClicked();
  gm.OnCompleteClicked();
  Run(5);
  EXPECT_FALSE(Success::Instance);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::levelSaveKey), 1);
}

// Level 3 of the fixtures: two dresses, then two towels in the row. Each
// placement goes the way an item's does (the basket hands its object out,
// then progress grows by the basket's weight).
struct FillOrderCase {
  const char* name;
  float dressWeight, towelWeight;
  std::vector<ItemType> order;
  friend void PrintTo(const FillOrderCase& c, std::ostream* os) { *os << c.name; }
};

class GameLevelEndTest : public GameProgressTest, public ::testing::WithParamInterface<FillOrderCase> {
 protected:
  // The fixture items table with the two weights.
  void SetWeights(float dress, float towel) {
    const fs::path file = contentRoot() / "config" / "itemstemplatedata.json";
    std::ifstream in(file);
    engine::Json rows = engine::Json::parse(in);
    in.close();
    for (engine::Json& row : rows) {
      if (row["key"] == "Dress") row["Weight"] = dress;
      if (row["key"] == "Towel") row["Weight"] = towel;
    }
    fs::remove(file);  // a link to the source fixture: replace, do not write through
    std::ofstream(file) << rows.dump(1);
    engine::Resources::UnloadUnusedAssets();  // the table text read at start-up goes
    GameManager::LoadTemplate();
  }
};

TEST_P(GameLevelEndTest, PlacingEveryItemFillsTheLevelExactlyAndEndsIt) {
  const FillOrderCase& c = GetParam();
  SetWeights(c.dressWeight, c.towelWeight);
  GameManager& gm = Load(3);
  Tap(gm.tapToStart);
  Run(1);
  ASSERT_TRUE(gm.levelController && gm.levelController->basketController);
  BasketController& row = *gm.levelController->basketController;
  ASSERT_FLOAT_EQ(gm.total, 2 * c.dressWeight + 2 * c.towelWeight);
  IGameManager* hooks = GameManagerInstance();
  ASSERT_TRUE(hooks);

  for (size_t i = 0; i < c.order.size(); ++i) {
    ASSERT_FALSE(gm.achieve3) << "before placement " << i;
    auto basket = std::find_if(row.baskets.begin(), row.baskets.end(),
                               [&](const engine::Ref<ItemBasket>& b) { return b && b->type == c.order[i]; });
    ASSERT_NE(basket, row.baskets.end());
    ASSERT_TRUE((*basket)->PlaceItem());
    hooks->ChangeProgress((*basket)->weight);
    e().Step();
  }
  EXPECT_EQ(row.ItemsLeft(), 0);
  EXPECT_EQ(gm.progress, gm.total);
  EXPECT_EQ(gm.Rate(), 1.0f);
  EXPECT_TRUE(gm.achieve1 && gm.achieve2 && gm.achieve3);
  EXPECT_EQ(gm.door->alpha(), 1) << "the end sequence has begun";

  ASSERT_TRUE(RunUntil([] { return Success::Instance != nullptr; }, 6));
  Success& s = *Success::Instance;
  ASSERT_TRUE(RunUntil([&] { return s.text->text() != "0%" && s.begin; }, 8));
  EXPECT_EQ(s.text->text(), "100%");
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kProgress.key), 100);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("start3", -1), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, GameLevelEndTest,
    ::testing::Values(
        // 0.1 + 0.1 + 0.7 + 0.7 in floats is a rounding step short of the
        // total 2 x 0.1 + 2 x 0.7.
        FillOrderCase{"FractionalWeights",
                      0.1f,
                      0.7f,
                      {ItemType::Dress, ItemType::Dress, ItemType::Towel, ItemType::Towel}},
        // The last dress takes the ratio from 2/3 past 0.8 and 1 at once.
        FillOrderCase{"AHeavyLastItemCrossesTwoStars",
                      2.0f,
                      1.0f,
                      {ItemType::Towel, ItemType::Towel, ItemType::Dress, ItemType::Dress}}),
    [](const ::testing::TestParamInfo<FillOrderCase>& info) { return std::string(info.param.name); });

// The fill that guidance held back leaves star 3 lit; when progress falls
// (one star goes out per change) and the level fills again with the gate
// open, the level ends.
TEST_F(GameProgressTest, AFillAfterTheGuidanceGateOpensEndsTheLevel) {
  GameManager& gm = Started();
  GameManager::needGuide = true;
  GameManager::step = GuideStep::Step8;
  SetRatio(gm, 1.0f);
  SetRatio(gm, 0.7f);
  ASSERT_FALSE(gm.achieve2);
  ASSERT_TRUE(gm.achieve3) << "one star per change: star 3 goes out on the next one";
  GameManager::step = GuideStep::Step10;
  SetRatio(gm, 1.0f);
  EXPECT_TRUE(gm.achieve1 && gm.achieve2 && gm.achieve3);
  EXPECT_EQ(gm.door->alpha(), 1);
  ASSERT_TRUE(RunUntil([] { return Success::Instance != nullptr; }, 6));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::levelSaveKey), 2);
}

TEST_F(GameProgressTest, FinishButtonShowsTheFullLookAndPulses) {
  GameManager& gm = Started();
  gm.ChangeFinishState(true);
  EXPECT_EQ(gm.finishImage->sprite(), SpriteAt("UI/btn_gou_2"));
  // One beat takes 1.5 s: up to 1.1 in the first 0.75 s and back to 1 in the second.
  Run(0.75);
  EXPECT_NEAR(gm.finishImage->transform().localScale().x, 1.1f, 0.01f);
  Run(0.75);
  EXPECT_NEAR(gm.finishImage->transform().localScale().x, 1.0f, 0.01f);
  // Must stop the pulse as well as swap the sprite. A beat still running would stand above 1 half
  // a second later.
  gm.ChangeFinishState(false);
  EXPECT_EQ(gm.finishImage->sprite(), SpriteAt("UI/btn_gou"));
  Run(0.5);
  EXPECT_FLOAT_EQ(gm.finishImage->transform().localScale().x, 1);
}

}  // namespace
