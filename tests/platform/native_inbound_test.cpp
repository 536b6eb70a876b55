// Inbound messages and the dispatcher.
#include <functional>

#include "engine/messages.h"
#include "engine/player_prefs.h"
#include "native_fixture.h"
#include "platform/native/vt_native_android.h"
#include "platform/sound/qs_sound2d.h"

using namespace native_test;
using A = VTNativeAction;

namespace {

// Feeds the bridge text messages of the form tag, value and action joined by "#$#", as the native
// side would send them, and checks where they end up. Native_Callback parses a message and the
// dispatcher either consumes it, mostly by raising listeners, or leaves it to the callback
// remembered from the last callback-style call. Rewarded video outcomes also depend on the key of
// the latest request, and some actions change the audio volume. The more-game handler and the
// global mute are static, so tests that set them restore them.
struct Paused : engine::Component, engine::MessageReceiver {
  TN_COMPONENT(Paused)
  std::vector<std::string> got;
  Paused() {
    RegisterMessage("OnPaused", [this](const std::string& a) { got.push_back(a); });
  }
};

class InboundTest : public NativeTest {
 protected:
  // The bridge never reaches a device here, so each native answer is injected by hand through
  // Native_Callback.
  VTNative_Android bridge;
  std::vector<std::string> journal;
  void Note(const std::string& what) { journal.push_back(what); }
};

}  // namespace

TEST_F(InboundTest, UnconsumedMessagesReachTheLastCallbackWhichStays) {
  std::vector<std::pair<int, std::string>> got;
  bridge.Native_Callback("5#$#abc#$#999");  // no callback yet: nothing happens
  // Remembers the callback. The tag 5 given here is no filter: the callback later receives
  // whatever tag the message carries, such as 7.
  bridge.ShowMessageBoxYesNo("t|m", 5, [&](int tag, const std::string& v) { got.emplace_back(tag, v); });
  bridge.Native_Callback("5#$#abc#$#999");
  // The callback is not used up by its first message, so it runs again.
  bridge.Native_Callback("7#$#Y#$#3");
  EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{5, "abc"}, {7, "Y"}}));
  // A consumed message does not reach it.
  bridge.Native_Callback("1#$#x#$#153");
  // Action 153 belongs to the dispatcher, which consumes it although nobody listens to it.
  EXPECT_EQ(got.size(), 2u);
}

// A message needs exactly three parts, with whole decimal numbers in range for the tag and the
// action. Otherwise it is dropped before it can reach a listener or the remembered callback.
TEST_F(InboundTest, MalformedMessagesChangeNothing) {
  int calls = 0;
  bridge.ShowMessageBoxYesNo("q", 1, [&](int, const std::string&) { ++calls; });
  // Shares the counter with the callback above, so a single zero covers both ways out.
  bridge.OnRewardedVideoReward.Add([&](const std::string&, int, const std::string&) { ++calls; });
  // Leaves "key" requested and locked, so that a wrongly accepted action 53 would show as an
  // unlock.
  bridge.ShowRewardedVideo("key", true);
  for (const char* bad : {"5#$#abc", "5#$#a#$#b#$#53", "x#$#v#$#53", "1#$#v#$#5x3", "", "#$##$#", "1#$#v#$#",
                          "99999999999#$#v#$#53", "0#$#noComma#$#56"})
    bridge.Native_Callback(bad);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(bridge.IsRewardItemUnlocked("key"));
  EXPECT_EQ(bridge.GetLastRewardedVideoLockKey(), "key");
  // Five messages fail on a number: the tag "x", the action "5x3", an empty tag, an empty action
  // and a tag too large for an int. The message with three empty parts logs once, so parsing stops
  // at the first bad number. A wrong part count or a missing comma for action 56 does not log this
  // text.
  EXPECT_EQ(log.Count("is not a decimal integer"), 5);
}

TEST_F(InboundTest, Action56BroadcastsToEveryObjectWithTheHandler) {
  auto* a = engine::GameObject::Create("a").AddComponent<Paused>();
  auto* b = engine::GameObject::Create("b").AddComponent<Paused>();
  // For action 56 the value holds the handler's name, a comma and the argument. Each object that
  // registered the name gets the argument once.
  bridge.Native_Callback("0#$#OnPaused,now#$#56");
  EXPECT_EQ(a->got, std::vector<std::string>{"now"});
  EXPECT_EQ(b->got, std::vector<std::string>{"now"});
  bridge.Native_Callback("0#$#NobodyHasIt,x#$#56");  // skipped silently
  // A broadcast without any receiver leaves no log line either.
  EXPECT_TRUE(log.texts().empty());
}

