/*
 * Turns ad callbacks, delivered as named messages, into log lines and analytics records. The
 * constructor binds message names to handlers; a reporting handler passes the format of its ad
 * kind and an event code to Report, and a show-success handler goes on through ShowSuccess to the
 * impression and revenue records. Failures of the rewarded video also call
 * onRewardedVideoUnavailable. The reward itself takes another path: it is posted to the main
 * thread for DispatchReward and sends no analytics record here. Calls from the host thread enter
 * through ReceiveFromHostThread, which moves their work to the main thread.
 */
#include "platform/ads/ad_callback_obj.h"

#include <exception>
#include <utility>

#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/run_state.h"
#include "platform/ads/ad_keys.h"
#include "platform/ads/ad_revenue.h"
#include "platform/ads/reward_dispatch.h"
#include "platform/analytics/debug_log_controller.h"
#include "platform/analytics/json_text.h"

using Codes = AnalyticsEventCodes;

// The strings are the names messages are looked up by, so changing one on this side alone leaves
// its handler unreached. Each lambda except the reward's captures this and is valid only while
// this object lives; those taking a string receive the message's parameter.
AdCallbackObj::AdCallbackObj() {
  RegisterMessage("onRewardVideoAdRequest", [this] { onRewardVideoAdRequest(); });
  RegisterMessage("onRewardVideoAdLoad", [this] { onRewardVideoAdLoad(); });
  RegisterMessage("onRewardVideoAdShow", [this] { onRewardVideoAdShow(); });
  RegisterMessage("onRewardVideoAdPlaySuccess",
                  [this](const std::string& p) { onRewardVideoAdPlaySuccess(p); });
  RegisterMessage("onRewardVideoAdClick", [this] { onRewardVideoAdClick(); });
  RegisterMessage("onRewardVideoAdClose", [this] { onRewardVideoAdClose(); });
  RegisterMessage("onRewardVideoAdReward", [] { onRewardVideoAdReward(); });
  RegisterMessage("onRewardVideoAdFailed", [this](const std::string& p) { onRewardVideoAdFailed(p); });
  RegisterMessage("onRewardVideoAdPlayError", [this](const std::string& p) { onRewardVideoAdPlayError(p); });
  RegisterMessage("onInterstitialAdRequest", [this] { onInterstitialAdRequest(); });
  RegisterMessage("onInterstitialAdReady", [this] { onInterstitialAdReady(); });
  RegisterMessage("onInterstitialAdFailed", [this](const std::string& p) { onInterstitialAdFailed(p); });
  RegisterMessage("onInterstitialAdShow", [this] { onInterstitialAdShow(); });
  RegisterMessage("onInterstitialAdShowSuccess",
                  [this](const std::string& p) { onInterstitialAdShowSuccess(p); });
  RegisterMessage("onInterstitialAdShowFailed",
                  [this](const std::string& p) { onInterstitialAdShowFailed(p); });
  RegisterMessage("onInterstitialAdClick", [this] { onInterstitialAdClick(); });
  RegisterMessage("onInterstitialAdClose", [this] { onInterstitialAdClose(); });
  RegisterMessage("onBannerAdRequest", [this] { onBannerAdRequest(); });
  RegisterMessage("onBannerAdReady", [this] { onBannerAdReady(); });
  RegisterMessage("onBannerAdShow", [this] { onBannerAdShow(); });
  RegisterMessage("onBannerAdShowSuccess", [this](const std::string& p) { onBannerAdShowSuccess(p); });
  RegisterMessage("onBannerAdShowFailed", [this](const std::string& p) { onBannerAdShowFailed(p); });
  RegisterMessage("onBannerAdClick", [this] { onBannerAdClick(); });
  RegisterMessage("onBannerAdClose", [this] { onBannerAdClose(); });
  RegisterMessage("onBannerAdFailed", [this](const std::string& p) { onBannerAdFailed(p); });
}

// ---------------------------------------------------------------- the callback pattern

