// The novice guidance on the real game scene: which runs are guided, the
// ten steps of level 1 walked through what the puzzle tells the guidance
// (a wardrobe tapped, a basket picked, an item placed or sent back, the
// HUD's finish and revert buttons), where the hand points at each step, and
// level 2's swipe that ends the guidance. The puzzle's own side of each
// hook (when it tells, what it does with the answer) is tested in tests/core.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/basket_controller.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/wardrobe_base.h"
#include "engine/event_data.h"
#include "engine/log.h"
#include "engine/stored_key.h"
#include "engine/tween.h"
#include "engine/ui/canvas_group.h"
#include "game/finger.h"
#include "game/stored_keys.h"
#include "game/utils.h"
#include "game_fixture.h"
#include "platform/analytics/analytics_keys.h"

namespace {

using engine::Vector2;
using game_fixture::GameTest;

class NoviceGuidanceTest : public GameTest {
 protected:
  // Loads `level`, taps to start and runs until the closet view.
  GameManager& Started(int32_t level) {
    GameManager& gm = Load(level);
    Tap(gm.tapToStart);
    EXPECT_TRUE(RunUntil([&] { return gm.levelController->state == LevelState::Idle; }, 3));
    return gm;
  }
  static LevelController& Level(GameManager& gm) { return *gm.levelController; }
  static BasketController& Row(GameManager& gm) { return *gm.levelController->basketController; }
  static IGameManager& Hooks() { return *GameManagerInstance(); }

  static bool Tappable(const WardrobeBase& w) { return w.uiEvent->enabled(); }
  std::vector<bool> TappableWardrobes(GameManager& gm) {
    std::vector<bool> out;
    for (const auto& w : Level(gm).wardrobes) out.push_back(Tappable(*w));
    return out;
  }
  std::vector<bool> OpenBaskets(GameManager& gm) {
    std::vector<bool> out;
    for (const auto& b : Row(gm).baskets) out.push_back(!b->uiEvent->Interrupt);
    return out;
  }
  std::vector<bool> Arrows(GameManager& gm) {
    std::vector<bool> out;
    for (const auto& b : Row(gm).baskets) out.push_back(b->arrow->gameObject().activeSelf());
    return out;
  }

  // A tap on wardrobe `i` (0-based) or on basket `i` of the row, as their relays pass it on.
  void TapWardrobe(GameManager& gm, size_t i) {
    WardrobeBase& w = *Level(gm).wardrobes[i];
    engine::PointerEventData data;
    data.pointerCurrentRaycast.gameObject = &w.gameObject();
    w.OnPointerClick(data, w.gameObject());
  }
  void TapBasket(GameManager& gm, size_t i) {
    engine::PointerEventData data;
    Row(gm).OnPointerClick(data, Row(gm).baskets[i]->uiEvent->gameObject());
  }
  // Runs until the row has come back into view after a camera move.
  void RowIn(GameManager& gm) {
    ASSERT_TRUE(RunUntil([&] { return Level(gm).state == LevelState::Place; }, 2));
    Run(0.6);
  }

