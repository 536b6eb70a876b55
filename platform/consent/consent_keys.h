// The consent state kept in the settings store: each key's string once,
// beside its type and default.
#pragma once

#include <cstdint>

#include "platform/analytics/analytics_keys.h"

namespace ConsentKeys {

// int, default 0: 1 once the first consent check has reached an answer.
inline constexpr const char* kIsChecked = "IsCheaked";
// int, default 0: 1 once the consent pages have been shown at launch (the
// player counts as in the consent region from then on).
inline constexpr const char* kIsEu = "IsEUName";
// int, default 0: 1 once the player has accepted on a consent page.
inline constexpr const char* kUserChoose = "UserChoose";
// int, default 0: analytics data use (kAllowed or kRefused). While it is
// kRefused no analytics record or milestone leaves the game (the analytics
// side reads the same key).
inline constexpr const char* kAnalytics = kAnalyticsConsent.key;
// int, default 0: advertising data use (kAllowed or kRefused); the
// advertising consent handed to the native layer follows it.
inline constexpr const char* kAdvertising = "ADVERTISING";

inline constexpr int32_t kAllowed = 0;
inline constexpr int32_t kRefused = 1;
inline constexpr int32_t kDefault = 0;

}  // namespace ConsentKeys