namespace {

using Factory = LogJsonEntity (*)(int32_t);

// Holds what differs between the ad kinds, so that Report and RevenueSteps can be shared. make
// builds a record for an event code; revenueLine and revenueError are prefixes, and the eCPM or
// the parse error is appended to them directly.
struct Format {
  Factory make;
  bool banner;  // banner lines put a blank after 关闭 / 开启
  int32_t revenueEvent;
  const char* revenueLine;
  const char* revenueError;
};

const Format kRewarded{&DebugLogController::getRewardedVideoAdCommonEntity, false,
                       Codes::SDKCallback_RewardedVideo_OnAdRevenuePaidEvent,
                       "激励视频广告确认收入日志上报：eCPM: ", "激励视频广告确认收入日志上报异常："};
const Format kInterstitial{&DebugLogController::getInterstitialAdCommonEntity, false,
                           Codes::SDKCallback_Interstitial_OnAdRevenuePaidEvent,
                           "插屏广告确认收入日志上报：eCPM: ", "插屏广告确认收入日志上报异常："};
// The one format with banner set. With reporting off, a banner request logs "关闭 Banner 广告请求日志上报",
// while a rewarded request logs "关闭激励视频广告请求日志上报" without the blank.
const Format kBanner{&DebugLogController::getBannerAdCommonEntity, true,
                     Codes::SDKCallback_Banner_OnAdRevenuePaidEvent,
                     "Banner 广告确认收入日志上报：eCPM: ", "Banner 广告确认收入日志上报异常："};

// Logs X (or X：param), then reports E under X while reporting is on. False
// when reporting is off.
bool Report(const Format& f, const std::string& x, int32_t event, const std::optional<std::string>& param) {
  // Written whether reporting is on or off. An absent param leaves the name alone; a present but
  // empty one still adds the colon.
  engine::Debug::Log(param ? x + "：" + *param : x);
  const char* blank = f.banner ? " " : "";
  // The switch is read again on each call, so a change applies from the next callback on.
  if (!AdCallbackObj::isOpenLog()) {
    engine::Debug::Log(std::string("关闭") + blank + x + "日志上报");
    return false;
  }
  // The other kinds log nothing extra when reporting is on.
  if (f.banner) engine::Debug::Log("开启 " + x + "日志上报");
  const LogJsonEntity record = f.make(event);
  DebugLogController::reportLog(x, &record);
  return true;
}

// The impression and revenue records of a show-success callback.
void RevenueSteps(const Format& f, const std::string& x, const std::string& param) {
  // Sent before param is parsed, so a param that cannot be parsed costs only the revenue record.
  const LogJsonEntity impression = f.make(Codes::Event_Common_AdImpression);
  DebugLogController::reportLog(x + "，通用上报", &impression);
  std::string error;
  const std::optional<AdRevenue> revenue = ParseAdRevenue(param, error);
  if (!revenue) {
    engine::Debug::Log(f.revenueError + error);
    return;
  }
  // Revenue needs a record of its own because its event code differs from the impression's. The
  // eCPM, a price per thousand impressions, goes in as parsed, not divided down to a single
  // impression.
  LogJsonEntity record = f.make(f.revenueEvent);
  record.adPrice = revenue->eCPM;
  record.adNetworkName = revenue->adnName;
  record.adNetworkPlacementId = revenue->ritId;
  DebugLogController::reportLog(x + "，确认收入", &record);
  engine::Debug::Log(f.revenueLine + json_text::GeneralText(revenue->eCPM) + ", ritID: " + revenue->ritId +
                     ", adnName: " + revenue->adnName);
}

// With reporting on and a param that parses, one callback sends three records in order: the event
// itself, the common impression and the revenue. With reporting off, Report returns false and
// param is not parsed at all.
void ShowSuccess(const Format& f, const std::string& x, int32_t event, const std::string& param) {
  if (Report(f, x, event, param)) RevenueSteps(f, x, param);
}

}  // namespace

// ---------------------------------------------------------------- rewarded video

void AdCallbackObj::onRewardVideoAdRequest() {
  Report(kRewarded, "激励视频广告请求", Codes::SDKCallback_RewardedVideo_OnAdLoaded_TotalEvent, {});
}
void AdCallbackObj::onRewardVideoAdLoad() {
  Report(kRewarded, "激励视频广告加载成功", Codes::SDKCallback_RewardedVideo_OnAdLoadedEvent, {});
}
// Reports the attempt to show under the _Total code; onRewardVideoAdPlaySuccess later reports the
// display itself. Request and load are paired in the same way.
void AdCallbackObj::onRewardVideoAdShow() {
  Report(kRewarded, "激励视频广告准备展示", Codes::SDKCallback_RewardedVideo_OnAdDisplayed_TotalEvent, {});
}
void AdCallbackObj::onRewardVideoAdPlaySuccess(const std::string& param) {
  ShowSuccess(kRewarded, "激励视频广告展示成功", Codes::SDKCallback_RewardedVideo_OnAdDisplayedEvent, param);
}
void AdCallbackObj::onRewardVideoAdClick() {
  Report(kRewarded, "激励视频广告点击", Codes::SDKCallback_RewardedVideo_OnAdClickedEvent, {});
}
void AdCallbackObj::onRewardVideoAdClose() {
  Report(kRewarded, "激励视频广告关闭", Codes::SDKCallback_RewardedVideo_OnAdHiddenEvent, {});
}
void AdCallbackObj::onRewardVideoAdFailed(const std::string& param) {
  Report(kRewarded, "激励视频广告请求失败", Codes::SDKCallback_RewardedVideo_OnAdLoadFailedEvent, param);
  // Report's result is ignored, so the hook runs with reporting off too. The test is needed
  // because calling an empty std::function throws.
  if (onRewardedVideoUnavailable) onRewardedVideoUnavailable();
}
void AdCallbackObj::onRewardVideoAdPlayError(const std::string& param) {
  Report(kRewarded, "激励视频广告播放失败", Codes::SDKCallback_RewardedVideo_OnAdDisplayFailedEvent, param);
  // The same hook as for a failed load; it gets no argument, so its handler cannot tell the two
  // cases apart.
  if (onRewardedVideoUnavailable) onRewardedVideoUnavailable();
}

