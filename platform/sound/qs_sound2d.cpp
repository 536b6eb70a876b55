// QSSound2D: lifetime, mute switches, loading and background music.
#include "platform/sound/qs_sound2d.h"

#include "content/resources_manager.h"
#include "content/setting_asset.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/run_state.h"
#include "engine/tween.h"
#include "platform/sound/sound_keys.h"
#include "platform/sound/sound_text.h"

using engine::AudioClip;
using engine::AudioSource;

namespace {

constexpr const char* kMuteKey = kSound2DMute.key;
constexpr const char* kMuteEffectKey = kSound2DMuteSoundEffect.key;
constexpr const char* kMuteBackgroundKey = kSound2DMuteBackground.key;

// Without a current engine the flag reads as off and the preferences are not touched. Only a
// stored 1 counts as on.
bool StoredFlag(const char* key) {
  return engine::Engine::CurrentOrNull() && engine::PlayerPrefs::GetInt(key, 0) == 1;
}

void StoreFlag(const char* key, bool value) {
  // With no engine the value is not stored. Otherwise it is saved at once, not left for a later
  // save.
  if (!engine::Engine::CurrentOrNull()) return;
  engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
  engine::PlayerPrefs::Save();
}

}  // namespace

// ------------------------------------------------------------------ lifetime

QSSound2D* QSSound2D::Live() {
  // A player that is being destroyed counts as absent. The static calls then do nothing, and a new
  // player can take over in Awake before the old one has gone.
  QSSound2D* s = Instance.get();
  return s && !s->isDestroying() ? s : nullptr;
}

void QSSound2D::Awake() {
  if (Live()) return;  // a second player stays silent
  // Has to come before CreateAudioListener, which finds its player through Live().
  Instance = this;
  // A player that takes over (a new run, or a test's new engine) reads the
  // switches from the store again and has no effects or music yet.
  s_muteSoundEffect.reset();
  s_muteBackground.reset();
  s_soundIds.clear();
  s_lastPlayingBgMusicName.clear();
  s_lastPlayingBgInfo.reset();
  // Asked for only when the object is a root. With a parent, its lifetime follows that parent.
  if (!transform().parent()) engine::DontDestroyOnLoad(gameObject());
  CreateAudioListener();
  // The listener volume is shared state that may still hold the value of an earlier player, so it
  // is set again from the stored switch.
  engine::AudioListener::volume = Mute() ? 0.0f : 1.0f;
  // The music gets an object of its own, so that a low-pass filter on it
  // leaves the effects alone.
  engine::GameObject& music = engine::GameObject::Create("BackgroundMusic", &transform());
  AudioSource* bg = music.AddComponent<AudioSource>();
  bg->playOnAwake = false;
  bg->loop = true;
  bg->mute = MuteBackground();
  m_bgAudioSource = bg;
}

void QSSound2D::Start() {
  // A second player that stayed silent in Awake must not run a clean-up loop of its own.
  if (Instance.get() == this) StartCoroutine(CleanUpLoop());
}

void QSSound2D::OnDestroy() {
  // Only the registered player clears the slot. Otherwise a silent second player, or an old one
  // destroyed after a takeover, would unregister the one in use.
  if (Instance.get() == this) Instance.reset();
}

void QSSound2D::RemoveAudioListener() {
  QSSound2D* s = Live();
  if (!s || !s->m_listener) return;
  engine::Destroy(s->m_listener.get());
  // Forgetting the listener right away lets CreateAudioListener add a new one without waiting for
  // the old component to disappear.
  s->m_listener.reset();
}

void QSSound2D::CreateAudioListener() {
  QSSound2D* s = Live();
  // Does nothing while a listener is known, so repeated calls do not add a second one.
  if (!s || s->m_listener) return;
  s->m_listener = s->gameObject().AddComponent<engine::AudioListener>();
}