  static Finger& Hand(GameManager& gm) { return *gm.finger; }
  // Where the hand is, in HUD units, and whether it is drawn mirrored.
  struct Pose {
    Vector2 at;
    bool right = false;
  };
  static Pose PoseOf(GameManager& gm) {
    const engine::Transform& t = Hand(gm).transform();
    const float yaw = t.localEulerAngles().y;
    return {{t.localPosition().x, t.localPosition().y}, std::abs(yaw - 180) < 1};
  }
  static Vector2 Adapted(Vector2 p) { return {p.x, p.y * Utils::GetCorrectValue()}; }
  static void ExpectTap(GameManager& gm, Vector2 at, bool right, const std::string& why) {
    SCOPED_TRACE(why);
    ASSERT_TRUE(Hand(gm).Showing());
    EXPECT_FALSE(Hand(gm).Moving());
    const Pose p = PoseOf(gm);
    EXPECT_NEAR(p.at.x, at.x, 0.5f);
    EXPECT_NEAR(p.at.y, at.y, 0.5f);
    EXPECT_EQ(p.right, right);
    EXPECT_TRUE(engine::DOTween::IsTweening(Hand(gm).transform())) << "the tap tilts back and forth";
  }
  // A press-and-move shows after its pause, at its start.
  void ExpectSwipeFrom(GameManager& gm, Vector2 from, const std::string& why) {
    SCOPED_TRACE(why);
    EXPECT_TRUE(Hand(gm).Moving());
    ASSERT_TRUE(RunUntil([&] { return Hand(gm).Showing(); }, 1.5));
    const Pose p = PoseOf(gm);
    EXPECT_NEAR(p.at.x, from.x, 0.5f);
    EXPECT_NEAR(p.at.y, from.y, 0.5f);
    EXPECT_FALSE(p.right);
  }
};

// ---------------------------------------------------------------- which runs

TEST_F(NoviceGuidanceTest, OnlyTheFirstTwoLevelsOfTheFirstLoopAreGuided) {
  struct Case {
    int32_t level, loop;
    bool storedDone;  // "TidyNest_NoviceGuidance" is 1 already
    bool guided;
    GuideStep step;
  };
  const Case cases[] = {
      {1, 0, false, true, GuideStep::Step1},
      // Chosen again from the level selection: the stored flag does not decide.
      {1, 0, true, true, GuideStep::Step1},
      {2, 0, false, true, GuideStep::Step10},
      {3, 0, false, false, GuideStep::None},
      {1, 1, false, false, GuideStep::None},
      {2, 1, true, false, GuideStep::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " loop " + std::to_string(c.loop));
    ResetStatics();
    engine::PlayerPrefs::SetInt(kNoviceGuidance.key, c.storedDone ? 1 : 0);
    engine::LogCapture log;
    GameManager& gm = Load(c.level, c.loop);
    EXPECT_EQ(GameManager::needGuide, c.guided);
    if (c.guided) {
      EXPECT_EQ(GameManager::step, c.step);
    }
    ASSERT_EQ(static_cast<bool>(gm.finger), c.guided);
    if (c.guided) {
      EXPECT_FALSE(Hand(gm).Showing()) << "the hand waits for its first step's moment";
      const engine::Transform& t = Hand(gm).transform();
      EXPECT_EQ(t.parent(), gm.ui.get());
      EXPECT_EQ(t.GetSiblingIndex(), gm.ui->childCount() - 1) << "drawn over the HUD";
    }
    EXPECT_EQ(log.Count("开启新手引导步骤:"), 0) << "the first step is set, not opened";
  }
}

// ---------------------------------------------------------------- level 1

TEST_F(NoviceGuidanceTest, LevelOneWalksTheTenStepsWithTheHandOnEachTarget) {
  engine::PlayerPrefs::SetInt(kIsOpenLog.key, 1);
  engine::LogCapture log;
  GameManager& gm = Started(1);
  LevelController& level = Level(gm);

  // Step1: only the first wardrobe takes a tap; the hand taps it.
  EXPECT_EQ(GameManager::step, GuideStep::Step1);
  EXPECT_EQ(TappableWardrobes(gm), (std::vector<bool>{true, false, false}));
  ExpectTap(gm, Adapted({180, 250}), false, "step 1");
  EXPECT_FALSE(gm.restart->gameObject().activeSelf()) << "no restart while guided";

  // Step2: the row comes in with the first basket alone open.
  TapWardrobe(gm, 0);
  EXPECT_EQ(GameManager::step, GuideStep::Step2);
  RowIn(gm);
  EXPECT_NEAR(gm.finish->transform().localPosition().x, 80, 0.5) << "no finish button offered";
  EXPECT_EQ(OpenBaskets(gm), (std::vector<bool>{true, false, false, false}));
  ExpectTap(gm, Adapted({-75, -999}), false, "step 2");

  // Step3: a press and a move across the open rail.
  TapBasket(gm, 0);
  EXPECT_EQ(GameManager::step, GuideStep::Step3);
  EXPECT_EQ(OpenBaskets(gm), (std::vector<bool>{false, false, false, false}));
  ExpectSwipeFrom(gm, Adapted({-125, 400}), "step 3");
  Hooks().GuidedPlacement(PlacedIn::Stacked);
  EXPECT_EQ(GameManager::step, GuideStep::Step3) << "the lesson waits for a rail";
  Hooks().GuidedPlacement(PlacedIn::Arrayed);
  EXPECT_EQ(GameManager::step, GuideStep::Step4);

  // Step4: the finish button slides in, then the right hand taps it.
  EXPECT_FALSE(Hand(gm).Showing());
  Run(0.3);
  EXPECT_NEAR(gm.finish->transform().localPosition().x, -75, 0.5);
  ExpectTap(gm, {275, -275}, true, "step 4");
  gm.OnFinishClicked();
  EXPECT_EQ(GameManager::step, GuideStep::Step5);

  // Step5: back in the closet the second wardrobe alone takes a tap.
  ASSERT_TRUE(RunUntil([&] { return level.state == LevelState::Idle; }, 2));
  EXPECT_EQ(TappableWardrobes(gm), (std::vector<bool>{false, true, false}));
  ExpectTap(gm, Adapted({180, -450}), false, "step 5");

  // Step6: arrows mark baskets 2 and 3, every basket is open, no hand.
  TapWardrobe(gm, 1);
  EXPECT_EQ(GameManager::step, GuideStep::Step6);
  RowIn(gm);
  EXPECT_FALSE(Hand(gm).Showing());
  EXPECT_EQ(Arrows(gm), (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(OpenBaskets(gm), (std::vector<bool>{true, true, true, true}));
  TapBasket(gm, 3);
  EXPECT_EQ(GameManager::step, GuideStep::Step6) << "an unmarked basket is only selected";
  EXPECT_EQ(level.curBasket.get(), Row(gm).baskets[3].get());
  EXPECT_EQ(Arrows(gm), (std::vector<bool>{false, true, true, false})) << "the arrows stay";
  TapBasket(gm, 2);
  EXPECT_EQ(GameManager::step, GuideStep::Step7);
  EXPECT_EQ(Arrows(gm), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(OpenBaskets(gm), (std::vector<bool>{false, false, false, false}));

  // Step7: a press and a move across the shelf; a shelf placement ends it.
  ExpectSwipeFrom(gm, Adapted({-125, 25}), "step 7");
  Hooks().GuidedPlacement(PlacedIn::Arrayed);
  EXPECT_EQ(GameManager::step, GuideStep::Step7);
  Hooks().GuidedPlacement(PlacedIn::Stacked);
  EXPECT_EQ(GameManager::step, GuideStep::Step8);

  // Step8: the revert button slides in, then the right hand taps it.
  Run(0.3);
  ExpectTap(gm, {275, -480}, true, "step 8");
  gm.OnRevertClicked();
  EXPECT_EQ(GameManager::step, GuideStep::Step9);
  EXPECT_EQ(level.state, LevelState::Revert);

  // Step9: the same move over the shelf, now taking an item back.
  ExpectSwipeFrom(gm, Adapted({-125, 25}), "step 9");
  Hooks().GuidedSendBack();
  EXPECT_EQ(GameManager::step, GuideStep::Step10);

  // Step10: the player carries on alone.
  EXPECT_FALSE(Hand(gm).Showing());
  EXPECT_TRUE(GameManager::GuideGateOpen());
  EXPECT_EQ(Arrows(gm), (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(OpenBaskets(gm), (std::vector<bool>{true, true, true, true}));
  Run(0.3);
  EXPECT_NEAR(gm.finish->transform().localPosition().x, -75, 0.5);
  EXPECT_NEAR(LocalX(gm.next), 100, 0.5) << "no next button below 55 %";
  EXPECT_FALSE(gm.restart->gameObject().activeSelf()) << "guidance still runs until level 2";
  EXPECT_TRUE(GameManager::needGuide);

  // Each step ended and opened once, in order, each opening reported.
  std::vector<std::string> steps;
  for (const std::string& line : log.texts())
    if (line.starts_with("结束新手引导步骤:") || line.starts_with("开启新手引导步骤:")) steps.push_back(line);
  std::vector<std::string> expected;
  for (int s = 1; s <= 9; ++s) {
    expected.push_back("结束新手引导步骤:Step" + std::to_string(s));
    expected.push_back("开启新手引导步骤:Step" + std::to_string(s + 1));
  }
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(log.Count("打点-当用户开始教程时触发"), 9);
}

TEST_F(NoviceGuidanceTest, StepTenShowsTheNextButtonWhenTheFirstStarIsAlreadyLit) {
  GameManager& gm = Started(1);
  GameManager::step = GuideStep::Step9;
  FillTo(gm, 0.6f);
  Run(0.3);
  EXPECT_TRUE(gm.achieve1);
  EXPECT_NEAR(LocalX(gm.next), 100, 0.5) << "held back while the gate is closed";
  Hooks().GuidedSendBack();
  Run(0.3);
  EXPECT_NEAR(LocalX(gm.next), -80, 0.5);
}

TEST_F(NoviceGuidanceTest, BeforeStepTenTheLevelLeavingButtonsStayInert) {
  GameManager& gm = Started(1);
  TapWardrobe(gm, 0);
  RowIn(gm);
  TapBasket(gm, 0);
  ASSERT_EQ(GameManager::step, GuideStep::Step3);
  FillTo(gm, 0.8f);
  gm.OnNextClicked();
  gm.OnCompleteClicked();
  gm.OnFinishClicked();
  gm.OnRevertClicked();
  Run(1);
  EXPECT_EQ(Level(gm).state, LevelState::Place) << "neither finish nor revert acts at Step3";
  EXPECT_EQ(GameManager::step, GuideStep::Step3);
  EXPECT_FALSE(Success::Instance);
  // The wrong things said to the guidance do not move it on either.
  Hooks().GuidedWardrobeTap();
  Hooks().GuidedSendBack();
  TapBasket(gm, 1);
  EXPECT_EQ(GameManager::step, GuideStep::Step3);
}

// ---------------------------------------------------------------- level 2

TEST_F(NoviceGuidanceTest, LevelTwoEndsTheGuidanceWithTheFirstSwipeOfTheRow) {
  engine::PlayerPrefs::SetInt(kIsOpenLog.key, 1);
  engine::LogCapture log;
  GameManager& gm = Started(2);
  ASSERT_EQ(GameManager::step, GuideStep::Step10);
  // The wardrobes wait for the swipe; the row opens and the hand swipes it.
  EXPECT_EQ(TappableWardrobes(gm), std::vector<bool>(Level(gm).wardrobes.size(), false));
  EXPECT_EQ(OpenBaskets(gm), std::vector<bool>(Row(gm).baskets.size(), true));
  ExpectSwipeFrom(gm, Adapted({-125, -950}), "level 2");
  EXPECT_FALSE(gm.restart->gameObject().activeSelf());

  engine::PointerEventData data;
  engine::GameObject& grip = Row(gm).baskets[1]->uiEvent->gameObject();
  Row(gm).OnPointerDown(data, grip);
  Row(gm).OnDrag(data, grip);
  EXPECT_FALSE(GameManager::needGuide);
  EXPECT_FALSE(Hand(gm).Showing());
  EXPECT_EQ(ReadInt(kNoviceGuidance), 1);
  EXPECT_EQ(TappableWardrobes(gm), std::vector<bool>(Level(gm).wardrobes.size(), true));
  EXPECT_TRUE(gm.restart->gameObject().activeSelf());
  EXPECT_EQ(log.Count("结束新手引导步骤:Step10"), 1);
  EXPECT_EQ(log.Count("当用户完成教程时触发"), 1);

  Row(gm).OnDrag(data, grip);
  EXPECT_EQ(log.Count("当用户完成教程时触发"), 1) << "only the first swipe";
  EXPECT_EQ(log.Count("开启新手引导步骤:"), 0) << "level 2 sets Step10 without opening it";
}

TEST_F(NoviceGuidanceTest, TheSwipeIsNoLessonOfLevelOne) {
  GameManager& gm = Started(1);
  GameManager::step = GuideStep::Step10;
  engine::PointerEventData data;
  engine::GameObject& grip = Row(gm).baskets[1]->uiEvent->gameObject();
  Row(gm).OnPointerDown(data, grip);
  Row(gm).OnDrag(data, grip);
  EXPECT_TRUE(GameManager::needGuide);
  EXPECT_FALSE(IsStored(kNoviceGuidance));
}

// ---------------------------------------------------------------- the hand

TEST_F(NoviceGuidanceTest, TheHandsPressAndMoveRunsItsRoutineAndLoops) {
  GameManager& gm = Load(1);
  Finger& hand = Hand(gm);
  const float k = Utils::GetCorrectValue();
  hand.ClickAndMove(true, {-100, 100}, {300, 100}, 0.5f, 2.0f, true, true);
  Run(0.9);
  EXPECT_FALSE(hand.Showing()) << "a pause of 1 s first";
  ASSERT_TRUE(RunUntil([&] { return hand.Showing(); }, 0.2));
  EXPECT_NEAR(hand.transform().localPosition().x, -100, 0.5f);
  EXPECT_NEAR(hand.transform().localPosition().y, 100 * k, 0.5f);
  Run(0.5 + 1.0);  // the press, then half the move
  EXPECT_NEAR(hand.transform().localPosition().x, 100, 12) << "linear: half way at half the time";
  EXPECT_NEAR(hand.transform().localEulerAngles().z, 20, 0.5f) << "pressed";
  Run(1.1);
  EXPECT_FALSE(hand.Showing()) << "hidden between two runs";
  Run(1.1);
  EXPECT_TRUE(hand.Showing()) << "and again";
  EXPECT_NEAR(hand.transform().localPosition().x, -100, 0.5f);

  hand.ClickAndMove(false, {0, 0}, {50, 0}, 0.25f, 0.5f, false, false);
  Run(1 + 0.25 + 0.5 + 0.1);
  EXPECT_FALSE(hand.gameObject().activeSelf()) << "a single run hides the hand at its end";

  hand.Click(false, {10, 20}, 0.5f, false, false);
  EXPECT_TRUE(hand.Showing());
  EXPECT_NEAR(hand.transform().localEulerAngles().y, 180, 0.5f);
  Run(0.6);
  EXPECT_FALSE(engine::DOTween::IsTweening(hand.transform())) << "one tilt without a loop";
  hand.HideFinger();
  EXPECT_FALSE(hand.Showing());
  EXPECT_EQ(hand.group->alpha(), 0);
  EXPECT_FALSE(hand.group->blocksRaycasts);
}

TEST_F(NoviceGuidanceTest, AMissingHandPrefabLeavesTheLessonWithoutAHand) {
  WriteContent("prefabs/finger.prefab", "{ not a prefab");
  engine::LogCapture log;
  GameManager& gm = Started(1);
  EXPECT_TRUE(GameManager::needGuide);
  EXPECT_FALSE(gm.finger);
  TapWardrobe(gm, 0);
  EXPECT_EQ(GameManager::step, GuideStep::Step2) << "the lesson goes on without its hand";
  EXPECT_GE(log.Count("finger"), 1) << "the missing hand is logged";
}

}  // namespace
