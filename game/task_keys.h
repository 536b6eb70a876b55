// The stored settings of the level countdown, the timed tasks and the level
// selection, each with its type and the value an absent key reads as.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ads/ad_keys.h"
#include "platform/boot/remote_config.h"

// Seconds left on the level countdown (it runs while "CuntDown" is 1).
inline constexpr StoredIntKey kCuntDownTime{"CuntDownTime", 0};
// The displayed number of the ordinary level being played (1..120).
inline constexpr StoredIntKey kCurrentv{"currentv", 0};
// The countdown budget of displayed level n, in seconds ("leveTime" + n,
// written by the boot from the remote configuration).
inline constexpr int32_t kLeveTimeDefault = remote_config::kDefaultLevelSeconds;
inline std::string LeveTimeKey(int32_t displayedLevel) {
  return remote_config::kLevelTimeKeyPrefix + std::to_string(displayedLevel);
}
// 1 once the timed task of stored level n (1..30) was won, 0 after it was
// lost: "WardrobeTask_" + n.
inline constexpr const char* kWardrobeTaskPrefix = "WardrobeTask_";
inline std::string WardrobeTaskKey(int32_t level) { return kWardrobeTaskPrefix + std::to_string(level); }
// The displayed level chosen in the level selection while its video plays.
inline constexpr StoredIntKey kChangeLeve{"changeLeve", 0};
// The page the level selection shows when it opens (1..10).
inline constexpr StoredIntKey kStageSelectPage{"TidyNest_StageSelectPage", 1};
