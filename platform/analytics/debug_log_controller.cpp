/*
 * Turns game and ad events into JSON records and passes them to the host activity. An event
 * operation fills a record, Send logs it, sendMessageBySelfLogSDK tests sendHeartLog, SendToHost
 * tests the player's consent and Invoke makes the call. Ad requests take the shorter way from
 * CallHost to Invoke and meet neither test. All of them share one static host pointer, which Awake
 * fills, OnDestroy empties and a mutex guards. Operations without a level argument read the stored
 * level, so it has to be up to date before they are called.
 */
#include "platform/analytics/debug_log_controller.h"

#include <exception>
#include <mutex>
#include <utility>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/run_state.h"
#include "platform/analytics/analytics_keys.h"
#include "platform/host/host_activity.h"

namespace {

// Guards the pointer in HeldHost, not the calls made on the host. Take it around each access to
// HeldHost.
std::mutex& HostMutex() {
  static std::mutex m;
  return m;
}
// A static owner beside the component's androidJavaObj, so that static operations reach the host
// without going through `instance`.
std::shared_ptr<HostActivity>& HeldHost() {
  static std::shared_ptr<HostActivity> host;
  return host;
}

// Only the value 1 refuses; an absent key reads as 0 and allows. It is read for each send, so a
// changed choice applies from the next event on.
bool ConsentRefused() { return ReadInt(kAnalyticsConsent) == kConsentRefused; }

// Calls a host method; a failing call is logged and dropped.
void Invoke(const std::shared_ptr<HostActivity>& host, const char* method,
            std::optional<std::string_view> arg) {
  // Without a host, as before Awake or after OnDestroy, the call is dropped without a log line.
  if (!host) return;
  try {
    if (!host->Call(method, arg))
      engine::Debug::LogError(std::string("DebugLogController: the host has no method \"") + method + "\"");
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("DebugLogController: \"") + method + "\" failed: " + e.what());
  } catch (...) {
    engine::Debug::LogError(std::string("DebugLogController: \"") + method + "\" failed");
  }
}

// The one way out to the host for records and milestones.
void SendToHost(const char* method, const std::string& text) {
  // Tested after the caller has logged its record, so a log line does not prove that the record
  // left the game.
  if (ConsentRefused()) return;
  // Host() returns a copy and releases the mutex before the call starts, so a host method that
  // itself asks for Host() does not deadlock.
  Invoke(DebugLogController::Host(), method, text);
}

// Sets only the code and the level; the other fields keep what a new LogJsonEntity holds until the
// caller fills them.
LogJsonEntity Record(int32_t code, int32_t level) {
  LogJsonEntity r;
  r.eventCode = code;
  r.currentGameLevel = level;
  return r;
}

// Reads 0 when no level has been stored yet.
int32_t StoredLevel() { return ReadInt(kCurrentGameLevel); }

}  // namespace

// ---------------------------------------------------------------- component

