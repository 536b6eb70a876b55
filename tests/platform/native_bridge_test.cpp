// The bridge's operations: what each variant sends and answers, its stored
// markers, the click throttle and the listener lists.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "engine/application.h"
#include "engine/player_prefs.h"
#include "game/stored_keys.h"
#include "native_fixture.h"
#include "platform/native/click_throttle.h"
#include "platform/native/native_constants.h"
#include "platform/native/vt_native_android.h"
#include "platform/native/vt_native_h5.h"
#include "platform/native/vt_native_ios.h"

using namespace native_test;
using A = VTNativeAction;
namespace PP = engine::PlayerPrefs;

namespace {
// Drives the bridge's operations and compares what reaches a recorder with the exact action
// numbers and parameter strings expected. A test puts canned answers into a Wire, calls an
// operation on the base, iOS, Android or web variant, then reads back what was sent or asked.
// Markers such as the removed-ads flag live in the player settings, so one bridge sees what
// another has stored. The click throttle of the bridge, its clock and the network state are static
// and outlive a bridge, so tests that change them put them back. The throttle, the listener lists
// and the device-type lookup are also tested without a bridge.
class BridgeTest : public NativeTest {
 protected:
  RecordingNative base;
  // Declared before the bridge so that it is destroyed after it: the transport's lambdas hold a
  // pointer to this Wire.
  Wire iosWire;
  VTNative_IOS ios;
  BridgeTest() { ios.transport = iosWire.Transport(); }
};
}  // namespace

// Separators belong to the action, not to the bridge as a whole: some lists use "|||", some "|"
// and some a comma. The native side splits by position, so field order matters as much as the
// values.
TEST_F(BridgeTest, ParametersTravelInTheirLayouts) {
  base.ShowFeedList(1, 2.5f, 100, 50);
  // Floats are written with two decimals from their binary value: 1.005f is slightly below 1.005
  // and gives 1.00, while 12.345f further down is slightly above and gives 12.35.
  base.ShowFloatAds(1.005f, -2);
  base.GameCenterSubmitScore(1234567890123, "best");
  base.GameCenterSubmitAchievement(12.345f, "ach");
  base.SendEMail("to", "sub", "body", "att");
  // The last argument travels first: the call passes path, description, "fb" and the wire carries
  // "fb|p.png|desc".
  base.FacebookUploadPhoto("p.png", "desc", "fb");
  base.RichSharePhoto("p", "d", "u", "h");
  base.UmengEvent("ev", {"a", "b"});
  base.CheckRatingOnStartup("t", "m", "url", true);
  base.PromptForRating("t", "m", "url", false);
  // Two empty fields keep the url in third place, where the other rating actions carry it too.
  base.RateDoRating("url");
  base.ShowInterstitial(InterstitialLocation::LevelComplete);
  // The character '1' moves ahead of the two names, and the closing bool becomes 1.
  base.ShowMoreGameButton(1, 2, 3, 4, "app", "def", '1', true);
  // Comparing the whole list also proves that each call sent exactly one action, in call order.
  EXPECT_EQ(base.wire.sent, (std::vector<Sent>{{139, "1.00|||2.50|||100.00|||50.00"},
                                               {7021, "1.00,-2.00"},
                                               {61, "1234567890123,best"},
                                               {62, "12.35,ach"},
                                               {2, "to|sub|body|att"},
                                               {8, "fb|p.png|desc"},
                                               {125, "p|d|u|h"},
                                               {43, "ev,a,b"},
                                               {22, "t,m,url,1"},
                                               {23, "t,m,url,0"},
                                               {88, ",,url"},
                                               {31, "3"},
                                               {19, "1,2,3,4,1,app,def,1"}}));
}

