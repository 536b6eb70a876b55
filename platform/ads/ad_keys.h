// The stored settings of the ad side, each with its type and the value an
// absent key reads as.
#pragma once

#include "platform/analytics/analytics_keys.h"

// The reward code of the pending rewarded video (1..9).
inline constexpr StoredIntKey kAdType{"adType", 0};
// The level countdown runs (1) or stands (0); set after some rewards.
inline constexpr StoredIntKey kCuntDown{"CuntDown", 0};
// Feature switches of the remote configuration: 1 = on.
inline constexpr StoredIntKey kIsOpenRewardedVideo{"isOpenRewardedVideo", 0};
inline constexpr StoredIntKey kIsOpenInterstitial{"isOpenInterstitial", 0};
inline constexpr StoredIntKey kIsOpenBanner{"isOpenBanner", 0};
// Ads removed by purchase (set at the first game-scene start).
inline constexpr StoredIntKey kIsRemovedAds{"isRemovedAds", 0};