// The messages carry no key; the bridge supplies the one from the last ShowRewardedVideo. State
// changes come before the listeners: sound is already off at start, the item already unlocked at
// reward, and sound already back at close.
TEST_F(InboundTest, RewardedVideoOutcomeIsReportedAgainstTheRequestedKey) {
  bridge.OnRewardedVideoStart.Add([&](const std::string& k, int t, const std::string& v) {
    Note("start " + k + " " + std::to_string(t) + " " + v + " vol " +
         std::to_string(engine::AudioListener::volume));
  });
  bridge.OnRewardedVideoReward.Add([&](const std::string& k, int t, const std::string& v) {
    // Asks for the unlock state from inside the listener, which proves the order and not just the
    // final result.
    Note("reward " + k + " " + std::to_string(t) + " " + v +
         (bridge.IsRewardItemUnlocked(k) ? " unlocked" : ""));
  });
  bridge.OnRewardedVideoClose.Add([&](const std::string& k, int, const std::string&) {
    Note("close " + k + " vol " + std::to_string(engine::AudioListener::volume));
  });
  // Unlocked first, so that the next call is seen to lock it again: passing true resets the item
  // until the reward arrives.
  bridge.SetRewardItemUnlocked("skin", true);
  bridge.ShowRewardedVideo("skin", true);
  EXPECT_FALSE(bridge.IsRewardItemUnlocked("skin"));
  bridge.Native_Callback("2#$#s#$#54");
  bridge.Native_Callback("2#$#r#$#53");
  bridge.Native_Callback("2#$#c#$#55");
  // The tag 2 and the value pass through unchanged; std::to_string writes the volume with six
  // decimals.
  EXPECT_EQ(journal, (std::vector<std::string>{"start skin 2 s vol 0.000000", "reward skin 2 r unlocked",
                                               "close skin vol 1.000000"}));
}

TEST_F(InboundTest, VolumeComesBackOnlyWithoutTheGlobalMute) {
  // The mute is global to the process, so its value is saved here and put back at the end.
  const bool mute = QSSound2D::Mute();
  QSSound2D::SetMute(true);
  bridge.Native_Callback("0#$##$#94");
  EXPECT_EQ(engine::AudioListener::volume, 0.0f);
  // Action 95 would bring the volume back to 1, but the global mute holds it at 0.
  bridge.Native_Callback("0#$##$#95");
  EXPECT_EQ(engine::AudioListener::volume, 0.0f);
  QSSound2D::SetMute(false);
  // Lifting the mute does not restore the volume in this test; a further action 95 does.
  bridge.Native_Callback("0#$##$#95");
  EXPECT_EQ(engine::AudioListener::volume, 1.0f);
  QSSound2D::SetMute(mute);
}

