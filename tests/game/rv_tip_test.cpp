// The rewarded-video tip: a video asked for that cannot come shows the tip
// (the action stays undone); the tip rises, fades and goes; a second tip
// replaces the first; a missing layout is logged and the game goes on.
#include "game/rv_tip.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/rewarded_gate.h"
#include "game_fixture.h"
#include "platform/ads/ad_callback_obj.h"
#include "platform/ads/ad_keys.h"

namespace {

using game_fixture::GameTest;

// Loads level 3 for each test, then raises the tip either through the rewarded-video gate or by
// calling RvTip::Show directly. The gate leaves a callback in AdCallbackObj, which a test calls by
// hand in place of an ad host. Results are read through RvTip::Current, which turns false once the
// tip has gone.
class RvTipTest : public GameTest {
 protected:
  RvTipTest() { Load(3); }
};

TEST_F(RvTipTest, AVideoThatCannotComeShowsTheTipAndTheActionStaysUndone) {
  engine::PlayerPrefs::SetInt(kIsOpenRewardedVideo.key, 1);
  bool rewarded = false;
  // The lambda is the reward itself, so the flag still being false at the end shows that a failed
  // video grants nothing.
  ThroughRewardedVideo(1, [&rewarded] { rewarded = true; });
  ASSERT_TRUE(AdCallbackObj::onRewardedVideoUnavailable);
  AdCallbackObj::onRewardedVideoUnavailable();  // the host's "failed" callback
  e().Step();
  ASSERT_TRUE(RvTip::Current);
  EXPECT_EQ(RvTip::Current->text->text(), RvTip::kNoVideo);
  EXPECT_TRUE(RvTip::Current->gameObject().activeInHierarchy());
  EXPECT_FALSE(rewarded);
}

TEST_F(RvTipTest, WithVideosOffNoTipIsArmed) {
  engine::PlayerPrefs::SetInt(kIsOpenRewardedVideo.key, 0);
  bool rewarded = false;
  ThroughRewardedVideo(1, [&rewarded] { rewarded = true; });
  EXPECT_TRUE(rewarded);
  // The reward was granted at once, so no callback may be left behind that could show a tip later.
  EXPECT_FALSE(AdCallbackObj::onRewardedVideoUnavailable);
}

TEST_F(RvTipTest, TheTipRisesFadesAndGoes) {
  RvTip* tip = RvTip::Show("x");
  ASSERT_NE(tip, nullptr);
  const float y0 = tip->bubble->localPosition().y;
  // Stops 0.1 s before the fade begins: the bubble has already risen by more than 20 while the
  // alpha is still full.
  Run(RvTip::kShowSeconds - 0.1);
  ASSERT_TRUE(RvTip::Current);
  EXPECT_GT(RvTip::Current->bubble->localPosition().y, y0 + 20);
  EXPECT_NEAR(RvTip::Current->group->alpha(), 1.0f, 1e-3f);
  // The first 0.1 s uses up the rest of the show time, so the check falls halfway through the
  // fade.
  Run(0.1 + RvTip::kFadeSeconds / 2);
  ASSERT_TRUE(RvTip::Current);
  EXPECT_LT(RvTip::Current->group->alpha(), 0.9f);
  // The other half of the fade, with 0.1 s to spare for the tip to be removed.
  Run(RvTip::kFadeSeconds / 2 + 0.1);
  EXPECT_FALSE(RvTip::Current);
}

TEST_F(RvTipTest, ASecondTipReplacesTheFirst) {
  // Held as a Ref because it turns false when its tip is destroyed; a raw pointer could not show
  // that.
  engine::Ref<RvTip> first(RvTip::Show("one"));
  e().Step();
  RvTip* second = RvTip::Show("two");
  e().Step();
  EXPECT_FALSE(first);
  ASSERT_TRUE(RvTip::Current);
  EXPECT_EQ(RvTip::Current.get(), second);
  EXPECT_EQ(second->text->text(), "two");
}

TEST_F(RvTipTest, AMissingLayoutIsLoggedAndTheGameGoesOn) {
  std::error_code ec;
  std::filesystem::remove(contentRoot() / "prefabs" / "rvtip.prefab", ec);
  ASSERT_FALSE(ec);
  // Must come after the file is removed and before Show asks for the prefab.
  e().resources().Refresh();
  engine::LogCapture log;
  EXPECT_EQ(RvTip::Show("x"), nullptr);
  EXPECT_EQ(log.Count("Prefabs/RVTip"), 1);
  Run(0.5);
  EXPECT_TRUE(GameManager::Instance);
}

}  // namespace