// Maps the curve number of a sound to an easing. Numbers without a case, such as 0 and 1, give a
// linear fade.
engine::Ease QSSound2D::FadeEase(int curveId) {
  switch (curveId) {
    case 2:
      return engine::Ease::OutCubic;
    case 3:
      return engine::Ease::InCubic;
    case 4:
      return engine::Ease::OutQuint;
    case 5:
      return engine::Ease::InQuint;
    case 6:
      return engine::Ease::InOutQuad;
    case 7:
      return engine::Ease::InOutQuart;
    default:
      return engine::Ease::Linear;
  }
}

// Goes further than the takeover in Awake: the mute listeners, the order ids, the load source and
// the cached language path are reset as well.
void QSSound2D::ResetStatics() {
  isLoadFromResources = false;
  OnMuteCallback.RemoveAllListeners();
  Instance.reset();
  s_soundIds.clear();
  s_soundOrderIds.clear();
  s_localization_audio_path.reset();
  s_lastPlayingBgMusicName.clear();
  s_lastPlayingBgInfo.reset();
  s_muteSoundEffect.reset();
  s_muteBackground.reset();
}

// ------------------------------------------------------------------ mute switches

bool QSSound2D::Mute() { return StoredFlag(kMuteKey); }

// This switch has no cached copy, so Mute() goes to the store each time. The callbacks run last
// and already find the new volume in place.
void QSSound2D::SetMute(bool value) {
  StoreFlag(kMuteKey, value);
  engine::AudioListener::volume = value ? 0.0f : 1.0f;
  OnMuteCallback.Invoke(value);
}

bool QSSound2D::MuteSoundEffect() {
  // Read from the store on first use and answered from memory until Awake or ResetStatics clears
  // it.
  if (!s_muteSoundEffect) s_muteSoundEffect = StoredFlag(kMuteEffectKey);
  return *s_muteSoundEffect;
}

void QSSound2D::SetMuteSoundEffect(bool value) {
  // The cached value is set first, so the switch works within the run even when there is no engine
  // to store it.
  s_muteSoundEffect = value;
  StoreFlag(kMuteEffectKey, value);
}

bool QSSound2D::MuteBackground() {
  if (!s_muteBackground) s_muteBackground = StoredFlag(kMuteBackgroundKey);
  return *s_muteBackground;
}

void QSSound2D::SetMuteBackground(bool value) {
  s_muteBackground = value;
  StoreFlag(kMuteBackgroundKey, value);
  // The source is muted, not stopped: the music runs on silently and is heard from its current
  // position once unmuted.
  if (QSSound2D* s = Live(); s && s->m_bgAudioSource) s->m_bgAudioSource->mute = value;
}

// ------------------------------------------------------------------ loading

const std::string& QSSound2D::LocalizationAudioPath() {
  // Built once and then kept until ResetStatics, so a later change of the language setting does
  // not alter it.
  if (!s_localization_audio_path) {
    std::shared_ptr<SettingAsset> settings = SettingReader::Record();
    const SystemLanguage language = settings ? settings->Language : SystemLanguage::English;
    s_localization_audio_path = audioClipPathPrefix + SystemLanguageName(language) + "/";
  }
  return *s_localization_audio_path;
}

std::shared_ptr<AudioClip> QSSound2D::LoadAudioClip(const std::string& audioClipName) {
  auto load = [](const std::string& path) {
    return isLoadFromResources ? engine::Resources::Load<AudioClip>(path)
                               : ResourcesManager::Load<AudioClip>(path, true);
  };
  // The localised clip has priority and the file directly under the prefix is the fallback.
  // TryLoadAudioClip below searches in the same order.
  if (auto clip = load(LocalizationAudioPath() + audioClipName)) return clip;
  return load(audioClipPathPrefix + audioClipName);
}

std::shared_ptr<AudioClip> QSSound2D::TryLoadAudioClip(const std::string& audioClipName) {
  if (auto clip = ResourcesManager::TryLoad<AudioClip>(LocalizationAudioPath() + audioClipName)) return clip;
  return ResourcesManager::TryLoad<AudioClip>(audioClipPathPrefix + audioClipName);
}

