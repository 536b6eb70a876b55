// The host's ad callbacks. The host calls these by name on the scene object
// that carries the component (the object's name comes from the scene data).
// Every callback is logged and, while "isOpenLog" is 1, reported as an
// analytics record; the show-success callbacks add an impression record and
// a revenue record read from their JSON param.
//
// Only the reward touches game state: onRewardVideoAdReward may come from
// any thread and queues the dispatch to the main thread, which runs the
// completion of the reward code stored under "adType" when it runs
// (reward_dispatch.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/messages.h"

class AdCallbackObj : public engine::Component, public engine::MessageReceiver {
  TN_COMPONENT(AdCallbackObj)
 public:
  AdCallbackObj();

  // Rewarded video.
  void onRewardVideoAdRequest();
  void onRewardVideoAdLoad();
  void onRewardVideoAdShow();
  void onRewardVideoAdPlaySuccess(const std::string& param);
  void onRewardVideoAdClick();
  void onRewardVideoAdClose();
  // Any thread.
  static void onRewardVideoAdReward();
  void onRewardVideoAdFailed(const std::string& param);
  void onRewardVideoAdPlayError(const std::string& param);
  // Interstitial.
  void onInterstitialAdRequest();
  void onInterstitialAdReady();
  void onInterstitialAdFailed(const std::string& param);
  void onInterstitialAdShow();
  void onInterstitialAdShowSuccess(const std::string& param);
  void onInterstitialAdShowFailed(const std::string& param);
  void onInterstitialAdClick();
  void onInterstitialAdClose();
  // Banner.
  void onBannerAdRequest();
  void onBannerAdReady();
  void onBannerAdShow();
  void onBannerAdShowSuccess(const std::string& param);
  void onBannerAdShowFailed(const std::string& param);
  void onBannerAdClick();
  void onBannerAdClose();
  void onBannerAdFailed(const std::string& param);

  // The game's answer to a rewarded video that could not be loaded or shown
  // (the player is told so); called on the main thread.
  static inline std::function<void()> onRewardedVideoUnavailable;

  // "isOpenLog" is 1.
  static bool isOpenLog();
  static int32_t getCurrentGameLevel();

  // A host call arriving on a thread of the host's own: the reward runs its
  // logging here and queues its dispatch; every other callback is queued to
  // run by name on the main thread on the object `objectName`.
  static void ReceiveFromHostThread(const std::string& objectName, const std::string& method,
                                    const std::optional<std::string>& param);
};