// One row per dispatcher case: the message and what it raises.
TEST_F(InboundTest, DispatcherTable) {
  // The listener lists belong to the base class, so the table holds for the dispatcher that the
  // variants share.
  VTNative& b = bridge;
  b.OnInterstitialStart.Add([&](const std::string& v) { Note("InterstitialStart " + v); });
  b.OnInterstitialClose.Add([&](const std::string& v) { Note("InterstitialClose " + v); });
  b.OnInterstitialFail.Add([&] { Note("InterstitialFail"); });
  b.OnHuaWeiGiftCodeSuccessed.Add([&] { Note("GiftCode"); });
  b.OnShowGDPRDialog.Add([&] { Note("GDPRDialog"); });
  b.OnFeedListShow.Add([&] { Note("FeedListShow"); });
  b.OnFeedListHide.Add([&] { Note("FeedListHide"); });
  b.OnBannerShow.Add([&](const std::string& v) { Note("BannerShow " + v); });
  b.OnBannerHide.Add([&](const std::string& v) { Note("BannerHide " + v); });
  b.OnBannerLoaded.Add([&](const std::string& v) { Note("BannerLoaded " + v); });
  b.OnBannerLoadFail.Add([&](const std::string& v) { Note("BannerLoadFail " + v); });
  b.OnInterstitialLoaded.Add([&](const std::string& v) { Note("InterstitialLoaded " + v); });
  b.OnInterstitialLoadFail.Add([&](const std::string& v) { Note("InterstitialLoadFail " + v); });
  b.OnRewardedVideoLoaded.Add([&](const std::string& v) { Note("RewardedVideoLoaded " + v); });
  b.OnRewardedVideoLoadFail.Add([&](const std::string& v) { Note("RewardedVideoLoadFail " + v); });
  b.OnFeedListLoaded.Add([&](const std::string& v) { Note("FeedListLoaded " + v); });
  b.OnFeedListLoadFail.Add([&](const std::string& v) { Note("FeedListLoadFail " + v); });
  b.OnRealNameAuthenticationSuceess.Add([&] { Note("RealNameOk"); });
  b.OnRealNameAuthenticationUIClose.Add([&] { Note("RealNameClose"); });
  b.OnAdsClick.Add(
      [&](int t, const std::string& v) { Note("AdsClick " + std::to_string(t) + " [" + v + "]"); });
  // A single static handler rather than a list. It captures this test object, so it must be
  // cleared before the test ends.
  VTNative::applicationMoreGameEvent = [&](MoreGameEvent e) { Note("MoreGame " + std::to_string(int(e))); };

  struct Row {
    const char* message;
    const char* raised;  // "" when nothing is raised
    // Kept apart from raised, because an action can be consumed without raising anything here, as
    // 74, 94 and 95 are.
    bool consumed;
  };
  // For action 122 the value splits at the comma into a numeric type and an id: "3,id7" gives 3
  // and "id7", while "4" gives 4 and an empty id.
  const Row rows[] = {
      {"0#$#a#$#119", "InterstitialStart a", true},
      {"0#$#a#$#120", "InterstitialClose a", true},
      {"0#$#a#$#121", "InterstitialFail", true},
      {"0#$#a#$#109", "GiftCode", true},
      {"0#$#a#$#131", "GDPRDialog", true},
      {"0#$#a#$#141", "FeedListShow", true},
      {"0#$#a#$#142", "FeedListHide", true},
      {"0#$#v#$#153", "BannerShow v", true},
      {"0#$#v#$#154", "BannerHide v", true},
      {"0#$#v#$#180", "BannerLoaded v", true},
      {"0#$#v#$#181", "BannerLoadFail v", true},
      {"0#$#v#$#182", "InterstitialLoaded v", true},
      {"0#$#v#$#183", "InterstitialLoadFail v", true},
      {"0#$#v#$#184", "RewardedVideoLoaded v", true},
      {"0#$#v#$#185", "RewardedVideoLoadFail v", true},
      {"0#$#v#$#186", "FeedListLoaded v", true},
      {"0#$#v#$#187", "FeedListLoadFail v", true},
      {"0#$#v#$#8002", "RealNameOk", true},
      {"0#$#v#$#8003", "RealNameClose", true},
      {"0#$#3,id7#$#122", "AdsClick 3 [id7]", true},
      {"0#$#4#$#122", "AdsClick 4 []", true},
      {"0#$#x,id#$#122", "", true},  // no numeric type: logged, still consumed
      {"0#$#v#$#68", "MoreGame 0", true},
      {"0#$#v#$#69", "MoreGame 1", true},
      {"0#$#v#$#70", "MoreGame 2", true},
      {"0#$#v#$#74", "", true},
      {"0#$#v#$#94", "", true},
      {"0#$#v#$#95", "", true},
      {"0#$#v#$#11", "", false},
      {"0#$#v#$#999", "", false},
  };
  int unconsumed = 0;
  // The remembered callback serves as the detector: it runs exactly when the dispatcher does not
  // consume a message.
  bridge.ShowMessageBoxYesNo("q", 0, [&](int, const std::string&) { ++unconsumed; });
  for (const Row& r : rows) {
    journal.clear();
    const int before = unconsumed;
    bridge.Native_Callback(r.message);
    // Compares the whole journal, so a row fails if a second listener is raised as well.
    EXPECT_EQ(journal, r.raised[0] ? std::vector<std::string>{r.raised} : std::vector<std::string>{})
        << r.message;
    EXPECT_EQ(unconsumed - before, r.consumed ? 0 : 1) << r.message;
  }
  // Clears the static handler, whose lambda points into this test object.
  VTNative::applicationMoreGameEvent = nullptr;
}

// Calls the dispatcher directly, where the return value tells whether the action was consumed.
// That depends on the action alone: a missing listener, an unset more-game handler or an empty
// value still gives true, and only an unknown action gives false.
TEST_F(InboundTest, ListenersWithoutHandlersAreSkippedButStillConsume) {
  EXPECT_TRUE(bridge.HandleActionCallback(0, "v", A::_ACTION_VOID_CALLBACK_BANNER_START));
  EXPECT_TRUE(bridge.HandleActionCallback(0, "", A::_ACTION_VOID_CALLBACK_ADS_CLICK));
  EXPECT_TRUE(bridge.HandleActionCallback(0, "v", A::_ACTION_VOID_CALLBACK_MOREGAME_SHOW));
  EXPECT_FALSE(bridge.HandleActionCallback(0, "v", 12345));
}

TEST_F(InboundTest, ConfirmQuitRaisesThenQuits) {
  bool raised = false;
  bridge.OnUserConfirmQuit.Add([&] {
    raised = true;
    // Checked inside the listener: handlers run before the quit is requested, so they still see a
    // running application.
    EXPECT_FALSE(e.quitRequested());
  });
  bridge.Native_Callback("0#$##$#16");
  EXPECT_TRUE(raised);
  EXPECT_TRUE(e.quitRequested());
}