// The parameters are taken by value because the coroutine can outlive the caller's arguments while
// it waits.
engine::Routine QSSound2D::LoadAudioClip(std::string audioClipName,
                                         std::function<void(std::shared_ptr<AudioClip>)> onLoaded) {
  std::shared_ptr<AudioClip> clip = LoadAudioClip(audioClipName);
  // Finding the clip does not mean its audio data is in memory, so loading is started here and
  // awaited frame by frame.
  if (clip && clip->loadState() != engine::AudioDataLoadState::Loaded) {
    clip->LoadAudioData();
    engine::Debug::Log(std::string("Try Loading Data: ") + engine::ToString(clip->loadState()) +
                       "  name: " + audioClipName);
  }
  while (clip && clip->loadState() == engine::AudioDataLoadState::Loading) co_await engine::NextFrame{};
  // Also called with a null clip when none was found. The wait ends on any state other than
  // Loading, so a clip whose data failed to load is handed over too.
  if (onLoaded) onLoaded(clip);
}

// ------------------------------------------------------------------ background music

void QSSound2D::StartBackground(const std::string& name, std::shared_ptr<AudioClip> clip,
                                const SoundBaseInfo& st) {
  AudioSource* bg = m_bgAudioSource.get();
  if (!bg) return;
  // Recorded for later calls: the name stops PlayBackground from restarting the same track, and
  // the info supplies the times and curves of later fades.
  s_lastPlayingBgMusicName = name;
  s_lastPlayingBgInfo = st;
  engine::DOTween::Kill(*bg);  // a fade-out still running must not stop the new music
  // Frees the data of the track being replaced. When the same clip starts again its data is kept,
  // since it is needed at once.
  if (bg->clip && bg->clip != clip) bg->clip->UnloadAudioData();
  bg->clip = std::move(clip);
  bg->PlayDelayed(st.Delay);
  // Silence first, so that a track with a fade-in is not heard at full volume before the fade
  // begins.
  bg->volume = 0;
  // With Delay 1, FadeInTime 2 and Volume 0.8, the clip starts after one second and the volume
  // climbs from 0 to 0.8 between seconds one and three. The fade gets the same delay as the clip
  // to keep them together.
  if (st.FadeInTime > 0) {
    // The tween runs on after this method returns. The reference turns null when the source is
    // destroyed, and the lambdas test it before use.
    engine::Ref<AudioSource> ref = bg;
    engine::DOTween::To([ref] { return ref ? ref->volume : 0.0f; },
                        [ref](float v) {
                          if (ref) ref->volume = v;
                        },
                        st.Volume, st.FadeInTime)
        .SetTarget(*bg)
        .SetDelay(st.Delay)
        .SetEase(FadeEase(st.FadeInCurveId));
  } else {
    bg->volume = st.Volume;
  }
  if (MuteBackground()) bg->mute = true;
}

void QSSound2D::PlayBackground(const SoundBaseInfo& st) {
  QSSound2D* s = Live();
  if (!s) return;
  const std::vector<std::string> parts = sound_text::Split(st.Name, ':');
  const std::string name =
      parts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(parts.size())))];
  if (name.empty()) {
    engine::Debug::LogWarning(sound_text::kNoClipInDescription + st.Key);
    return;
  }
  // The track already playing goes on undisturbed, and the new volume and fades are ignored. With
  // several names, a random pick that hits the current track changes nothing.
  if (name == s_lastPlayingBgMusicName) return;
  std::shared_ptr<AudioClip> clip = LoadAudioClip(name);
  engine::Debug::Log("PlayBackgroundMusic " + audioClipPathPrefix + name);
  if (!clip) {
    engine::Debug::LogWarning("QSSound2D: not found audio clip " + name);
    return;
  }
  s->StartBackground(name, std::move(clip), st);
}

