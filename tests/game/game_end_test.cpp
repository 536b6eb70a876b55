// The end of a level: the stored level advances when the success screen
// opens (levels 3..30 loop, each loop counted), LevelClose copies it for the
// next scene, and the next and revert buttons do what they show.
#include <gtest/gtest.h>

#include <ostream>

#include "core/level_controller.h"
#include "core/wardrobe_base.h"
#include "engine/ui/text.h"
#include "game_fixture.h"

namespace {

using game_fixture::GameTest;

// Plays level endings in the real scene through GameTest. An AdvanceCase pairs a level and loop
// with the values stored once the success screen is up and the number the following scene shows.
// The button tests instead drive the HUD and read the outcome from the level controller's state
// and the buttons' local positions. They give the opening move a second to finish after the tap,
// since that move and the back move share LevelState::MoveCamera.
struct AdvanceCase {
  int32_t level, loop;
  int32_t nextLevel, nextLoop;
  int32_t nextShown;  // the next scene's displayed number
  friend void PrintTo(const AdvanceCase& c, std::ostream* os) {
    *os << "level " << c.level << " loop " << c.loop;
  }
};

class GameLevelAdvanceTest : public GameTest, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(GameLevelAdvanceTest, StoredLevelAndLoopAdvanceWhenTheSuccessScreenOpens) {
  const AdvanceCase& c = GetParam();
  GameManager& gm = Load(c.level, c.loop);
  Tap(gm.tapToStart);
  gm.RewardedWatched();  // skipped: the success screen opens at once
  ASSERT_TRUE(Success::Instance);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::levelSaveKey), c.nextLevel);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::levelLoopKey), c.nextLoop);
  EXPECT_EQ(GameManager::loop, c.nextLoop);
  // The advance reaches the store and tempLevel here; GameManager::level takes the new number
  // after LevelClose.
  EXPECT_EQ(gm.tempLevel, c.nextLevel);

  gm.LevelClose();
  EXPECT_EQ(GameManager::level, c.nextLevel);
  // LoadScene, not Load: Load would write the level and loop itself and hide what the advance
  // stored.
  EXPECT_EQ(LoadScene().levelText->text(), "LEVEL " + std::to_string(c.nextShown));
}

// The shown number fits level + 28 * loop, held at 120, as levels 3..30 make 28 per loop. Level 30
// in loop 2 leads to level 3 in loop 3, shown as 3 + 84 = 87; level 13 in loop 4 would be 125 and
// shows 120.
INSTANTIATE_TEST_SUITE_P(Levels, GameLevelAdvanceTest,
                         ::testing::Values(AdvanceCase{1, 0, 2, 0, 2}, AdvanceCase{2, 0, 3, 0, 3},
                                           AdvanceCase{29, 0, 30, 0, 30}, AdvanceCase{30, 0, 3, 1, 31},
                                           AdvanceCase{30, 2, 3, 3, 87}, AdvanceCase{12, 4, 13, 4, 120}));

TEST_F(GameTest, NextLeavesTheOpenWardrobeThroughTheBackMove) {
  GameManager& gm = Load(3);  // a level without guidance
  Tap(gm.tapToStart);
  Run(1);
  LevelController& level = *gm.levelController;
  // These two calls open a wardrobe without pointer input; a second later the level must be in
  // Place.
  level.BlockOtherWardrobes(*level.wardrobes[0]);
  level.MoveCameraToTarget(level.wardrobes[0]->cameraSettings);
  Run(1);
  ASSERT_EQ(level.state, LevelState::Place);
  FillTo(gm, 0.6f);
  Run(0.3);
  Tap(gm.next);
  EXPECT_EQ(level.state, LevelState::MoveCamera);
  EXPECT_TRUE(gm.next->Interrupt);
  EXPECT_FALSE(gm.restart->gameObject().activeSelf());
  // Just past the 0.7 s back move, so the camera is home but the wait before the celebration still
  // runs.
  Run(0.75);
  EXPECT_EQ(level.state, LevelState::Idle);
  EXPECT_LT(engine::Vector3::Distance(gm.camera->transform().position(), level.closeSettings.cameraPos),
            1e-3f);
  EXPECT_FALSE(Success::Instance);
  // 0.5 s after the back move, then the celebration's 0.6 + 0.25 + 2 s.
  ASSERT_TRUE(RunUntil([] { return Success::Instance != nullptr; }, 3.5));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::levelSaveKey), 4);
}

TEST_F(GameTest, RevertTogglesBetweenPlaceAndRevertAndABasketReleasesIt) {
  GameManager& gm = Load(3);  // a level without guidance
  Tap(gm.tapToStart);
  Run(1);
  LevelController& level = *gm.levelController;
  // Place is set directly, with no wardrobe open, because the revert button switches only between
  // Place and Revert.
  level.SetState(LevelState::Place);
  gm.ShowRevert(true, {});
  Run(0.3);
  ASSERT_NEAR(LocalX(gm.revert), -75, 0.5);
  Tap(gm.revert);
  EXPECT_EQ(level.state, LevelState::Revert);
  Run(0.25);
  EXPECT_NEAR(LocalX(gm.revert), -95, 0.5);
  EXPECT_NEAR(gm.revert->transform().localScale().x, 1.2f, 0.01f);
  gm.ReleaseRevertButton();
  EXPECT_EQ(level.state, LevelState::Place);
  Run(0.25);
  EXPECT_NEAR(LocalX(gm.revert), -75, 0.5);
  EXPECT_NEAR(gm.revert->transform().localScale().x, 1.0f, 0.01f);
  gm.ReleaseRevertButton();  // only in revert mode
  EXPECT_EQ(level.state, LevelState::Place);
}

TEST_F(GameTest, FinishButtonTakesTheCameraBackAndBringsTheRowIn) {
  GameManager& gm = Load(3);  // a level without guidance
  Tap(gm.tapToStart);
  Run(1);
  LevelController& level = *gm.levelController;
  level.BlockOtherWardrobes(*level.wardrobes[0]);
  level.MoveCameraToTarget(level.wardrobes[0]->cameraSettings);
  Run(1);
  ASSERT_EQ(level.state, LevelState::Place);
  // Local x -75 is the button's place on screen, and 80 below is where it rests once hidden.
  ASSERT_NEAR(LocalX(gm.finish), -75, 0.5);
  Tap(gm.finish);
  EXPECT_EQ(level.state, LevelState::MoveCamera);
  Run(0.75);
  EXPECT_EQ(level.state, LevelState::Idle);
  EXPECT_NEAR(LocalX(gm.finish), 80, 0.5);
  EXPECT_FALSE(Success::Instance);
}

}  // namespace
