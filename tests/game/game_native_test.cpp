// What the game scene asks of the native bridge of this build (test mode,
// whose dropped actions the test watches): haptic feedback behind the
// vibration toggle, and the bridge's own ads switched off at the first start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/handheld.h"
#include "engine/stored_key.h"
#include "game/voice.h"
#include "game_fixture.h"
#include "platform/ads/ad_keys.h"
#include "platform/native/native_action.h"
#include "platform/native/vt_native_android.h"
#include "platform/sound/common.h"

namespace {

using game_fixture::GameTest;
constexpr int kImpact = VTNativeAction::_ACTION_VOID_UI_IMPACT_FEEDBACK;

// The constructor hooks the bridge before a test loads its first scene, so actions sent while
// loading are recorded too. Impact feedback and rating requests go to separate lists by their
// parameter string, in the order sent, and other action codes are ignored.
class GameNativeTest : public GameTest {
 protected:
  GameNativeTest() {
    VTNative_Android::Current().onDropped = [this](int a, const std::string& p) {
      if (a == kImpact) impacts.push_back(p);
      if (a == VTNativeAction::_ACTION_VOID_FIRST_TIME_RATE) ratings.push_back(p);
    };
  }
  // The callback holds this fixture's address, so it is cleared before the lists it writes to are
  // destroyed.
  ~GameNativeTest() override { VTNative_Android::Current().onDropped = nullptr; }
  std::vector<std::string> impacts;
  std::vector<std::string> ratings;
};

TEST_F(GameNativeTest, HapticFeedbackReachesTheBridgeOnlyWhileVibrationIsOn) {
  GameManager& gm = Load(1);
  // Drops anything recorded during loading, so the comparison covers just the next call.
  impacts.clear();
  GameManager::TouchFeedback(2);
  EXPECT_EQ(impacts, std::vector<std::string>{"2"});

  // A HUD button press gives strength 1.
  Tap(gm.tapToStart);
  Run(1);
  impacts.clear();
  Tap(gm.setting);
  EXPECT_EQ(impacts, std::vector<std::string>{"1"});

  // SetVibrate flips the setting and returns the new state, so false here means vibration is now
  // off.
  ASSERT_FALSE(GameManager::SetVibrate());
  impacts.clear();
  GameManager::TouchFeedback(1);
  Tap(gm.setting);
  EXPECT_TRUE(impacts.empty());
}

TEST_F(GameNativeTest, TheFirstStartSwitchesTheBridgesOwnAdsOffAndTheRemoveAdsButtonGoes) {
  ASSERT_FALSE(Common::IsAdsRemoved());
  GameManager& gm = Load(1);
  EXPECT_EQ(ReadInt(kIsRemovedAds), 1);
  EXPECT_TRUE(Common::IsAdsRemoved());
  EXPECT_FALSE(Common::IsAdsReallyVisible());
  ASSERT_TRUE(gm.removeAds);
  EXPECT_FALSE(gm.removeAds->gameObject().activeSelf());
}

TEST_F(GameNativeTest, WithAdsNotRemovedTheRemoveAdsButtonStaysAndOnlyGivesFeedback) {
  // A later start of the run (inGame) does not switch the ads off again.
  GameManager::inGame = true;
  // inGame has to be set before this load, because the scene's start is what decides about the
  // ads.
  GameManager& gm = Load(1);
  ASSERT_EQ(ReadInt(kIsRemovedAds), 0);
  ASSERT_TRUE(gm.removeAds);
  EXPECT_TRUE(gm.removeAds->gameObject().activeSelf());
  impacts.clear();
  Tap(gm.removeAds);
  EXPECT_EQ(impacts, std::vector<std::string>{"1"});
}

TEST_F(GameNativeTest, SwitchingTheCommonFeedbackAndVibratorOnGivesOneOfEach) {
  // The vibration count is static and outlives a single test, so it starts from zero here.
  engine::Handheld::ResetVibrations();
  // Switching both off first gives a known start and shows that off is silent. Each later switch
  // to on is then a real change: one impact of strength 1 and one vibration.
  Voice::SetTouchFeedback(false);
  Voice::SetVibrator(false);
  EXPECT_TRUE(impacts.empty());
  EXPECT_EQ(engine::Handheld::vibrations(), 0);
  Voice::SetTouchFeedback(true);
  Voice::SetVibrator(true);
  EXPECT_EQ(impacts, std::vector<std::string>{"1"});
  EXPECT_EQ(engine::Handheld::vibrations(), 1);
  EXPECT_TRUE(Voice::GetTouchFeedback());
  EXPECT_TRUE(Voice::GetVibrator());
}

TEST_F(GameNativeTest, LevelTwoOfTheFirstLoopAsksTheBridgeForTheRatingPromptOnceEver) {
  Load(2);
  ASSERT_EQ(ratings.size(), 1u);
  EXPECT_TRUE(
      ratings[0].starts_with(",If you like this game please rate it to keep free updates coming. Thanks!,"))
      << ratings[0];
  // The list is not cleared between the loads, so a size still at 1 means the second start sent no
  // request.
  LoadScene();
  EXPECT_EQ(ratings.size(), 1u) << "once ever";
}

TEST_F(GameNativeTest, OtherLevelsAndLaterLoopsDoNotAskForTheRatingPrompt) {
  // Each load misses one condition: level 2 but in loop 1, then the first loop but level 1.
  Load(2, 1);
  Load(1);
  EXPECT_TRUE(ratings.empty());
}

}  // namespace