engine::Routine QSSound2D::PlayBackgroundAsync(SoundBaseInfo st) {
  const std::vector<std::string> parts = sound_text::Split(st.Name, ':');
  const std::string name =
      parts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(parts.size())))];
  if (name.empty()) {
    engine::Debug::LogWarning(sound_text::kNoClipInDescription + st.Key);
    co_return;
  }
  if (name == s_lastPlayingBgMusicName) co_return;
  std::shared_ptr<AudioClip> clip;
  // Capturing the local by reference works because this coroutine stays suspended, with its frame
  // alive, until the inner one has finished.
  co_await LoadAudioClip(name, [&clip](std::shared_ptr<AudioClip> loaded) { clip = std::move(loaded); });
  engine::Debug::Log("PlayBackgroundMusic " + audioClipPathPrefix + name);
  if (!clip) {
    engine::Debug::LogWarning("QSSound2D: not found audio clip " + name);
    co_return;
  }
  // The player is looked up only after the wait, as it may have been destroyed or replaced while
  // the clip was loading.
  if (QSSound2D* s = Live()) s->StartBackground(name, std::move(clip), st);
}

void QSSound2D::StopBackgroundMusic() {
  QSSound2D* s = Live();
  if (!s || !s_lastPlayingBgInfo) return;
  // Copied before the reset below, because the fade-out still needs its time and curve.
  const SoundBaseInfo info = *s_lastPlayingBgInfo;
  // Cleared at once, not at the end of the fade, so the same track can be requested again while it
  // is still fading out.
  s_lastPlayingBgMusicName.clear();
  s_lastPlayingBgInfo.reset();
  AudioSource* bg = s->m_bgAudioSource.get();
  if (!bg) return;
  // Ends a fade-in that is still running, which would otherwise write to the volume against the
  // fade-out.
  engine::DOTween::Kill(*bg);
  if (info.FadeOutTime <= 0) {
    bg->volume = 0;
    bg->Stop();
    return;
  }
  engine::Ref<AudioSource> ref = bg;
  engine::DOTween::To([ref] { return ref ? ref->volume : 0.0f; },
                      [ref](float v) {
                        if (ref) ref->volume = v;
                      },
                      0.0f, info.FadeOutTime)
      .SetTarget(*bg)
      .SetEase(FadeEase(info.FadeOutCurveId))
      .OnComplete([ref] {
        // The source stops only when the fade is complete. StartBackground kills the tween first,
        // so this cannot stop a newer track.
        if (ref) ref->Stop();
      });
}

void QSSound2D::PauseBackgroundMusic() {
  // The remembered track name stays, so PlayBackground with the same name returns early. Continue
  // with one of the resume calls.
  if (QSSound2D* s = Live(); s && s->m_bgAudioSource) s->m_bgAudioSource->Pause();
}

void QSSound2D::ResumeBackgroundMusic() {
  if (QSSound2D* s = Live(); s && s->m_bgAudioSource) s->m_bgAudioSource->UnPause();
}

void QSSound2D::FadePauseBackgroundMusic(float fadeTime) {
  QSSound2D* s = Live();
  AudioSource* bg = s ? s->m_bgAudioSource.get() : nullptr;
  if (!bg) return;
  const SoundBaseInfo info = s_lastPlayingBgInfo.value_or(SoundBaseInfo{});
  // A time of 0 means the track's own fade-out time. With no track remembered, the defaults of
  // SoundBaseInfo apply.
  const float time = fadeTime == 0 ? info.FadeOutTime : fadeTime;
  const float old = bg->volume;
  engine::Ref<AudioSource> ref = bg;
  engine::DOTween::Kill(*bg);
  engine::DOTween::To([ref] { return ref ? ref->volume : 0.0f; },
                      [ref](float v) {
                        if (ref) ref->volume = v;
                      },
                      0.0f, time)
      .SetTarget(*bg)
      .SetEase(FadeEase(info.FadeOutCurveId))
      .OnComplete([ref, old] {
        if (!ref) return;
        ref->Pause();
        // The volume is put back once the source is paused, so nothing is heard, and
        // FadeResumeBackgroundMusic can read it as its target. Music at 0.6 fades to 0, pauses and
        // then holds 0.6 again.
        ref->volume = old;
      });
}

