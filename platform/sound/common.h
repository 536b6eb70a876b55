// The common sound calls: sound keys looked up in a small table built into
// the code ("Common:button", "SFX:bingo", ...) and played through QSSound2D.
// Each call first asks the game's sound switch (or, for music, its music
// switch) and does nothing, answering -1, while it is off. The game installs
// the switches (Voice); without them both read as on.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/native/native_types.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
enum class SystemLanguage;

class Common {
 public:
  // One row of the common sound table.
  struct SoundTemplate {
    std::string key;
    std::string MutexSoundID;
    std::string MutexAndStopSoundID;
    std::string Name;
    float Delay = 0;
    bool IsLoop = false;
    float Volume = 1;
  };

  // The sound switches (Voice::GetVoice / Voice::GetMusic in the game).
  static inline std::function<bool()> soundSwitch;
  static inline std::function<bool()> musicSwitch;

  // The whole table by key (built on first use).
  static const std::map<std::string, SoundTemplate>& Dic();
  // The row whose key is the parts joined with ":", or nullptr.
  template <class... Parts>
  static const SoundTemplate* Tem(const Parts&... parts) {
    std::string key;
    bool first = true;
    ((key += first ? "" : ":", key += std::string_view(parts), first = false), ...);
    return Find(key);
  }

  // The row's delay, looping and volume; -1 for a key without a row (warned).
  static int PlaySoundEffect(const std::string& soundKey);
  // `st` is the key's row, or nullptr to look it up.
  static int PlaySoundEffect(const std::string& soundKey, float delay, bool isLoop, float volume,
                             bool bOneShot, const SoundTemplate* st);
  static void PlaySoundEffectOneShot(const std::string& soundKey);
  static void StopSoundEffect(const std::string& soundKey);
  static void StopSoundEffect(int soundId);
  static bool IsPlaySoundEffect(const std::string& soundKey);
  static bool IsPlaySoundEffect(int soundId);
  static void PauseEffect(const std::string& soundKey);
  static void PauseEffect(int soundId);
  static void ResumeEffect(const std::string& soundKey);
  static void ResumeEffect(int soundId);
  // A key without a row leaves the music as it is (one warning).
  static void PlayBackground(const std::string& key);

  // Back to the state of a fresh process (tests).
  static void ResetStatics();

  // --- ad helpers (platform/ads/common_ads.cpp; they go through the native bridge) ---
  enum class AdsPosition : int32_t { Top = 0, Bottom = 1 };
  // The ads layer's SDK reports itself initialised: false for the first six
  // polls of the run (every caller shares the count), true afterwards.
  static bool IsMaxSDKInitialized();
  static AdsPosition GetAdsLastPos();
  // The distribution channel is "TELECOM" or "AUDIT".
  static bool IsAuditPackage();
  // True on an audit package, otherwise the native bridge's removed-ads flag.
  static bool IsAdsRemoved();
  // A banner of the bridge is really on the screen (never while ads are removed).
  static bool IsAdsReallyVisible();
  // Asks the bridge for a banner at the top or the bottom, unless ads are
  // removed or one is already really visible.
  static void ShowBanner(AdsPosition adPos);
  // The banner's size as the bridge reports it; 0 x 0 while ads are removed.
  static BannerSize GetAdsRealSize();
  // The bridge's interstitial, when ads are not removed and one is ready.
  static void ShowInterstitial();
  // Back to a fresh process (tests).
  static void ResetAdStatics();

  static inline AdsPosition s_lastAdPos = AdsPosition::Bottom;
  static inline int32_t maxSdkTest = 0;

  // Localised strings and the once-only prompts (platform/strings/).
  // The text of `key` in the settings record's language, English when that
  // language has none, "" for a key without a row.
  static std::string GetString(const std::string& key);
  // Instantiates the prefab at `path` under `parent` and fills every text
  // whose object name starts with "@" (inactive ones too) with GetString of
  // that name; nullptr when there is no such prefab.
  static engine::GameObject* InstantiateDump(const std::string& path, engine::Transform* parent);
  // The first-time rating prompt: true the first time, false ever after.
  static bool ShowFirstTimeRate();
  // The notification registration, once: true the first time.
  static bool RegisterNotification();
  static void Reset(SystemLanguage language);
  // The game's store page, given to the rating prompt.
  static inline std::string storePageUrl =
      "https://play.google.com/store/apps/details?id=com.lumora.tidynest";

 private:
  static const SoundTemplate* Find(const std::string& key);
  static bool SoundOn();
  static bool MusicOn();
  static int IdOf(const std::string& soundKey);
  static const std::string& LocalizationAudioPath();

  static inline std::map<std::string, int> s_soundIds;
  static inline const std::string s_default_audio_path = "Audio/";
  static inline std::optional<std::string> s_localization_audio_path;
};
