// Sound keys ("SFX:fireworks", "BGM:bg", "Common:button") played through the
// sound manager: each key's row of the sound table becomes the description
// the manager plays. A key without a row logs one warning naming the key and
// plays nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/routine.h"
#include "platform/sound/qs_sound2d.h"

namespace engine {
class AudioClip;
}

class SoundUtil {
 public:
  // The sound table's row for `key` as a description; nullopt (warned) when
  // the table has none.
  static std::optional<SoundBaseInfo> GetSoundInfo(const std::string& key);
  // The effect id, -1 when nothing plays.
  static int PlaySoundEffect(const std::string& key);
  // With the row's delay and looping replaced.
  static int PlaySoundEffect(const std::string& key, float delayTime, bool isLoop);
  static void PlayBackground(const std::string& key);
  static bool IsPlaySoundEffect(const std::string& key);
  static void StopSoundEffect(const std::string& key);
  static void StopBackground();
  static void StopAllSoundEffect();
  // The sound manager's master mute.
  static void Mute(bool mute);
  // One of the row's clip names, chosen at random, loaded silently.
  static std::shared_ptr<engine::AudioClip> TryLoadSoundAsset(const std::string& key);
  // Loads the clip at the content path `name`, waits while its data loads and
  // hands it (nullptr when missing) to onLoaded.
  static engine::Routine LoadAudioClip(std::string name,
                                       std::function<void(std::shared_ptr<engine::AudioClip>)> onLoaded);
};