void QSSound2D::FadeResumeBackgroundMusic(float fadeTime) {
  QSSound2D* s = Live();
  AudioSource* bg = s ? s->m_bgAudioSource.get() : nullptr;
  if (!bg) return;
  const SoundBaseInfo info = s_lastPlayingBgInfo.value_or(SoundBaseInfo{});
  const float time = fadeTime == 0 ? info.FadeInTime : fadeTime;
  engine::DOTween::Kill(*bg);
  // Read before the volume is set to 0, since this is the level the fade returns to. Unpausing
  // comes after the zero, so the music does not jump in at full level.
  const float remembered = bg->volume;
  bg->volume = 0;
  bg->UnPause();
  engine::Ref<AudioSource> ref = bg;
  engine::DOTween::To([ref] { return ref ? ref->volume : 0.0f; },
                      [ref](float v) {
                        if (ref) ref->volume = v;
                      },
                      remembered, time)
      .SetTarget(*bg)
      .SetEase(FadeEase(info.FadeInCurveId))
      .OnComplete([ref] {
        if (ref) ref->UnPause();
      });
}

void QSSound2D::PlayBackgroundMusic() {
  if (QSSound2D* s = Live(); s && s->m_bgAudioSource) s->m_bgAudioSource->Play();
}

void QSSound2D::SetBackgroundMusicVolume(float volume) {
  if (QSSound2D* s = Live(); s && s->m_bgAudioSource) s->m_bgAudioSource->volume = volume;
}

void QSSound2D::SetBackgroundFade(bool isUseVolume, float volume, float /*frequency*/) {
  QSSound2D* s = Live();
  AudioSource* bg = s ? s->m_bgAudioSource.get() : nullptr;
  if (!bg) {
    engine::Debug::LogWarning("SetBackgroundFade instance is null");
    return;
  }
  if (isUseVolume) {
    // The present level is saved for RemoveBackgroundFade, and volumeSaved_ records that there is
    // one to restore.
    s->currentVolume = bg->volume;
    s->volumeSaved_ = true;
    bg->volume = volume;
    return;
  }
  // An existing filter is reused, so repeated calls do not stack filters on the music object.
  auto* filter = bg->gameObject().GetComponent<engine::AudioLowPassFilter>();
  if (!filter) filter = bg->gameObject().AddComponent<engine::AudioLowPassFilter>();
  engine::Ref<engine::AudioLowPassFilter> ref = filter;
  // Lowers the cutoff to 800 within 0.4 seconds. The tween is tied to the filter and not to the
  // source, so killing the music's volume fades leaves it running.
  engine::DOTween::To([ref] { return ref ? ref->cutoffFrequency : 0.0f; },
                      [ref](float v) {
                        if (ref) ref->cutoffFrequency = v;
                      },
                      800.0f, 0.4f)
      .SetTarget(*filter);
}

void QSSound2D::RemoveBackgroundFade() {
  QSSound2D* s = Live();
  AudioSource* bg = s ? s->m_bgAudioSource.get() : nullptr;
  if (!bg) {
    engine::Debug::LogWarning("RemoveBackgroundFade instance is null");
    return;
  }
  // Only a volume fade saved a volume to go back to; after a filter fade the
  // music keeps its volume.
  if (s->volumeSaved_) {
    bg->volume = s->currentVolume;
    s->volumeSaved_ = false;
  }
  // Any filter is removed whichever kind of fade was used. A cutoff tween still running is
  // harmless, because its lambdas check the reference first.
  if (auto* filter = bg->gameObject().GetComponent<engine::AudioLowPassFilter>()) engine::Destroy(filter);
}

TN_RUN_STATE("QSSound2D", [] { QSSound2D::ResetStatics(); });