void DebugLogController::Awake() {
  // A controller already being destroyed does not count as the holder, so a new one can take over
  // from it during a scene change.
  if (DebugLogController* held = instance.get(); held && held != this && !held->isDestroying()) {
    // Destroys the whole object with everything on it, not just this component. The return keeps
    // the duplicate from touching `instance` or the held host.
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  // Only a root object is marked to survive; a controller placed under a parent shares that
  // parent's lifetime.
  if (!transform().parent()) engine::DontDestroyOnLoad(gameObject());
  // sendHeartLog has to be set before this point: turning it on later does not fetch a host. Ad
  // requests and the app queries use the same held host, so they depend on this step as well.
  if (sendHeartLog) {
    // The host is fetched before the lock is taken, so the mutex covers only the pointer
    // assignment.
    androidJavaObj = HostActivity::Current();
    std::lock_guard lock(HostMutex());
    HeldHost() = androidJavaObj;
  }
}

void DebugLogController::OnDestroy() {
  // A duplicate, or an old controller whose place a new one has taken, must not clear the host
  // that the current instance relies on.
  if (instance.get() != this) return;
  instance.reset();
  std::lock_guard lock(HostMutex());
  // A call in progress on another thread keeps the host alive through its own shared_ptr copy.
  HeldHost().reset();
}

std::shared_ptr<HostActivity> DebugLogController::Host() {
  std::lock_guard lock(HostMutex());
  return HeldHost();
}

// Restores the sending switch as well as the pointers, so a run that turned it off does not
// silence the next one.
void DebugLogController::ResetStatics() {
  sendHeartLog = true;
  instance.reset();
  std::lock_guard lock(HostMutex());
  HeldHost().reset();
}

// ---------------------------------------------------------------- sending

void DebugLogController::sendMessageBySelfLogSDK(const std::string& jsonStr) {
  // Stops records only. Milestones from trackEvent do not pass here.
  if (!sendHeartLog) return;
  SendToHost("onEvent", jsonStr);
}

void DebugLogController::reportLog(const std::string& tag, const LogJsonEntity* item) {
  // A null record is logged under its tag and nothing is sent.
  if (!item) {
    engine::Debug::Log(tag + " → 上报实例为空");
    return;
  }
  const std::string json = item->ToJson();
  engine::Debug::Log(tag + " → 上报实例可用，上报信息" + json);
  sendMessageBySelfLogSDK(json);
}

// Sends the bare name, not JSON, and writes no log line of its own; the consent test still
// applies.
void DebugLogController::trackEvent(const std::string& eventId) { SendToHost("trackEvent", eventId); }

// Goes past the consent test, since these are requests to the host and carry no record.
void DebugLogController::CallHost(const char* method) { Invoke(Host(), method, std::nullopt); }

// Does the same as reportLog for a record that surely exists, with the text placed directly before
// the JSON.
void DebugLogController::Send(const std::string& text, const LogJsonEntity& record) {
  const std::string json = record.ToJson();
  engine::Debug::Log(text + json);
  sendMessageBySelfLogSDK(json);
}

// ---------------------------------------------------------------- events

void DebugLogController::markAppOppn() {
  // Uses level 0 instead of the stored level, which may still be that of an earlier session.
  LogJsonEntity r = Record(Event_Common_AppOpen, 0);
  // Nothing here sets gameName, so the stored value is whatever a new LogJsonEntity carries.
  engine::PlayerPrefs::SetString(kGameName.key, r.gameName.value_or(""));
  Send("打点-app打开", r);
}

void DebugLogController::markStartTutorial(int32_t level) {
  Send("打点-当用户开始教程时触发", Record(Event_Common_TutorialBegin, level));
}
void DebugLogController::markStartTutorial() { markStartTutorial(StoredLevel()); }

void DebugLogController::markEndTutorial(int32_t level) {
  Send("当用户完成教程时触发", Record(Event_Common_TutorialComplete, level));
}
void DebugLogController::markEndTutorial() { markEndTutorial(StoredLevel()); }

void DebugLogController::markEarnVirtualCurrency(int32_t level, double virtualCurrency,
                                                 const std::optional<std::string>& virtualPropsCode) {
  LogJsonEntity r = Record(Event_Common_EarnVirtualCurrency, level);
  // An amount of 0 leaves the field unset, so a reward of props alone carries no currency figure;
  // a negative amount would be set.
  if (virtualCurrency != 0) r.virtualCurrency = virtualCurrency;
  if (virtualPropsCode && !virtualPropsCode->empty()) r.virtualPropsCode = virtualPropsCode;
  Send("用户获得虚拟货币", r);
}
void DebugLogController::markEarnVirtualCurrency(double virtualCurrency,
                                                 const std::optional<std::string>& virtualPropsCode) {
  markEarnVirtualCurrency(StoredLevel(), virtualCurrency, virtualPropsCode);
}

// Does not store the level: "currentGameLevel" has to be written elsewhere for the operations
// without a level to follow.
void DebugLogController::markLevelStart(int32_t level) {
  Send("当用户在游戏中开始新关卡时触发", Record(Event_Common_LevelStart, level));
}
void DebugLogController::markLevelStart() { markLevelStart(StoredLevel()); }

void DebugLogController::markLevelEnd(int32_t level, int32_t currentGameLevelTimeConsuming,
                                      int32_t currentGameLevelSkip) {
  LogJsonEntity r = Record(Event_Common_LevelEnd, level);
  r.currentGameLevelTimeConsuming = currentGameLevelTimeConsuming;
  r.currentGameLevelSkip = currentGameLevelSkip;
  // Levels 1 and 2 report the fixed value -100; others take the stored percentage, so level 7 with
  // "progress" at 85 reports 85. "progress" must therefore be written before this call.
  r.currentGameLevelCompleteness = (level == 1 || level == 2) ? -100.0 : ReadInt(kProgress);
  Send("当用户在游戏中完成关卡时触发", r);
}
// Argument count alone picks the overload: (5, 30, 0) means level 5, while (30, 0) takes the
// stored level and 30 as the time.
void DebugLogController::markLevelEnd(int32_t currentGameLevelTimeConsuming, int32_t currentGameLevelSkip) {
  markLevelEnd(StoredLevel(), currentGameLevelTimeConsuming, currentGameLevelSkip);
}

void DebugLogController::markSpendVirtualCurrency(int32_t level, double virtualCurrency) {
  LogJsonEntity r = Record(Event_Common_SpendVirtualCurrency, level);
  // Set even when it is 0, unlike in markEarnVirtualCurrency.
  r.virtualCurrency = virtualCurrency;
  Send("用户支出虚拟货币时触发", r);
}
// A single number is the amount, never the level, even when it is an integer.
void DebugLogController::markSpendVirtualCurrency(double virtualCurrency) {
  markSpendVirtualCurrency(StoredLevel(), virtualCurrency);
}

void DebugLogController::getEarnVirtualProps(int32_t level, int32_t virtualCurrency,
                                             const std::string& virtualPropsCode) {
  LogJsonEntity r = Record(Event_Common_EarnVirtualProps, level);
  // Both fields are set without a test, so a 0 or an empty code is still assigned to the record.
  r.virtualCurrency = virtualCurrency;
  r.virtualPropsCode = virtualPropsCode;
  Send("获得虚拟道具时打点", r);
}
void DebugLogController::getEarnVirtualProps(int32_t virtualCurrency, const std::string& virtualPropsCode) {
  getEarnVirtualProps(StoredLevel(), virtualCurrency, virtualPropsCode);
}

void DebugLogController::markAgreement(int32_t level) {
  Send("当用户同意隐私政策", Record(Event_Common_Agreement, level));
}
void DebugLogController::markAgreement() { markAgreement(StoredLevel()); }

// Follows the same path as other events: once "ANALYTICS" is 1, this record is logged but does not
// reach the host.
void DebugLogController::markDisagreement(int32_t level) {
  Send("当用户不同意隐私政策", Record(Event_Common_Disagreement, level));
}
void DebugLogController::markDisagreement() { markDisagreement(StoredLevel()); }

void DebugLogController::markLoadingStart(int32_t level) {
  Send("游戏初始化加载开始", Record(Event_Common_Loading_Start, level));
}
void DebugLogController::markLoadingStart() { markLoadingStart(StoredLevel()); }

// Nothing pairs this with markLoadingStart or measures the time between them; each call is a
// separate record.
void DebugLogController::markLoadingEnd(int32_t level) {
  Send("游戏初始化加载结束", Record(Event_Common_Loading_End, level));
}
void DebugLogController::markLoadingEnd() { markLoadingEnd(StoredLevel()); }

void DebugLogController::markGameStart(int32_t level) {
  Send("游戏开始", Record(Event_Common_Game_Start, level));
}
void DebugLogController::markGameStart() { markGameStart(StoredLevel()); }

// Sends one record per call; the interval is up to the caller, as no timer runs here.
void DebugLogController::markHeartbeat(int32_t level) { Send("心跳", Record(Event_Common_Heartbeat, level)); }
void DebugLogController::markHeartbeat() { markHeartbeat(StoredLevel()); }

void DebugLogController::EventAdImpression(int32_t level, const std::string& adFormat) {
  LogJsonEntity r = Record(Event_Common_AdImpression, level);
  // Takes the caller's format as it is, without checking it against the names used below.
  r.adFormat = adFormat;
  Send("当用户看到广告展示时触发", r);
}

// ---------------------------------------------------------------- per-format ad operations

namespace {
// These spellings match the ones ad_requests.cpp puts into its records. Change both together, or
// the same ad format will be reported under two names.
constexpr const char* kBanner = "Banner";
constexpr const char* kInterstitial = "Interstitial";
constexpr const char* kRewarded = "RewardedVideo";
}  // namespace

// Format and code are passed separately and not compared, so each caller must pair them correctly.
void DebugLogController::FormatEvent(int32_t level, const char* format, int32_t code, const char* text) {
  LogJsonEntity r = Record(code, level);
  r.adFormat = format;
  Send(text, r);
}

// The adFormat argument of the "Total" operations is not used: each writes its own format.
void DebugLogController::OnBannerTotal(int32_t level, const std::string&) {
  FormatEvent(level, kBanner, SDKCallback_Banner_OnAdLoaded_TotalEvent, "加载Banner总数");
}
void DebugLogController::OnBannerLoaded(int32_t level) {
  FormatEvent(level, kBanner, SDKCallback_Banner_OnAdLoadedEvent, "加载成功Banner");
}
void DebugLogController::OnBannerAdLoadFailed(int32_t level) {
  FormatEvent(level, kBanner, SDKCallback_Banner_OnAdLoadFailedEvent, "加载Banner失败");
}
void DebugLogController::OnBannerAdClicked(int32_t level) {
  FormatEvent(level, kBanner, SDKCallback_Banner_OnAdClickedEvent, "Banner点击");
}
// Records an event and shows nothing; the request that brings up a banner is loadBannerAd.
void DebugLogController::BannerShow(int32_t level) {
  FormatEvent(level, kBanner, SDKCallback_Banner_OnAdDisplayedEvent, "Banner展示");
}
void DebugLogController::LoadInterstitialTotal(int32_t level, const std::string&) {
  FormatEvent(level, kInterstitial, SDKCallback_Interstitial_OnAdLoaded_TotalEvent, "插屏广告加载总数");
}
void DebugLogController::LoadInterstitial(int32_t level) {
  FormatEvent(level, kInterstitial, SDKCallback_Interstitial_OnAdLoadedEvent, "插屏广告加载成功打点");
}
// Differs from showInterstitialAd, which asks the host for the ad; this only records the attempt,
// and showInterstitialSuccess records the display.
void DebugLogController::ShowInterstitial(int32_t level) {
  FormatEvent(level, kInterstitial, SDKCallback_Interstitial_OnAdDisplayed_TotalEvent,
              "插屏广告准备播放打点");
}
void DebugLogController::showInterstitialSuccess(int32_t level) {
  FormatEvent(level, kInterstitial, SDKCallback_Interstitial_OnAdDisplayedEvent, "插屏广告正常展示打点");
}
void DebugLogController::OnInterstitialFailed(int32_t level) {
  FormatEvent(level, kInterstitial, SDKCallback_Interstitial_OnAdLoadFailedEvent, "插屏广告失败打点");
}
void DebugLogController::OnInterstitialClicked(int32_t level) {
  FormatEvent(level, kInterstitial, SDKCallback_Interstitial_OnAdClickedEvent, "插屏广告点击打点");
}
void DebugLogController::OnInterstitialShowFailed(int32_t level) {
  FormatEvent(level, kInterstitial, SDKCallback_Interstitial_OnAdDisplayFailedEvent, "插屏广告点播放失败");
}
void DebugLogController::LoadRewardedAdTotal(int32_t level, const std::string&) {
  FormatEvent(level, kRewarded, SDKCallback_RewardedVideo_OnAdLoaded_TotalEvent, "激励视频加载打点");
}
// Logs the same text as LoadRewardedAdTotal, so only the event code in the JSON tells the two
// apart.
void DebugLogController::LoadRewardedAd(int32_t level) {
  FormatEvent(level, kRewarded, SDKCallback_RewardedVideo_OnAdLoadedEvent, "激励视频加载打点");
}
// Only a record as well: it neither stores "adType" nor calls for a video, as showRewardVideoAd
// does.
void DebugLogController::ShowMaxRewarded(int32_t level) {
  FormatEvent(level, kRewarded, SDKCallback_RewardedVideo_OnAdDisplayed_TotalEvent, "激励视频播放打点");
}
void DebugLogController::showMaxRewardVideoSuccess(int32_t level) {
  FormatEvent(level, kRewarded, SDKCallback_RewardedVideo_OnAdDisplayedEvent, "激励视频展示成功打点");
}
void DebugLogController::OnRewardedAdFailed(int32_t level) {
  FormatEvent(level, kRewarded, SDKCallback_RewardedVideo_OnAdLoadFailedEvent, "激励视频加载失败打点");
}
void DebugLogController::OnRewardedAdClicked(int32_t level) {
  FormatEvent(level, kRewarded, SDKCallback_RewardedVideo_OnAdClickedEvent, "激励视频点击打点");
}
void DebugLogController::OnVideoError(int32_t level) {
  FormatEvent(level, kRewarded, SDKCallback_RewardedVideo_OnAdDisplayFailedEvent, "激励视频播放失败");
}
// DispatchReward reports this same event code while "isOpenLog" is 1, so using both for one reward
// yields two records. No completion runs from here.
void DebugLogController::OnRewardedAdReceivedReward(int32_t level) {
  FormatEvent(level, kRewarded, SDKCallback_RewardedVideo_OnAdReceivedRewardEvent, "激励视频成就达成打点");
}

namespace {
// The price is copied as given, with no change of unit, so the caller decides what it is measured
// in.
LogJsonEntity RevenueRecord(int32_t code, int32_t level, const char* format, double adPrice,
                            const std::string& adNetworkName, const std::string& adNetworkPlacementId) {
  LogJsonEntity r = Record(code, level);
  r.adFormat = format;
  r.adPrice = adPrice;
  r.adNetworkName = adNetworkName;
  r.adNetworkPlacementId = adNetworkPlacementId;
  return r;
}
}  // namespace

// The revenue events go out without a log line.
void DebugLogController::OnAdRevenuePaidEventBanner(int32_t level, double adPrice,
                                                    const std::string& adNetworkName,
                                                    const std::string& adNetworkPlacementId) {
  // Skips Send but still passes the sendHeartLog and consent tests.
  sendMessageBySelfLogSDK(RevenueRecord(SDKCallback_Banner_OnAdRevenuePaidEvent, level, kBanner, adPrice,
                                        adNetworkName, adNetworkPlacementId)
                              .ToJson());
}
void DebugLogController::OnAdRevenuePaidEventRewarded(int32_t level, double adPrice,
                                                      const std::string& adNetworkName,
                                                      const std::string& adNetworkPlacementId) {
  sendMessageBySelfLogSDK(RevenueRecord(SDKCallback_RewardedVideo_OnAdRevenuePaidEvent, level, kRewarded,
                                        adPrice, adNetworkName, adNetworkPlacementId)
                              .ToJson());
}
void DebugLogController::OnAdRevenuePaidEventInterstitial(int32_t level, double adPrice,
                                                          const std::string& adNetworkName,
                                                          const std::string& adNetworkPlacementId) {
  sendMessageBySelfLogSDK(RevenueRecord(SDKCallback_Interstitial_OnAdRevenuePaidEvent, level, kInterstitial,
                                        adPrice, adNetworkName, adNetworkPlacementId)
                              .ToJson());
}

// ---------------------------------------------------------------- host queries

std::string DebugLogController::getAppPackageName() {
  // The local copy keeps the host alive during the query. The call does not go through Invoke, so
  // an exception from it would reach the caller.
  std::shared_ptr<HostActivity> host = Host();
  return host ? host->CallString("getAppPackageName") : std::string();
}
std::string DebugLogController::getAppVersionName() {
  std::shared_ptr<HostActivity> host = Host();
  return host ? host->CallString("getAppVersionName") : std::string();
}
// A result of 0 can mean that no host is held, so do not treat it as a real version without
// checking.
int32_t DebugLogController::getAppVersionCode() {
  std::shared_ptr<HostActivity> host = Host();
  return host ? host->CallInt("getAppVersionCode") : 0;
}

TN_RUN_STATE("DebugLogController", [] { DebugLogController::ResetStatics(); });