// ---------------------------------------------------------------- interstitial

void AdCallbackObj::onInterstitialAdRequest() {
  Report(kInterstitial, "插屏广告加载请求", Codes::SDKCallback_Interstitial_OnAdLoaded_TotalEvent, {});
}
void AdCallbackObj::onInterstitialAdReady() {
  Report(kInterstitial, "插屏广告准备就绪", Codes::SDKCallback_Interstitial_OnAdLoadedEvent, {});
}
void AdCallbackObj::onInterstitialAdFailed(const std::string& param) {
  // Interstitial and banner failures end with the report; unlike those of the rewarded video, they
  // call no hook.
  Report(kInterstitial, "插屏广告加载失败", Codes::SDKCallback_Interstitial_OnAdLoadFailedEvent, param);
}
void AdCallbackObj::onInterstitialAdShow() {
  Report(kInterstitial, "插屏广告准备展示", Codes::SDKCallback_Interstitial_OnAdDisplayed_TotalEvent, {});
}
void AdCallbackObj::onInterstitialAdShowSuccess(const std::string& param) {
  ShowSuccess(kInterstitial, "插屏广告展示成功", Codes::SDKCallback_Interstitial_OnAdDisplayedEvent, param);
}
void AdCallbackObj::onInterstitialAdShowFailed(const std::string& param) {
  Report(kInterstitial, "插屏广告展示失败", Codes::SDKCallback_Interstitial_OnAdDisplayFailedEvent, param);
}
void AdCallbackObj::onInterstitialAdClick() {
  Report(kInterstitial, "插屏广告点击", Codes::SDKCallback_Interstitial_OnAdClickedEvent, {});
}
void AdCallbackObj::onInterstitialAdClose() {
  Report(kInterstitial, "插屏广告关闭", Codes::SDKCallback_Interstitial_OnAdHiddenEvent, {});
}

// ---------------------------------------------------------------- banner

void AdCallbackObj::onBannerAdRequest() {
  Report(kBanner, "Banner 广告请求", Codes::SDKCallback_Banner_OnAdLoaded_TotalEvent, {});
}
void AdCallbackObj::onBannerAdReady() {
  Report(kBanner, "Banner 广告准备就绪", Codes::SDKCallback_Banner_OnAdLoadedEvent, {});
}
void AdCallbackObj::onBannerAdShow() {
  Report(kBanner, "Banner 广告准备展示", Codes::SDKCallback_Banner_OnAdDisplayed_TotalEvent, {});
}
void AdCallbackObj::onBannerAdShowSuccess(const std::string& param) {
  ShowSuccess(kBanner, "Banner 广告展示成功", Codes::SDKCallback_Banner_OnAdDisplayedEvent, param);
}
void AdCallbackObj::onBannerAdShowFailed(const std::string& param) {
  // This code is spelled OnAdDisplayed_FailedEvent, where the other two kinds use
  // OnAdDisplayFailedEvent.
  Report(kBanner, "Banner 广告展示失败", Codes::SDKCallback_Banner_OnAdDisplayed_FailedEvent, param);
}
void AdCallbackObj::onBannerAdClick() {
  Report(kBanner, "Banner 广告点击", Codes::SDKCallback_Banner_OnAdClickedEvent, {});
}
void AdCallbackObj::onBannerAdClose() {
  Report(kBanner, "Banner 广告关闭", Codes::SDKCallback_Banner_OnAdHiddenEvent, {});
}
void AdCallbackObj::onBannerAdFailed(const std::string& param) {
  Report(kBanner, "Banner 广告请求失败", Codes::SDKCallback_Banner_OnAdLoadFailedEvent, param);
}

// ---------------------------------------------------------------- queries

bool AdCallbackObj::isOpenLog() { return ReadInt(kIsOpenLog) == 1; }
int32_t AdCallbackObj::getCurrentGameLevel() { return ReadInt(kCurrentGameLevel); }

// ---------------------------------------------------------------- reward

void AdCallbackObj::onRewardVideoAdReward() {
  engine::Debug::Log("激励视频广告获得奖励");
  // Posted even when the message already arrived on the main thread, so DispatchReward runs from
  // the queue on both routes.
  engine::MainThread::Post([] { DispatchReward(); });
}

void AdCallbackObj::ReceiveFromHostThread(const std::string& objectName, const std::string& method,
                                          const std::optional<std::string>& param) {
  // The reward skips SendMessage: it needs no receiving object, and objectName and param are
  // ignored. Sent like the others, it would be queued twice, once for the message and again for
  // DispatchReward.
  if (method == "onRewardVideoAdReward") {
    onRewardVideoAdReward();
    return;
  }
  // The strings are captured by value, because the queued call runs after this function has
  // returned and its references may be gone.
  engine::MainThread::Post([objectName, method, param] { engine::SendMessage(objectName, method, param); });
}

// The hook is static and would otherwise carry a handler from one run into the next, along with
// whatever that handler captured.
TN_RUN_STATE("AdCallbackObj", [] { AdCallbackObj::onRewardedVideoUnavailable = nullptr; });
