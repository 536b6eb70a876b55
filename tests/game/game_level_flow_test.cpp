// The road of a level through the real scene: waiting for the tap, the
// opening move, the end sequence, the success screen and the next level's
// scene, plus restart and the curtain of the complete button.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/basket_controller.h"
#include "core/level_controller.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/skins_store.h"
#include "game/stored_keys.h"
#include "game_fixture.h"

namespace {

using game_fixture::GameTest;

// Adds two readers of global screen state to the scene fixture. The tests walk a level in the
// order a player meets it, so what one step leaves behind, such as a stored level or an open
// screen, is what the next step checks.
class GameLevelFlowTest : public GameTest {
 protected:
  // Needs full opacity and blocked raycasts together, so a half-faded or click-through start
  // screen counts as not shown. Where a test must know that it has gone completely, it checks
  // alpha 0 as well.
  static bool StartScreenShown(const GameManager& gm) {
    return gm.startGroup->alpha() == 1 && gm.startGroup->blocksRaycasts;
  }
  // Null until a success screen exists. Being static, it can be called from the captureless
  // lambdas given to RunUntil.
  static Success* OpenSuccess() { return Success::Instance.get(); }
};

TEST_F(GameLevelFlowTest, FirstStartWaitsForTheTapWithItsHint) {
  GameManager& gm = Load(3);  // a level without guidance (which hides the restart button)
  ASSERT_TRUE(gm.levelController);
  Run(1);
  EXPECT_TRUE(StartScreenShown(gm));
  EXPECT_TRUE(gm.tapAni->activeSelf());
  EXPECT_FALSE(gm.restart->gameObject().activeSelf());
  EXPECT_EQ(gm.levelController->state, LevelState::Idle);
  EXPECT_FALSE(GameManager::inGame);

  Tap(gm.tapToStart);
  EXPECT_FALSE(StartScreenShown(gm));
  EXPECT_EQ(gm.startGroup->alpha(), 0);
  EXPECT_TRUE(GameManager::inGame);
  EXPECT_TRUE(gm.restart->gameObject().activeSelf());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kIsStart.key), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kCuntDown.key), 1);
  EXPECT_EQ(gm.levelController->state, LevelState::MoveCamera);
  EXPECT_TRUE(RunUntil([&] { return gm.levelController->state == LevelState::Idle; }, 2));
}

TEST_F(GameLevelFlowTest, TheTapHintPressesUntilTheTapThenRests) {
  GameManager& gm = Load(1);
  engine::Transform& hand = gm.tapAni->transform();
  // Read one frame into the first press, a hair below the rest position.
  const engine::Vector3 rest = hand.localPosition();
  // It keeps pressing: smaller and lower, and back, over and over.
  float smallest = 1, largest = 0, lowest = rest.y;
  // Twelve samples 0.25 s apart cover 3 s of the loop. Only the extremes are kept, so the test
  // does not depend on the phase in which a sample falls.
  for (int i = 0; i < 12; ++i) {
    Run(0.25);
    smallest = std::min(smallest, hand.localScale().x);
    largest = std::max(largest, hand.localScale().x);
    lowest = std::min(lowest, hand.localPosition().y);
  }
  EXPECT_LT(smallest, 0.9f);
  EXPECT_GT(largest, 0.97f);
  EXPECT_GE(smallest, 0.8f);  // a gentle press, not a blink
  EXPECT_LT(lowest, rest.y - 5);

  Tap(gm.tapToStart);
  // The tap has to end the tween as well as reset the hand. A loop still running would change the
  // scale again during the half second before the last check.
  EXPECT_FALSE(engine::DOTween::IsTweening(hand));
  EXPECT_FLOAT_EQ(hand.localScale().x, 1);
  // The half-unit tolerance allows for `rest` having been read when the first press had already
  // begun.
  EXPECT_NEAR(hand.localPosition().y, rest.y, 0.5f);
  Run(0.5);
  EXPECT_FLOAT_EQ(hand.localScale().x, 1);
}

