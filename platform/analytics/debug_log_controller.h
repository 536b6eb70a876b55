// The analytics event log: builds one LogJsonEntity per event, logs it and
// hands its JSON to the host activity ("onEvent"); milestone names go to the
// host's "trackEvent". It also carries the ad requests to the host (the ad
// side, ad_requests.cpp).
//
// One controller per process: the first to wake is `instance`, survives scene
// loads and holds the host activity; a later one destroys its object. The
// event operations are static and work without an instance too (the record
// is built and logged, and goes nowhere).
//
// The game's call sites send only while "isOpenLog" is 1; the controller does
// not look at it. It does look at the player's analytics consent: while
// "ANALYTICS" is 1 nothing leaves for the host.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "platform/analytics/event_codes.h"
#include "platform/analytics/log_json_entity.h"

class HostActivity;

class DebugLogController : public engine::Component, public AnalyticsEventCodes {
  TN_COMPONENT(DebugLogController)
 public:
  using LogJsonEntity = ::LogJsonEntity;

  // When false nothing is sent (and the host activity is not fetched).
  static inline bool sendHeartLog = true;
  static inline engine::Ref<DebugLogController> instance;
  // The host activity, fetched when the controller wakes.
  std::shared_ptr<HostActivity> androidJavaObj;

  void Awake() override;
  void OnDestroy() override;

  // --- sending ---
  // Calls the host's "onEvent" with the JSON; a failing call is logged.
  static void sendMessageBySelfLogSDK(const std::string& jsonStr);
  // Logs tag + " → 上报实例可用，上报信息" + the JSON and sends it.
  static void reportLog(const std::string& tag, const LogJsonEntity* item);
  // Calls the host's "trackEvent" with a milestone name.
  static void trackEvent(const std::string& eventId);

  // --- event operations (the twins without a level use "currentGameLevel") ---
  static void markAppOppn();
  static void markStartTutorial(int32_t level);
  static void markStartTutorial();
  static void markEndTutorial(int32_t level);
  static void markEndTutorial();
  // virtualCurrency is set only when not 0, virtualPropsCode only when given and not empty.
  static void markEarnVirtualCurrency(int32_t level, double virtualCurrency,
                                      const std::optional<std::string>& virtualPropsCode);
  static void markEarnVirtualCurrency(double virtualCurrency,
                                      const std::optional<std::string>& virtualPropsCode);
  static void markLevelStart(int32_t level);
  static void markLevelStart();
  static void markLevelEnd(int32_t level, int32_t currentGameLevelTimeConsuming,
                           int32_t currentGameLevelSkip);
  static void markLevelEnd(int32_t currentGameLevelTimeConsuming, int32_t currentGameLevelSkip);
  static void markSpendVirtualCurrency(int32_t level, double virtualCurrency);
  static void markSpendVirtualCurrency(double virtualCurrency);
  static void getEarnVirtualProps(int32_t level, int32_t virtualCurrency,
                                  const std::string& virtualPropsCode);
  static void getEarnVirtualProps(int32_t virtualCurrency, const std::string& virtualPropsCode);
  static void markAgreement(int32_t level);
  static void markAgreement();
  static void markDisagreement(int32_t level);
  static void markDisagreement();
  static void markLoadingStart(int32_t level);
  static void markLoadingStart();
  static void markLoadingEnd(int32_t level);
  static void markLoadingEnd();
  static void markGameStart(int32_t level);
  static void markGameStart();
  static void markHeartbeat(int32_t level);
  static void markHeartbeat();
  static void EventAdImpression(int32_t level, const std::string& adFormat);

  // --- per-format ad operations (the ad callbacks use reportLog instead) ---
  static void OnBannerTotal(int32_t level, const std::string& adFormat);
  static void OnBannerLoaded(int32_t level);
  static void OnBannerAdLoadFailed(int32_t level);
  static void OnBannerAdClicked(int32_t level);
  static void BannerShow(int32_t level);
  static void LoadInterstitialTotal(int32_t level, const std::string& adFormat);
  static void LoadInterstitial(int32_t level);
  static void ShowInterstitial(int32_t level);
  static void showInterstitialSuccess(int32_t level);
  static void OnInterstitialFailed(int32_t level);
  static void OnInterstitialClicked(int32_t level);
  static void OnInterstitialShowFailed(int32_t level);
  static void LoadRewardedAdTotal(int32_t level, const std::string& adFormat);
  static void LoadRewardedAd(int32_t level);
  static void ShowMaxRewarded(int32_t level);
  static void showMaxRewardVideoSuccess(int32_t level);
  static void OnRewardedAdFailed(int32_t level);
  static void OnRewardedAdClicked(int32_t level);
  static void OnVideoError(int32_t level);
  static void OnRewardedAdReceivedReward(int32_t level);
  static void OnAdRevenuePaidEventBanner(int32_t level, double adPrice, const std::string& adNetworkName,
                                         const std::string& adNetworkPlacementId);
  static void OnAdRevenuePaidEventRewarded(int32_t level, double adPrice, const std::string& adNetworkName,
                                           const std::string& adNetworkPlacementId);
  static void OnAdRevenuePaidEventInterstitial(int32_t level, double adPrice,
                                               const std::string& adNetworkName,
                                               const std::string& adNetworkPlacementId);

  // --- ad records and host requests (ad_requests.cpp) ---
  // Records with eventCode, the stored "currentGameLevel" and the format's name.
  static LogJsonEntity getRewardedVideoAdCommonEntity(int32_t eventCode);
  static LogJsonEntity getInterstitialAdCommonEntity(int32_t eventCode);
  static LogJsonEntity getBannerAdCommonEntity(int32_t eventCode);
  // Stores num under "adType", then asks the host for a rewarded video.
  static void showRewardVideoAd(int32_t num);
  static void showInterstitialAd();
  static void loadBannerAd();
  static void loadRewardVideoAd();
  static void loadInterstitialAd();
  static void onBackPressed();

  // --- host queries ---
  static std::string getAppPackageName();
  static std::string getAppVersionName();
  static int32_t getAppVersionCode();

  // The held host activity, or none (any thread).
  static std::shared_ptr<HostActivity> Host();
  // Calls a host method without argument; a failure is logged.
  static void CallHost(const char* method);

  // Back to a fresh process (tests).
  static void ResetStatics();

 private:
  // Logs text + JSON and sends.
  static void Send(const std::string& text, const LogJsonEntity& record);
  static void FormatEvent(int32_t level, const char* format, int32_t code, const char* text);
};
