// The stored settings the analytics side reads and writes, each with its type
// and the value an absent key reads as.
#pragma once

#include <cstdint>

#include "engine/stored_key.h"

// Reporting switch written by the remote configuration: 1 = on.
inline constexpr StoredIntKey kIsOpenLog{"isOpenLog", 0};
// The level analytics events belong to: the displayed level, -1 in the princess scene.
inline constexpr StoredIntKey kCurrentGameLevel{"currentGameLevel", 0};
// Fill percentage of the last finished level, as the success screen shows it.
inline constexpr StoredIntKey kProgress{"progress", 0};
// Levels passed while reporting was on.
inline constexpr StoredIntKey kGamePass{"gamePass", 0};
// 1 when the level was skipped or completed by video.
inline constexpr StoredIntKey kCurrentGameLevelSkip{"currentGameLevelSkip", 0};
// The product name recorded at app open.
inline constexpr StoredStringKey kGameName{"gameName", ""};
// The player's choice on analytics data use: 0 allowed, 1 refused. While it
// is 1 no analytics record and no milestone leaves the game.
inline constexpr StoredIntKey kAnalyticsConsent{"ANALYTICS", 0};
inline constexpr int32_t kConsentRefused = 1;