TEST_F(GameLevelFlowTest, FullProgressEndsTheLevelOpensTheSuccessScreenAndLoadsTheNextLevel) {
  GameManager& first = Load(1);
  // The lesson has left the player alone: the level ends when it is full.
  GameManager::step = GuideStep::Step10;
  Tap(first.tapToStart);
  Run(1);
  ASSERT_GT(first.total, 0);
  FillTo(first, 1);
  EXPECT_TRUE(first.achieve3);
  EXPECT_EQ(first.door->alpha(), 1);  // the curtain blocks input
  EXPECT_TRUE(first.door->blocksRaycasts);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kCuntDown.key), 0);

  // Back move 0.7 s, 1.5 s, then 0.6 + 0.25 + 2 s of celebration.
  Run(4.95);
  EXPECT_FALSE(OpenSuccess());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::levelSaveKey), 1);
  ASSERT_TRUE(RunUntil([] { return OpenSuccess() != nullptr; }, 0.3));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::levelSaveKey), 2);
  EXPECT_EQ(first.tempLevel, 2);
  EXPECT_EQ(GameManager::level, 1);

  // The first success screen offers only the multiplied reward (free).
  ASSERT_TRUE(
      RunUntil([] { return OpenSuccess() && OpenSuccess()->rvCash->transform().localScale().x >= 1; }, 6));
  Tap(OpenSuccess()->rvCash);
  // Level 1 offers skins: the store opens, and its continue button leads on.
  ASSERT_TRUE(RunUntil(
      [] {
        return SkinsStore::Instance && SkinsStore::Instance->next &&
               SkinsStore::Instance->next->transform().localScale().x >= 1;
      },
      6));
  Tap(SkinsStore::Instance->next);
  GameManager* next = WaitForReload(15);
  ASSERT_TRUE(next);
  GameManager& second = *next;
  EXPECT_EQ(GameManager::level, 2);
  EXPECT_EQ(second.levelText->text(), "LEVEL 2");
  ASSERT_TRUE(second.levelController);
  EXPECT_EQ(second.levelController->LevelName(), "level2");
  // After the success screen the next level starts by itself.
  EXPECT_FALSE(StartScreenShown(second));
  EXPECT_GT(engine::PlayerPrefs::GetInt(GameManager::CurrencySaveKey), 200);
}

TEST_F(GameLevelFlowTest, RestartReloadsTheSameLevelAndWaitsForATapWithoutTheHint) {
  GameManager& first = Load(3);  // guidance hides the restart button of levels 1 and 2
  Tap(first.tapToStart);
  Run(1);
  first.ChangeProgress(first.total * 0.3f);
  Tap(first.restart);
  EXPECT_TRUE(first.restart->Interrupt);
  GameManager* reloaded = WaitForReload(3);
  ASSERT_TRUE(reloaded);
  GameManager& again = *reloaded;
  EXPECT_EQ(again.levelText->text(), "LEVEL 3");
  EXPECT_EQ(again.progress, 0);
  EXPECT_TRUE(StartScreenShown(again));
  EXPECT_FALSE(again.tapAni->activeSelf());
  EXPECT_FALSE(engine::DOTween::IsTweening(again.tapAni->transform()));
  EXPECT_FALSE(GameManager::restartClicked);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::levelSaveKey), 3);
  ASSERT_TRUE(RunUntil([] { return !ScreenFade::isScreenFade; }, 2));
  Tap(again.tapToStart);
  EXPECT_FALSE(StartScreenShown(again));
}

TEST_F(GameLevelFlowTest, AReloadAfterTheFirstTapStartsAtOnce) {
  Tap(Load(3).tapToStart);
  GameManager& next = LoadScene();
  EXPECT_FALSE(StartScreenShown(next));
  EXPECT_FALSE(engine::DOTween::IsTweening(next.tapAni->transform()));
  EXPECT_TRUE(next.restart->gameObject().activeSelf());
  EXPECT_EQ(next.levelController->state, LevelState::MoveCamera);
}

TEST_F(GameLevelFlowTest, CompleteShutsTheCurtainOverTheFinishedRoomAndRatesTheLevelFull) {
  GameManager& gm = Load(3);
  Tap(gm.tapToStart);
  Run(1);
  FillTo(gm, 0.76f);
  Run(0.3);
  ASSERT_TRUE(gm.showComplete);
  Tap(gm.complete);
  EXPECT_TRUE(gm.completeClicked);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kCurrentGameLevelSkip.key), 1);
  Run(0.6 + 0.5);
  EXPECT_NEAR(gm.door_l->localPosition().x, -270, 1);
  EXPECT_NEAR(gm.door_r->localPosition().x, 270, 1);
  Run(0.5);
  EXPECT_TRUE(gm.completePic->gameObject().activeSelf());
  EXPECT_TRUE(gm.completePic->texture());
  const float side = gm.completePicTran->sizeDelta().x;
  EXPECT_FLOAT_EQ(side, 2160);  // a square as tall as the reference screen
  ASSERT_TRUE(RunUntil([] { return OpenSuccess() != nullptr; }, 4));
  EXPECT_NEAR(gm.door_l->localPosition().x, -810, 1);
  // Rate 1 whatever the progress: the gauge fills to the top.
  ASSERT_TRUE(RunUntil([] { return OpenSuccess()->cashCount == OpenSuccess()->cashLimit; }, 4));
}

