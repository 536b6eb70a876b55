// The game's player for non-positional sound: one looping background-music
// source and a small, self-cleaning pool of effect sources, driven by sound
// descriptions (SoundBaseInfo). Every operation is static and works on the
// one process-wide instance (the first QSSound2D to wake); without one they
// do nothing and answer false or -1. Effect ids start at 1025 and are never
// reused; -1 means that nothing was played.
//
// Three mute switches live in the settings store: "isSound2DMute" (master,
// through the listener volume), "isSound2DMuteSoundEffect" (new effects are
// refused) and "isSound2DMuteBackground" (the music source is muted).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/signal.h"
#include "engine/tween_ease.h"

namespace engine {
class AudioClip;
class GameObject;
}  // namespace engine

// A sound description. Everything starts empty, zero or false: a description
// built in code has volume 0 unless it sets one.
struct SoundBaseInfo {
  std::string Key;       // the last effect id and variant are kept per key
  std::string Category;  // not used by the player
  std::string Name;      // one or more clip names separated by ':'
  // "NoRepetitionRandom", "NormalRandom"; anything else plays the variants in turn.
  std::string PlayMode;
  float Duration = 0;  // not used by the player
  float Delay = 0;     // seconds before the sound (and its fade-in) starts
  bool IsLoop = false;
  std::string MutexSoundID;         // comma-separated keys: refused while one plays
  std::string MutexAndStopSoundID;  // comma-separated keys: stopped before this starts
  float Volume = 0;
  int FadeInCurveId = 0, FadeOutCurveId = 0;  // see QSSound2D::FadeEase
  float FadeInTime = 0, FadeOutTime = 0;
  float PitchMin = 0, PitchMax = 0;  // not used by the player
};

// One tracked effect.
struct PlayingEffectInfo {
  engine::Ref<engine::AudioSource> Source;
  float StartTime = 0;    // real time of the last start
  bool IsInPool = false;  // one of the kept sources
  int KeyEffectId = 0;
  bool IsPause = false;
  SoundBaseInfo SoundInfo;
};

class QSSound2D : public engine::Component {
  TN_COMPONENT(QSSound2D)
 public:
  static inline const std::string audioClipPathPrefix = "Audio/";
  // true: clips come straight from the engine's resource store; false:
  // through ResourcesManager (with its logging).
  static inline bool isLoadFromResources = false;
  // Listeners of the master mute (the new value).
  static inline engine::Signal<bool> OnMuteCallback;
  static inline engine::Ref<QSSound2D> Instance;

  static constexpr int EFFECT_SOURCE_POOL_SIZE = 2;
  static constexpr float EFFECT_MIN_PLAY_TIME = 0.1f;

  // --- per instance ---
  engine::Ref<engine::AudioListener> m_listener;
  engine::Ref<engine::AudioSource> m_bgAudioSource;
  int m_lastEffectId = 1024;
  std::map<int, PlayingEffectInfo> m_allEffectDict;
  float currentVolume = 1;  // the background volume a background fade saved

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // --- effects ---
  static int PlaySoundEffect(const SoundBaseInfo& st);
  // With variant `index` when it names one.
  static int PlaySoundEffect(const SoundBaseInfo& st, int index);
  static void PlaySoundEffectOneShot(const SoundBaseInfo& st);
  // Loads the clip with the waiting loader first; `onPlayed` gets the id.
  static engine::Routine PlaySoundEffectAsync(SoundBaseInfo st, int index,
                                              std::function<void(int)> onPlayed = {});
  // A loaded clip as a pooled effect; -1 while effects are muted.
  static int PlayEffect(std::shared_ptr<engine::AudioClip> audioClip, const SoundBaseInfo& st);
  static int PlayEffect(const std::string& audioClipName, const SoundBaseInfo& st);
  // Once on the background source at st.Volume, unless effects are muted.
  static void PlayEffectOneShot(std::shared_ptr<engine::AudioClip> audioClip, const SoundBaseInfo& st);
  static void PlayEffectOneShot(const std::string& audioClipName, const SoundBaseInfo& st);
  static void StopSoundEffect(const std::string& soundKey);
  static void StopSoundEffect(int soundId);
  static void StopEffect(int effectId, bool IsImmediate);
  static void StopAllEffect(bool isImmediate);
  static bool IsPlaySoundEffect(const std::string& soundKey);
  static bool IsPlaySoundEffect(int soundId);
  static bool IsPlaying(int effectId);
  static void PauseEffect(const std::string& soundKey);
  static void PauseEffect(int effectId);
  static void ResumeEffect(const std::string& soundKey);
  static void ResumeEffect(int effectId);
  // The tracked record, or nullptr (valid until the next sound call).
  static const PlayingEffectInfo* GetAudioInfo(const std::string& soundKey);
  static const PlayingEffectInfo* FindEffect(int effectId);
  static void PlaySoundEffect3D(engine::GameObject& go, const SoundBaseInfo& st, float minDis, float maxDis,
                                int audioSourceIndex);
  // -1 stops every audio source of the object.
  static void StopSoundEffect3D(engine::GameObject& go, int audioSourceIndex);