TEST_F(BridgeTest, MobileVariantsSendWhatTheBaseLeavesAlone) {
  int showCalls = 0;
  // This listener is raised by the request itself, without any message coming back from the native
  // side.
  ios.onCallShowRewardedVideo.Add([&] { ++showCalls; });
  // A true flag appends "|||1", but a false one appends nothing at all, not "|||0".
  ios.OpenURL("https://a.example", true);
  ios.OpenURL("https://b.example", false);
  ios.SetGDPRAdsConsent(true);
  ios.PlayUIImpactFeedback(2);
  // An empty title keeps its place, so the parameter starts with a comma.
  ios.FirstTimeRating("", "msg", "url");
  // iOS sends action 51 although its wire holds no readiness answer. The base class refuses the
  // same request with reason 2, as the rewarded video test below shows.
  ios.ShowRewardedVideo("k", false);
  EXPECT_EQ(showCalls, 1);
  EXPECT_EQ(iosWire.sent, (std::vector<Sent>{{1, "https://a.example|||1"},
                                             {1, "https://b.example"},
                                             {132, "1"},
                                             {133, "2"},
                                             {124, ",msg,url"},
                                             {51, "k"}}));
  // The same three calls on the base class must leave its wire empty.
  base.SetGDPRAdsConsent(true);
  base.PlayUIImpactFeedback(2);
  base.FirstTimeRating("", "msg", "url");
  EXPECT_TRUE(base.wire.sent.empty());
  EXPECT_EQ(base.GetGDPRAdsConsent(), GDPRConsentStatus::HAS_USER_CONSENT);
}

// The first digit tells whether the SDK is initialised and the second whether the user agreed. A
// leading 0 decides alone, so "01" is still not initialised. Text outside this pattern, even an
// empty answer, counts as consent.
TEST_F(BridgeTest, ConsentAnswers) {
  const std::pair<const char*, GDPRConsentStatus> cases[] = {
      {"00", GDPRConsentStatus::SDK_NOT_INITIALIZED},   {"01", GDPRConsentStatus::SDK_NOT_INITIALIZED},
      {"10", GDPRConsentStatus::NO_USER_CONSENT},       {"11", GDPRConsentStatus::HAS_USER_CONSENT},
      {"unknown", GDPRConsentStatus::HAS_USER_CONSENT}, {"", GDPRConsentStatus::HAS_USER_CONSENT}};
  for (const auto& [answer, status] : cases) {
    iosWire.answers[A::_ACTION_RETSTR_GDPR_CONSENT] = answer;
    EXPECT_EQ(ios.GetGDPRAdsConsent(), status) << answer;
  }
  // With no desktop answer set, Android falls back to the consent status.
  VTNative_Android android;
  EXPECT_EQ(android.GetGDPRAdsConsent(), GDPRConsentStatus::HAS_USER_CONSENT);
  for (const char* word : {"has", "none", "uninitialised"}) {
    // DesktopConsentAnswer turns a word into the digits a device would answer. Its result may be
    // dereferenced only for a known word; "maybe" below yields none.
    android.SetDesktopAnswer(A::_ACTION_RETSTR_GDPR_CONSENT, *DesktopConsentAnswer(word));
    EXPECT_EQ(android.GetGDPRAdsConsent(), ParseConsentAnswer(*DesktopConsentAnswer(word))) << word;
  }
  // The loop compares the parser with itself, so these lines pin two of the words to fixed
  // statuses.
  EXPECT_EQ(ParseConsentAnswer(*DesktopConsentAnswer("none")), GDPRConsentStatus::NO_USER_CONSENT);
  EXPECT_EQ(ParseConsentAnswer(*DesktopConsentAnswer("uninitialised")),
            GDPRConsentStatus::SDK_NOT_INITIALIZED);
  EXPECT_FALSE(DesktopConsentAnswer("maybe"));
}