TEST_F(GameLevelFlowTest, SkipByVideoGoesStraightToTheSuccessScreen) {
  GameManager& gm = Load(2);
  Tap(gm.tapToStart);
  Run(20.5);  // the skip button slides in after 20 s below 55 %
  EXPECT_NEAR(LocalX(gm.next_rv), -80, 1);
  Tap(gm.next_rv);
  EXPECT_TRUE(gm.nextRVClicked);
  EXPECT_FALSE(gm.next_rv->gameObject().activeSelf());
  // Tap runs just two frames, so the screen opens without the curtain and celebration delays of a
  // finished level.
  EXPECT_TRUE(OpenSuccess());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::levelSaveKey), 3);
}

TEST_F(GameLevelFlowTest, NoSkipButtonOncePastFiftyFivePercent) {
  GameManager& gm = Load(2);
  Tap(gm.tapToStart);
  Run(1);
  FillTo(gm, 0.6f);
  // Takes the ratio from 60 % back to about 40 %. Low progress alone would bring the skip button
  // after 20 s, so its absence shows that having once passed 55 % is enough.
  gm.ChangeProgress(-gm.total * 0.2f);
  Run(20);
  EXPECT_FALSE(gm.next_rv->gameObject().activeSelf());
}

TEST_F(GameLevelFlowTest, AMissingLevelIsLoggedAndTheHudStillWorks) {
  // Must exist before the scene loads, since the message is written during loading.
  engine::LogCapture log;
  GameManager& gm = Load(9);
  EXPECT_EQ(log.Count("no level at 'Prefabs/Level/level9'"), 1);
  EXPECT_FALSE(gm.levelController);
  EXPECT_EQ(gm.levelText->text(), "LEVEL 9");
  EXPECT_EQ(gm.total, 0);
  Tap(gm.tapToStart);
  EXPECT_TRUE(GameManager::inGame);
  gm.ChangeProgress(1);  // nothing to divide by: no stars, no end
  EXPECT_FALSE(gm.achieve1);
  Tap(gm.cashBar);
  // Called directly because with a total of 0 no ratio can light the first star, which normally
  // brings this button in.
  gm.ShowNext(true);
  Run(0.3);
  Tap(gm.next);
  ASSERT_TRUE(RunUntil([] { return OpenSuccess() != nullptr; }, 4));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::levelSaveKey), 10);
}

// A level prefab that is there but cannot be read would leave the start
// screen up for ever: the game skips it for the next level in playing order
// and moves the stored progress on (past level 30 into the next loop).
TEST_F(GameLevelFlowTest, ALevelThatCannotBeReadIsSkippedForTheNextOne) {
  struct Case {
    int32_t level, loop;
    const char* broken;
    int32_t playedLevel, storedLoop;
    const char* title;
  };
  const Case cases[] = {
      {2, 0, "prefabs/level/level2.prefab", 3, 0, "LEVEL 3"},
      {30, 1, "prefabs/level/level30.prefab", 3, 2, "LEVEL 59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.broken);
    WriteContent(c.broken, "{ \"root\": [ not json");
    engine::LogCapture log;
    GameManager& gm = Load(c.level, c.loop);
    EXPECT_EQ(log.Count("the level at 'Prefabs/Level/level" + std::to_string(c.level) +
                        "' cannot be read; skipping to level " + std::to_string(c.playedLevel)),
              1);
    ASSERT_TRUE(gm.levelController);
    EXPECT_EQ(gm.levelController->LevelName(), "level" + std::to_string(c.playedLevel));
    EXPECT_EQ(GameManager::level, c.playedLevel);
    EXPECT_EQ(gm.levelText->text(), c.title);
    EXPECT_GT(gm.total, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::levelSaveKey), c.playedLevel);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::levelLoopKey), c.storedLoop);
    ResetStatics();
  }
}

}  // namespace
