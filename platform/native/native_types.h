// Small types of the native bridge's interface.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ads/ad_keys.h"

// Answer of a callback-style action: (callback tag, value).
using NativeCallback = std::function<void(int, const std::string&)>;

enum class InterstitialLocation : int32_t { Default = 0, Startup = 1, HomeScreen = 2, LevelComplete = 3 };
enum class GDPRConsentStatus : int32_t { SDK_NOT_INITIALIZED = 0, HAS_USER_CONSENT = 1, NO_USER_CONSENT = 2 };
enum class ReviewStatus : int32_t { Uninitialized = -1, NotInReview = 0, InReview = 1 };
// What the more-games layer did (inbound actions 68, 69, 70).
enum class MoreGameEvent : int32_t { Show = 0, Close = 1, Selected = 2 };

struct BannerSize {
  float width = 0;
  float height = 0;
  friend bool operator==(const BannerSize&, const BannerSize&) = default;
};

// Stored settings of the bridge.
namespace native_keys {
// int, default 0; 1 = ads removed (the ads side's key)
constexpr const char* kRemovedAds = kIsRemovedAds.key;
constexpr int kRemovedAdsDefault = kIsRemovedAds.defaultValue;
constexpr const char* kFirstRunAfterInstall = "isFirstRunAfterInstall";    // int, default 1
constexpr const char* kFirstRunAfterInstall2 = "isFirstRunAfterInstall2";  // int, default 1
constexpr int kFirstRunDefault = 1;
constexpr const char* kFirstPlay = "isFirstPlay";  // int, default 1
constexpr int kFirstPlayDefault = 1;
constexpr const char* kNewVantoAndroidNativeVersion = "IsNewVantoAndroidNativeVersion";  // int, default 0
constexpr int kNewVantoAndroidNativeVersionDefault = 0;
constexpr const char* kH5DeviceId = "H5_DEVICE_ID";  // string, web only, default ""
}  // namespace native_keys