// Here Start does not start the bridge, and questions get fixed replies: text is "unknown",
// numbers and sizes are 0, and yes/no questions are false except for the more-game one.
TEST_F(BridgeTest, AndroidTestModeAnswersAsForUnknown) {
  VTNative_Android android;
  int bannerCalls = 0;
  android.onCallShowBanner.Add([&] { ++bannerCalls; });
  android.Start();
  EXPECT_FALSE(android.started());
  EXPECT_TRUE(log.Contains("你在使用MOBILE_TEST宏，所有QSUtils模块都不会运行"));
  EXPECT_FALSE(android.IsBannerVisible());
  EXPECT_FALSE(android.IsBannerReallyVisible());
  EXPECT_FALSE(android.IsInterstitialReady());
  EXPECT_FALSE(android.IsRewardedVideoReady(false, "k"));
  EXPECT_TRUE(android.IsMoreGameEnabled());
  EXPECT_EQ(android.GetBannerRealSize(VTNativeConstants::ADSIZE_BANNER_AUTO), (BannerSize{0, 0}));
  EXPECT_EQ(android.GetUserLevel(), 0);
  EXPECT_EQ(android.GetDeviceUID(), "unknown");
  EXPECT_EQ(android.GetDeviceModel(), "unknown");
  EXPECT_EQ(android.GetPlatformStoreName(), "unknown");
  EXPECT_FALSE(android.CheckPermission("android.permission.CAMERA"));
  // The call listener is raised even though the bridge never started, unlike on iOS, which refuses
  // a banner before Start.
  android.ShowBanner("id", '5', -2, -2);
  EXPECT_EQ(bannerCalls, 1);
  // A callback-style action only remembers its callback.
  bool called = false;
  // The stored callback runs later, when an inbound message arrives that the dispatcher does not
  // consume.
  android.ShowMessageBoxYesNo("t", "m", 9, [&](int, const std::string&) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_TRUE(android.lastCallback());
  EXPECT_EQ(PP::GetInt("isFirstRunAfterInstall2", 1), 1);  // test mode leaves the markers
}

// Two markers are needed because the first Start already writes 0 to the stored one, while the
// rest of that run must still count as the first. Only the next Start, which finds that 0, ends
// the first-run state.
TEST_F(BridgeTest, StartTurnsTheFirstRunMarkersOneAfterTheOther) {
  EXPECT_TRUE(base.IsFirstRunAfterInstall());
  base.Start();
  EXPECT_TRUE(base.started());
  EXPECT_EQ(PP::GetInt("isFirstRunAfterInstall2", 1), 0);
  EXPECT_TRUE(base.IsFirstRunAfterInstall());  // the whole first run
  // A second Start on the same settings stands in for the next launch of the application.
  base.Start();
  EXPECT_FALSE(base.IsFirstRunAfterInstall());
}

TEST_F(BridgeTest, RemovedAdsFlagAndReadiness) {
  // Both answers stay "1" throughout, so a false result below can come only from the removed-ads
  // flag.
  iosWire.answers[A::ACTION_RETSTR_INTERSTITIAL_READY] = "1";
  iosWire.answers[A::ACTION_RETSTR_REWARDEDVIDEO_IS_READY] = "1";
  EXPECT_FALSE(base.IsAdsRemoved());
  EXPECT_TRUE(ios.IsInterstitialReady());
  // Set through the base bridge and read through the iOS one: the flag is shared through the
  // settings, not held in the object.
  base.SetAdsRemoved(true);
  EXPECT_EQ(PP::GetInt(kIsRemovedAds.key, 0), 1);
  EXPECT_TRUE(ios.IsAdsRemoved());
  EXPECT_FALSE(ios.IsInterstitialReady());
  EXPECT_TRUE(base.IsInterstitialReady());  // the base class answers true
  // The first argument decides whether removed ads count: with true the flag wins over the ready
  // answer, with false the native side is asked.
  EXPECT_FALSE(ios.IsRewardedVideoReady(true, "k"));
  EXPECT_TRUE(ios.IsRewardedVideoReady(false, "k"));
  // The readiness question carries the key, so it can be answered separately for each reward.
  EXPECT_EQ(iosWire.asked.back(), (Sent{52, "k"}));
}

// The network is checked before readiness. Without a network the listener gets 1, and with a
// network but no ready answer it gets 2; in both cases nothing is sent.
TEST_F(BridgeTest, RewardedVideoChecksNetworkAndReadinessExceptOnAudit) {
  std::vector<int> notReady;
  base.OnRewardedVideoNotReady.Add([&](int why) { notReady.push_back(why); });
  // Reachability is global to the process, so it is set back to a reachable value before the test
  // ends.
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  base.ShowRewardedVideo("a", false);
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  base.ShowRewardedVideo("b", false);
  EXPECT_EQ(notReady, (std::vector<int>{1, 2}));
  EXPECT_TRUE(base.wire.sent.empty());
  // A refused request must not leave its key behind, because later outcomes are reported against
  // the last requested key.
  EXPECT_EQ(base.GetLastRewardedVideoLockKey(), "");
  base.wire.answers[A::ACTION_RETSTR_REWARDEDVIDEO_IS_READY] = "1";
  base.ShowRewardedVideo("c", false);
  EXPECT_EQ(base.wire.sent, (std::vector<Sent>{{51, "c"}}));

  // The channel name "AUDIT" skips both checks: this bridge has no network and no ready answer,
  // yet still sends action 51.
  struct Audit : RecordingNative {
    std::string GetChannelName() override { return "AUDIT"; }
  } audit;
  // It writes to the same list as before, so a size that stays at 2 shows that this bridge
  // reported no refusal.
  audit.OnRewardedVideoNotReady.Add([&](int why) { notReady.push_back(why); });
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  audit.ShowRewardedVideo("d", false);
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(audit.wire.sent, (std::vector<Sent>{{51, "d"}}));
  EXPECT_EQ(notReady.size(), 2u);
}

TEST_F(BridgeTest, PlayButtonInterstitialNeverOnTheFirstPressAfterInstallThenOncePerRun) {
  iosWire.answers[A::ACTION_RETSTR_INTERSTITIAL_READY] = "1";
  double now = 0;
  // The map is static and the lambda refers to a local variable, so the clock must be replaced
  // before this test returns.
  VTNative::s_canClickLastTimeMap.SetClock([&] { return now; });
  VTNative::s_canClickLastTimeMap.Clear();
  // Counts only the interstitial action; each comparison adds 0 or 1.
  auto shown = [&] {
    int n = 0;
    for (const Sent& s : iosWire.sent) n += s.action == A::ACTION_VOID_INTERSTITIAL;
    return n;
  };
  // This press shows nothing but clears the stored marker, and it also starts the throttle window
  // at time 0.
  ios.ShowInterstitialOnPlayButton();  // first press after installation
  EXPECT_EQ(shown(), 0);
  EXPECT_EQ(PP::GetInt("isFirstPlay", 1), 0);
  now = 2;
  ios.ShowInterstitialOnPlayButton();  // throttled
  EXPECT_EQ(shown(), 0);
  // Accepted 3.5 s after the first press. The refused press at 2 does not restart the window.
  now = 3.5;
  ios.ShowInterstitialOnPlayButton();
  EXPECT_EQ(shown(), 1);
  // The throttle has long reopened by now; the press shows nothing because this run has already
  // had its interstitial.
  now = 10;
  ios.ShowInterstitialOnPlayButton();
  EXPECT_EQ(shown(), 1);
  // Drops the lambda over the local time. The Clear after it removes press times taken from the
  // fake clock, which would mean nothing on another clock.
  VTNative::s_canClickLastTimeMap.SetClock({});
  VTNative::s_canClickLastTimeMap.Clear();
}

TEST(ClickThrottle, AcceptsOncePerWindowAndRefusalsDoNotExtendIt) {
  double now = 100;
  ClickThrottle t([&] { return now; });
  EXPECT_TRUE(t.CanClick("k", 3));
  now = 101;
  EXPECT_FALSE(t.CanClick("k", 3));
  EXPECT_TRUE(t.CanClick("other", 3));  // keys are separate
  now = 103;
  EXPECT_FALSE(t.CanClick("k", 3));  // exactly 3 s: not more than 3
  now = 103.01;
  EXPECT_TRUE(t.CanClick("k", 3));  // timed from the accepted press, not the refused ones
  // The comparison is strict, so even a zero window refuses a second press at the same instant: 0
  // is not more than 0.
  EXPECT_TRUE(t.CanClick(0));
  EXPECT_FALSE(t.CanClick(0));  // no time passed
}

TEST(ClickThrottle, DefaultsToTheEngineRealTime) {
  // The default clock is the engine's, so an engine has to be alive while the throttle is used.
  engine::Engine e;
  ClickThrottle t;
  EXPECT_TRUE(t.CanClick("k", 0.5f));
  e.RunFrames(20);  // 1/3 s on the virtual clock
  EXPECT_FALSE(t.CanClick("k", 0.5f));
  // 40 frames now make 2/3 s, which is past the 0.5 s window.
  e.RunFrames(20);
  EXPECT_TRUE(t.CanClick("k", 0.5f));
}

TEST(NativeEvent, AddRemoveAndRaise) {
  NativeEvent<int> ev;
  std::vector<int> got;
  // An empty handler is not stored and gets the id 0.
  EXPECT_EQ(ev.Add(nullptr), 0);
  const int a = ev.Add([&](int v) { got.push_back(v); });
  const int b = ev.Add([&](int v) { got.push_back(v * 10); });
  // Handlers run in the order they were added, giving 1 and then 10.
  ev.Raise(1);
  EXPECT_TRUE(ev.Remove(a));
  // An id works once; a second removal reports false and changes nothing.
  EXPECT_FALSE(ev.Remove(a));
  ev.Raise(2);
  EXPECT_TRUE(ev.Remove(b));
  EXPECT_FALSE(ev.HasHandlers());
  // Raising with no handlers left is allowed and does nothing.
  ev.Raise(3);
  EXPECT_EQ(got, (std::vector<int>{1, 10, 20}));
}

// Removing a handler while the list is being raised must neither break the loop nor skip the next
// handler. The first raise runs both and the second only the remaining one, 3 in total; a skipped
// neighbour would give 2.
TEST(NativeEvent, AHandlerRemovingItselfDuringARaiseRunsThisOnce) {
  NativeEvent<> ev;
  int runs = 0, id = 0;
  // The lambda reads id by reference, because the value is known only after Add has returned.
  id = ev.Add([&] {
    ++runs;
    ev.Remove(id);
  });
  ev.Add([&] { ++runs; });
  ev.Raise();
  ev.Raise();
  EXPECT_EQ(runs, 3);
}

// Each of 8 threads adds 500 handlers, removes them again and leaves 50 behind. With the first
// handler that makes 1 + 8 * 50 = 401, both in the list and in calls.
TEST(NativeEvent, ConcurrentAddsAndRemovesLoseNothing) {
  NativeEvent<> ev;
  constexpr int kThreads = 8, kEach = 500;
  std::atomic<int> calls{0};
  const int keeper = ev.Add([&] { calls.fetch_add(1); });
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      std::vector<int> mine;
      for (int i = 0; i < kEach; ++i) mine.push_back(ev.Add([] {}));
      // Every removal must succeed, which also shows that no two threads were given the same id.
      for (int id : mine) EXPECT_TRUE(ev.Remove(id));
      for (int i = 0; i < kEach / 10; ++i) ev.Add([&] { calls.fetch_add(1); });
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(ev.count(), 1 + kThreads * kEach / 10);
  ev.Raise();
  EXPECT_EQ(calls.load(), 1 + kThreads * kEach / 10);
  EXPECT_TRUE(ev.Remove(keeper));
}

TEST_F(BridgeTest, IosBannerRefusesBeforeStart) {
  // Before Start, iOS treats a banner request as a fatal mistake: it logs, asks the application to
  // quit and sends nothing.
  ios.ShowBanner("id", '1', -1, -2);
  EXPECT_TRUE(log.Contains("QSUtils not started, quiting!"));
  EXPECT_TRUE(e.quitRequested());
  EXPECT_TRUE(iosWire.sent.empty());
  ios.Start();
  ios.ShowBanner("id", '1', -1, -2);
  EXPECT_EQ(iosWire.sent, (std::vector<Sent>{{12, "1,-1,-2,0,0,id,0,0"}}));
  // Sizes are looked up by the size character; no answer is set on the wire here.
  EXPECT_EQ(ios.GetBannerRealSize('2'), (BannerSize{300, 250}));
  EXPECT_EQ(ios.GetBannerRealSize('5'), (BannerSize{0, 0}));
}

TEST_F(BridgeTest, IosNotificationsCarryTheSoundOnlyWhenItsFileExists) {
  // There is no such sound file here, so the sound field goes out empty, but its "|" stays and
  // keeps the field count.
  ios.AddLocalNotification("hi", 86400, false, "notifi.mp3");
  ASSERT_EQ(iosWire.sent.size(), 1u);
  EXPECT_EQ(iosWire.sent[0], (Sent{50, "hi|86400|0|"}));
}

// Each argument lists variants separated by "|||", and a reminder carries just one of them. The
// first argument serves reminder 0, the second reminders 1 to 3 and the third 4 to 6.
TEST_F(BridgeTest, CommonRemindersAreSevenWithOneVariantEach) {
  base.AddCommonLocalNotifications("a|||b", "c", "d|||e|||f");
  ASSERT_EQ(base.wire.sent.size(), 7u);
  const std::set<std::string> first{"a", "b"}, later{"d", "e", "f"};
  // The text is what comes before the first "|" of the parameter. Which variant was picked is left
  // open, so the checks only ask whether it is in the set.
  auto text = [&](int i) { return base.wire.sent[i].param.substr(0, base.wire.sent[i].param.find('|')); };
  EXPECT_TRUE(first.count(text(0)));
  for (int i = 1; i < 4; ++i) EXPECT_EQ(text(i), "c");
  for (int i = 4; i < 7; ++i) EXPECT_TRUE(later.count(text(i)));
  for (const Sent& s : base.wire.sent) EXPECT_TRUE(s.param.ends_with("|0|notifi.mp3")) << s.param;
}

TEST_F(BridgeTest, WebVariantAsksItsPlatformAndKeepsItsOwnDeviceId) {
  Wire w;
  w.answers[A::ACTION_RETSTR_WEBGL_PLATFORM] = "WeChat";
  VTNative_H5 web(w.Transport());
  // The platform answer is lowercased for the name and uppercased, with "_H5" added, for the
  // channel.
  EXPECT_EQ(web.platformName(), "wechat");
  EXPECT_EQ(web.GetChannelName(), "WECHAT_H5");
  EXPECT_EQ(VTNative_H5().GetChannelName(), "VANTO_H5");
  // The answer "0" means that no platform was named, and the variant falls back to "browser".
  w.answers[A::ACTION_RETSTR_WEBGL_PLATFORM] = "0";
  EXPECT_EQ(VTNative_H5(w.Transport()).platformName(), "browser");
  // The id is 36 characters long and is kept in the settings, so a new bridge returns the same
  // one.
  const std::string id = web.GetDeviceUID();
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(PP::GetString("H5_DEVICE_ID"), id);
  EXPECT_EQ(VTNative_H5().GetDeviceUID(), id);
  EXPECT_EQ(web.GetPlatformStoreName(), "H5");
  EXPECT_EQ(web.GetUsedMemorySizeText(), "0MB");
  // Some operations have no web form and throw instead of being ignored.
  EXPECT_THROW(web.StartBanner(), std::logic_error);
  web.ShowMessageBoxYesNo("q", 4, [](int, const std::string&) {});  // the web shows no dialogs
  EXPECT_FALSE(web.lastCallback());
  web.ShowARCamera(
      4, "top", true, false, true, false, [](int, const std::string&) {}, true, "x");
  // The tag 4 is not part of the logged parameter; bools are written as 1 or 0 in argument order.
  EXPECT_TRUE(log.Contains("CallAction_Void_Callback: 30, param:top|1|0|1|0|1|x"));
  EXPECT_TRUE(web.lastCallback());
}

// The sides are compared as an exact ratio in either orientation: 640x960 is 2:3 and 768x1024 is
// 3:4. 1080x1920 is 9:16, which matches no entry, and zero sides must not cause a division.
TEST(WebDeviceType, ByExactAspectRatio) {
  EXPECT_EQ(WebDeviceType(640, 960), "iPhone");
  EXPECT_EQ(WebDeviceType(960, 640), "iPhone");
  EXPECT_EQ(WebDeviceType(768, 1024), "iPad");
  EXPECT_EQ(WebDeviceType(1125, 2436), "iPhoneX");
  EXPECT_EQ(WebDeviceType(1080, 1920), "unknown");
  EXPECT_EQ(WebDeviceType(0, 0), "unknown");
}

TEST_F(BridgeTest, FilesStayInsideTheDataFolder) {
  const std::string root = engine::Application::persistentDataPath();
  // The folder "notes" does not exist yet; writing creates it.
  EXPECT_TRUE(base.WriteFileString("notes/a.txt", "hello"));
  // Relative paths start at the data folder, with doubled slashes tolerated, and absolute ones are
  // accepted if they lie inside it.
  EXPECT_TRUE(base.IsPathExist("notes//a.txt"));
  EXPECT_TRUE(base.IsPathExist(root + "/notes/a.txt"));
  EXPECT_EQ(base.ReadFileString("notes/a.txt"), "hello");
  // Asking for a folder also creates it, and the returned path ends with a slash so that a file
  // name can be appended.
  EXPECT_EQ(base.GetWritableFolderPath("cache"), root + "/cache/");
  EXPECT_TRUE(std::filesystem::is_directory(root + "/cache"));
  EXPECT_EQ(base.GetWritableFolderPath(""), root + "/");
  base.DeleteFile("notes/a.txt");
  base.DeleteFile("notes/a.txt");  // missing: nothing
  EXPECT_FALSE(base.ReadFileString("notes/a.txt"));
  // Of the second delete and the read, both on a missing file, only one logs.
  EXPECT_EQ(log.Count("FILE NOT EXIST:"), 1);
  // Paths leading out of the folder are refused.
  EXPECT_FALSE(base.WriteFileString("../escape.txt", "x"));
  // This path begins with the data folder's own text but climbs out of it, so comparing prefixes
  // without resolving ".." would let it through.
  EXPECT_FALSE(base.WriteFileString(root + "/../escape.txt", "x"));
  EXPECT_FALSE(std::filesystem::exists(root + "/../escape.txt"));
  EXPECT_FALSE(base.ReadFileString("../../etc/passwd"));
  // One log line for each refused call: two writes and one read.
  EXPECT_EQ(log.Count("outside the data folder"), 3);
}
