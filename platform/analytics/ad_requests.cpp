// The ad side of DebugLogController: the ad records and the requests to the host.
#include "platform/ads/ad_keys.h"
#include "platform/analytics/analytics_keys.h"
#include "platform/analytics/debug_log_controller.h"

namespace {
// The level is read when the record is built, so a later level change does not affect it.
LogJsonEntity AdRecord(int32_t eventCode, const char* format) {
  LogJsonEntity r;
  r.eventCode = eventCode;
  r.currentGameLevel = ReadInt(kCurrentGameLevel);
  r.adFormat = format;
  return r;
}
}  // namespace

LogJsonEntity DebugLogController::getRewardedVideoAdCommonEntity(int32_t eventCode) {
  return AdRecord(eventCode, "RewardedVideo");
}
LogJsonEntity DebugLogController::getInterstitialAdCommonEntity(int32_t eventCode) {
  return AdRecord(eventCode, "Interstitial");
}
LogJsonEntity DebugLogController::getBannerAdCommonEntity(int32_t eventCode) {
  return AdRecord(eventCode, "Banner");
}

void DebugLogController::showRewardVideoAd(int32_t num) {
  // Stored before the host is called, because DispatchReward reads it to pick the completion. The
  // number is not checked here: a 12 would be stored and its reward would grant nothing.
  WriteInt(kAdType, num);
  CallHost("showRewardVideoAd");
}
// These requests go through CallHost, so refused analytics consent does not stop them; with no
// held host they do nothing.
void DebugLogController::showInterstitialAd() { CallHost("showInterstitialAd"); }
void DebugLogController::loadBannerAd() { CallHost("loadBannerAd"); }
void DebugLogController::loadRewardVideoAd() { CallHost("loadRewardVideoAd"); }
void DebugLogController::loadInterstitialAd() { CallHost("loadInterstitialAd"); }
void DebugLogController::onBackPressed() { CallHost("onBackPressed"); }