  // --- background music ---
  static void PlayBackground(const SoundBaseInfo& st);
  static engine::Routine PlayBackgroundAsync(SoundBaseInfo st);
  static void StopBackgroundMusic();
  static void PauseBackgroundMusic();
  static void ResumeBackgroundMusic();
  static void FadePauseBackgroundMusic(float fadeTime);
  static void FadeResumeBackgroundMusic(float fadeTime);
  static void PlayBackgroundMusic();
  static void SetBackgroundMusicVolume(float volume);
  static void SetBackgroundFade(bool isUseVolume, float volume, float frequency);
  static void RemoveBackgroundFade();
  // The name of the music playing now ("" for none).
  static const std::string& CurrentBackgroundName() { return s_lastPlayingBgMusicName; }

  // --- loading ---
  // The localised folder ("Audio/English/") first, then "Audio/".
  static std::shared_ptr<engine::AudioClip> LoadAudioClip(const std::string& audioClipName);
  static std::shared_ptr<engine::AudioClip> TryLoadAudioClip(const std::string& audioClipName);
  static engine::Routine LoadAudioClip(std::string audioClipName,
                                       std::function<void(std::shared_ptr<engine::AudioClip>)> onLoaded);

  // --- mute switches ---
  static bool Mute();
  static void SetMute(bool value);
  static bool MuteSoundEffect();
  static void SetMuteSoundEffect(bool value);
  static bool MuteBackground();
  static void SetMuteBackground(bool value);

  // --- listener ---
  static void RemoveAudioListener();
  static void CreateAudioListener();

  // The ease of a fade curve id: 2 out-cubic, 3 in-cubic, 4 out-quint,
  // 5 in-quint, 6 in-out-quad, 7 in-out-quart, any other linear.
  static engine::Ease FadeEase(int curveId);
  // Back to the state of a fresh process (tests).
  static void ResetStatics();

 private:
  static QSSound2D* Live();
  // Variant choice, mutual exclusion, load and play (index -1: by PlayMode).
  static int PlaySoundEffect(const SoundBaseInfo& st, bool bOneShot, int index);
  // The variant for st: "" with the warning logged when there is none.
  static std::string ChooseVariant(const SoundBaseInfo& st, int index);
  // False (logged) when a key of st.MutexSoundID plays; stops st.MutexAndStopSoundID.
  static bool PassMutex(const SoundBaseInfo& st);
  int PlayNewEffect(std::shared_ptr<engine::AudioClip> clip, const SoundBaseInfo& st);
  void StopNow(int effectId);
  void CleanUp();
  engine::Routine CleanUpLoop();
  void StartBackground(const std::string& name, std::shared_ptr<engine::AudioClip> clip,
                       const SoundBaseInfo& st);
  static const std::string& LocalizationAudioPath();

  bool volumeSaved_ = false;  // currentVolume holds a volume to go back to

  static inline std::map<std::string, int> s_soundIds;
  static inline std::map<std::string, int> s_soundOrderIds;
  static inline std::optional<std::string> s_localization_audio_path;
  static inline std::string s_lastPlayingBgMusicName;
  static inline std::optional<SoundBaseInfo> s_lastPlayingBgInfo;
  static inline std::optional<bool> s_muteSoundEffect;
  static inline std::optional<bool> s_muteBackground;
};

void RegisterSoundComponents();
