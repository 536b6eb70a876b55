// Writing the remote configuration into the settings store (the reading
// in remote_config.cpp stays free of the store, for its fuzz target).
#include "engine/player_prefs.h"
#include "game/stored_keys.h"
#include "platform/ads/ad_keys.h"
#include "platform/boot/remote_config.h"

namespace remote_config {

// A level whose budget was never stored counts down as if this start had stored it.
static_assert(kDefaultLevelSeconds == kLevelTime.defaultValue);

std::string LevelTimeKey(int32_t level) { return kLevelTime.For(level).key; }

void Store(const Reply& reply) {
  for (const auto& [level, seconds] : reply.levelSeconds)
    engine::PlayerPrefs::SetInt(LevelTimeKey(level), seconds);
  WriteInt(kIsOpenLog, reply.isOpenLog);
  WriteInt(kIsOpenInterstitial, reply.isOpenInterstitial);
  WriteInt(kIsOpenRewardedVideo, reply.isOpenRewardedVideo);
  WriteInt(kIsOpenBanner, reply.isOpenBanner);
}

void StoreDefaults() {
  for (const StoredIntKey& key : {kIsOpenLog, kIsOpenInterstitial, kIsOpenRewardedVideo, kIsOpenBanner})
    WriteInt(key, kDefaultSwitch);
  for (int32_t n = 1; n <= kLevelCount; ++n)
    engine::PlayerPrefs::SetInt(LevelTimeKey(n), kDefaultLevelSeconds);
}

}  // namespace remote_config
