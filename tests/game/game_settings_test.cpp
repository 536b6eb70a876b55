// The settings toggles and the gates every sound and haptic call passes.
#include <gtest/gtest.h>

#include <ostream>

#include "game/stored_keys.h"
#include "game_fixture.h"

namespace {

using game_fixture::GameTest;

// One gap between two sound requests and whether the second is granted.
struct ThrottleCase {
  int framesApart;  // 1/60 s each
  bool secondPlays;
  friend void PrintTo(const ThrottleCase& c, std::ostream* os) { *os << c.framesApart << " frames apart"; }
};

class GameSoundThrottleTest : public GameTest, public ::testing::WithParamInterface<ThrottleCase> {};

// CanPlaySound is more than a query: a granted call starts the gap that the next call is measured
// against. The second of running beforehand keeps the start of the scene out of the measurement.
TEST_P(GameSoundThrottleTest, TwoItemSoundsNeedATenthOfASecondBetweenThem) {
  Load(1);
  Run(1);
  ASSERT_TRUE(GameManager::CanPlaySound());
  e().RunFrames(GetParam().framesApart);
  EXPECT_EQ(GameManager::CanPlaySound(), GetParam().secondPlays);
}

// The limit is inclusive: 5 frames are about 0.083 s and are refused, 6 frames are 0.1 s and play.
// Zero frames stands for two requests in the same frame.
INSTANTIATE_TEST_SUITE_P(Gaps, GameSoundThrottleTest,
                         ::testing::Values(ThrottleCase{0, false}, ThrottleCase{3, false},
                                           ThrottleCase{5, false}, ThrottleCase{6, true},
                                           ThrottleCase{30, true}));

TEST_F(GameTest, TheThrottleCountsFromTheLastSoundThatPlayed) {
  Load(1);
  Run(1);
  ASSERT_TRUE(GameManager::CanPlaySound());
  e().RunFrames(3);
  ASSERT_FALSE(GameManager::CanPlaySound());  // refused: does not restart the gap
  // Six frames now separate this call from the granted one. Counted from the refused call it would
  // be three, 0.05 s, and this one would be refused as well.
  e().RunFrames(3);
  EXPECT_TRUE(GameManager::CanPlaySound());
}

TEST_F(GameTest, VibrationOffIsStoredAndReadByTheNextRun) {
  Load(1);
  ASSERT_TRUE(GameManager::Vibrate);
  EXPECT_FALSE(GameManager::SetVibrate());
  // The stored flag is the reverse of Vibrate: 1 means off, 0 means on.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kVibrateOff.key), 1);
  // Clearing the statics forces the next scene to take the value from the store, not from memory.
  GameManager::ResetStatics();  // a new run of the app
  LoadScene();
  EXPECT_FALSE(GameManager::Vibrate);
  EXPECT_TRUE(GameManager::SetVibrate());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kVibrateOff.key), 0);
}

TEST_F(GameTest, SoundAndMusicSwitchTheSoundManagersMutes) {
  Load(1);
  ASSERT_TRUE(GameManager::Sound);
  ASSERT_TRUE(GameManager::Music);
  // Sound and Music are true when audible, while the manager's flags are true when muted. After
  // the first switch the background is still unmuted, which shows that the two are independent.
  EXPECT_FALSE(GameManager::SetSound());
  EXPECT_TRUE(QSSound2D::MuteSoundEffect());
  EXPECT_FALSE(QSSound2D::MuteBackground());
  EXPECT_FALSE(GameManager::SetMusic());
  EXPECT_TRUE(QSSound2D::MuteBackground());

  GameManager::ResetStatics();  // the next run reads both from the sound manager
  LoadScene();
  EXPECT_FALSE(GameManager::Sound);
  EXPECT_FALSE(GameManager::Music);
  EXPECT_TRUE(GameManager::SetSound());
  EXPECT_FALSE(QSSound2D::MuteSoundEffect());
  EXPECT_TRUE(GameManager::SetMusic());
  EXPECT_FALSE(QSSound2D::MuteBackground());
}

TEST_F(GameTest, LevelCloseHandsTheNextLevelToTheNextScene) {
  GameManager& gm = Load(5);
  // tempLevel is a member of this scene's manager, while level is static and survives the scene,
  // so LevelClose has to copy the one into the other.
  gm.tempLevel = 6;
  gm.LevelClose();
  EXPECT_EQ(GameManager::level, 6);
}

TEST_F(GameTest, ThePuzzleReachesTheGameManagerOnlyWhileItLives) {
  GameManager& gm = Load(1);
  IGameManager* hooks = GameManagerInstance();
  ASSERT_TRUE(hooks);
  EXPECT_EQ(hooks->Level(), 1);
  // Progress starts at zero, so this brings the ratio to 0.6, past the 0.55 that lights star 1.
  hooks->ChangeProgress(gm.total * 0.6f);
  EXPECT_TRUE(gm.achieve1);
  engine::SceneManager::LoadScene("Fixture1");
  e().Step();
  // The instance is asked for again after the scene change; the earlier hooks pointer belongs to
  // the old scene and must not be used here.
  EXPECT_FALSE(GameManagerInstance());
}

}  // namespace
