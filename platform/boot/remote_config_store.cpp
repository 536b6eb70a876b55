// Writing the remote configuration into the settings store.
#include "engine/player_prefs.h"
#include "platform/boot/remote_config.h"

namespace remote_config {

void Store(const Reply& reply) {
  for (const auto& [level, seconds] : reply.levelSeconds)
    engine::PlayerPrefs::SetInt(LevelTimeKey(level), seconds);
  engine::PlayerPrefs::SetInt(kIsOpenLogKey, reply.isOpenLog);
  engine::PlayerPrefs::SetInt(kIsOpenInterstitialKey, reply.isOpenInterstitial);
  engine::PlayerPrefs::SetInt(kIsOpenRewardedVideoKey, reply.isOpenRewardedVideo);
  engine::PlayerPrefs::SetInt(kIsOpenBannerKey, reply.isOpenBanner);
}

void StoreDefaults() {
  for (const char* key : {kIsOpenLogKey, kIsOpenInterstitialKey, kIsOpenRewardedVideoKey, kIsOpenBannerKey})
    engine::PlayerPrefs::SetInt(key, kDefaultSwitch);
  for (int32_t n = 1; n <= kLevelCount; ++n)
    engine::PlayerPrefs::SetInt(LevelTimeKey(n), kDefaultLevelSeconds);
}

}  // namespace remote_config
