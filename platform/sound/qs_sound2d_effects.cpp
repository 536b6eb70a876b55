// QSSound2D: effects (variant choice, mutual exclusion, the pooled sources
// and their clean-up) and 3D effects on other objects.
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "platform/sound/qs_sound2d.h"
#include "platform/sound/sound_text.h"

using engine::AudioClip;
using engine::AudioSource;

namespace {

// Real time rather than game time, so start times and the reuse check do not depend on the time
// scale.
float Now() { return static_cast<float>(engine::Time::realtimeSinceStartup()); }

// Free for a new effect: not sounding, not paused, and started long enough ago.
bool Reusable(const PlayingEffectInfo& e, float now) {
  // The source may have been destroyed elsewhere, or may already be on its way out; neither can
  // carry a new sound. The minimum play time protects a source that has only just been started:
  // one started at 10.00 s is refused at 10.05 s and is free at 10.2 s if it has fallen silent.
  AudioSource* src = e.Source.get();
  return src && !src->isDestroying() && !src->isPlaying() && !e.IsPause &&
         now - e.StartTime > QSSound2D::EFFECT_MIN_PLAY_TIME;
}

// Moves the volume from its present value to `to`. The tween holds a Ref, not a bare pointer, so a
// source destroyed in mid-fade turns the remaining steps into no-ops. Setting the source as the
// target is what lets DOTween::Kill(src) find the fade later.
void FadeVolume(AudioSource& src, float to, float duration, float delay, engine::Ease ease,
                std::function<void()> done = {}) {
  engine::Ref<AudioSource> ref = &src;
  engine::Tween t = engine::DOTween::To([ref] { return ref ? ref->volume : 0.0f; },
                                        [ref](float v) {
                                          if (ref) ref->volume = v;
                                        },
                                        to, duration)
                        .SetTarget(src)
                        .SetEase(ease);
  if (delay > 0) t.SetDelay(delay);
  if (done) t.OnComplete(std::move(done));
}

}  // namespace

// ------------------------------------------------------------------ choosing and playing

std::string QSSound2D::ChooseVariant(const SoundBaseInfo& st, int index) {
  // Split returns at least one part, so n is 1 or more and choice 0 is valid even for an empty
  // name.
  const std::vector<std::string> parts = sound_text::Split(st.Name, ':');
  const int n = static_cast<int>(parts.size());
  int choice = 0;
  if (n > 1) {
    // An explicit variant is not remembered, so it does not disturb the sequence kept for the key.
    // An index outside the list falls through to PlayMode.
    if (index >= 0 && index < n) {
      choice = index;
    } else if (st.PlayMode == "NoRepetitionRandom") {
      auto last = s_soundOrderIds.find(st.Key);
      if (last != s_soundOrderIds.end() && last->second >= 0 && last->second < n) {
        // Draws from one value fewer and steps over the last variant. With n = 3 and last = 1 the
        // draw is 0 or 1, and 1 becomes 2, so the result is 0 or 2 with equal chance.
        choice = engine::Random::Range(0, n - 1);
        if (choice >= last->second) ++choice;
      } else {
        choice = engine::Random::Range(0, n);
      }
      s_soundOrderIds[st.Key] = choice;
    } else if (st.PlayMode == "NormalRandom") {
      choice = engine::Random::Range(0, n);
    } else {
      auto last = s_soundOrderIds.find(st.Key);
      // The first play of a key starts at a random variant; later ones advance and wrap, so with n
      // = 3 variant 2 is followed by 0.
      choice = last != s_soundOrderIds.end() && last->second >= 0 ? (last->second + 1) % n
                                                                  : engine::Random::Range(0, n);
      s_soundOrderIds[st.Key] = choice;
    }
  }
  if (parts.empty() || parts[static_cast<size_t>(choice)].empty()) {
    engine::Debug::LogWarning(sound_text::kNoClipInDescription + st.Key);
    return "";
  }
  return parts[static_cast<size_t>(choice)];
}

bool QSSound2D::PassMutex(const SoundBaseInfo& st) {
  // All refusing keys are checked before anything is stopped, so a refused sound leaves the others
  // playing. A paused effect does not count as playing here.
  for (const std::string& key : sound_text::Keys(st.MutexSoundID)) {
    if (IsPlaySoundEffect(key)) {
      engine::Debug::Log(sound_text::kRefusedByMutex + st.Key);
      return false;
    }
  }
  for (const std::string& key : sound_text::Keys(st.MutexAndStopSoundID)) StopSoundEffect(key);
  return true;
}

int QSSound2D::PlaySoundEffect(const SoundBaseInfo& st, bool bOneShot, int index) {
  if (!Live()) return -1;
  // The variant is chosen before the mutex check, so a refused play still moves the key's sequence
  // on.
  const std::string name = ChooseVariant(st, index);
  if (name.empty() || !PassMutex(st)) return -1;
  std::shared_ptr<AudioClip> clip = LoadAudioClip(name);
  if (!clip) {
    engine::Debug::LogWarning(sound_text::Format2(sound_text::kClipNotFound, LocalizationAudioPath() + name,
                                                  audioClipPathPrefix + name));
    return -1;
  }
  if (bOneShot) {
    // A one-shot has no id, so nothing is stored for the key and the result is -1 even when it
    // sounds.
    PlayEffectOneShot(clip, st);
    return -1;
  }
  const int id = PlayEffect(clip, st);
  // Stored only for a real id, so a muted attempt leaves the key pointing at its previous effect.
  // When plays of one key overlap, the key reaches just the newest.
  if (id != -1) s_soundIds[st.Key] = id;
  return id;
}

int QSSound2D::PlaySoundEffect(const SoundBaseInfo& st) { return PlaySoundEffect(st, false, -1); }

int QSSound2D::PlaySoundEffect(const SoundBaseInfo& st, int index) {
  return PlaySoundEffect(st, false, index);
}

void QSSound2D::PlaySoundEffectOneShot(const SoundBaseInfo& st) { PlaySoundEffect(st, true, -1); }

engine::Routine QSSound2D::PlaySoundEffectAsync(SoundBaseInfo st, int index,
                                                std::function<void(int)> onPlayed) {
  // `st` is taken by value because the routine outlives the call that started it. The id stays -1
  // on each failing path, and onPlayed is told about those as well.
  int id = -1;
  const std::string name = Live() ? ChooseVariant(st, index) : "";
  if (!name.empty() && PassMutex(st)) {
    std::shared_ptr<AudioClip> clip;
    co_await LoadAudioClip(name, [&clip](std::shared_ptr<AudioClip> loaded) { clip = std::move(loaded); });
    if (!clip) {
      engine::Debug::LogWarning(sound_text::Format2(sound_text::kClipNotFound, LocalizationAudioPath() + name,
                                                    audioClipPathPrefix + name));
    } else {
      id = PlayEffect(clip, st);
      if (id != -1) s_soundIds[st.Key] = id;
    }
  }
  if (onPlayed) onPlayed(id);
}

int QSSound2D::PlayEffect(std::shared_ptr<AudioClip> audioClip, const SoundBaseInfo& st) {
  QSSound2D* s = Live();
  if (!s || !audioClip || MuteSoundEffect()) return -1;
  return s->PlayNewEffect(std::move(audioClip), st);
}

int QSSound2D::PlayEffect(const std::string& audioClipName, const SoundBaseInfo& st) {
  if (!Live()) return -1;
  std::shared_ptr<AudioClip> clip = LoadAudioClip(audioClipName);
  if (!clip) {
    engine::Debug::LogWarning("QSSound2D: not found audio clip " + audioClipName);
    return -1;
  }
  return PlayEffect(std::move(clip), st);
}

// Plays through the music source without making a record, so the stop and pause calls for effects
// cannot reach it.
void QSSound2D::PlayEffectOneShot(std::shared_ptr<AudioClip> audioClip, const SoundBaseInfo& st) {
  QSSound2D* s = Live();
  if (!s || !audioClip || MuteSoundEffect() || !s->m_bgAudioSource) return;
  s->m_bgAudioSource->PlayOneShot(std::move(audioClip), st.Volume);
}

void QSSound2D::PlayEffectOneShot(const std::string& audioClipName, const SoundBaseInfo& st) {
  if (!Live() || MuteSoundEffect()) return;
  std::shared_ptr<AudioClip> clip = LoadAudioClip(audioClipName);
  if (!clip) {
    engine::Debug::LogWarning("QSSound2D: not found audio clip " + audioClipName);
    return;
  }
  PlayEffectOneShot(std::move(clip), st);
}

// Takes over the first free source, in order of age by id, or adds a new one. The record is then
// filed under a fresh id, so an old id held by a caller no longer finds anything and cannot stop
// the new sound.
int QSSound2D::PlayNewEffect(std::shared_ptr<AudioClip> clip, const SoundBaseInfo& st) {
  const float now = Now();
  PlayingEffectInfo record;
  bool reused = false;
  for (auto it = m_allEffectDict.begin(); it != m_allEffectDict.end();) {
    if (!it->second.Source) {  // its source went with something else
      it = m_allEffectDict.erase(it);
      continue;
    }
    if (Reusable(it->second, now)) {
      record = std::move(it->second);
      m_allEffectDict.erase(it);
      reused = true;
      break;
    }
    ++it;
  }
  if (!reused) {
    // Decided once, when the source is created, and kept through later reuse. With two records
    // already tracked, a third source is marked as extra and CleanUp may destroy it once it is
    // free.
    record.IsInPool = static_cast<int>(m_allEffectDict.size()) < EFFECT_SOURCE_POOL_SIZE;
    AudioSource* created = gameObject().AddComponent<AudioSource>();
    created->playOnAwake = false;
    record.Source = created;
  }
  AudioSource& src = *record.Source;
  record.StartTime = now;
  record.KeyEffectId = ++m_lastEffectId;
  record.IsPause = false;
  record.SoundInfo = st;

  // A fade left from the previous use would go on writing the volume of the new sound.
  engine::DOTween::Kill(src);
  src.loop = st.IsLoop;
  if (src.clip && src.clip != clip) src.clip->UnloadAudioData();
  src.clip = std::move(clip);
  // Silence comes before the start so that a fade-in rises from 0. The fade gets the same delay as
  // the sound, so both begin together.
  src.volume = 0;
  src.PlayDelayed(st.Delay);
  if (st.FadeInTime > 0)
    FadeVolume(src, st.Volume, st.FadeInTime, st.Delay, FadeEase(st.FadeInCurveId));
  else
    src.volume = st.Volume;

  const int id = record.KeyEffectId;
  m_allEffectDict.emplace(id, std::move(record));
  return id;
}

// ------------------------------------------------------------------ stopping, asking, pausing

void QSSound2D::StopNow(int effectId) {
  // Kept sources stay in the map, stopped and without a clip, ready for reuse. Extra ones are
  // destroyed and their records erased, so references into the map may be invalid afterwards.
  auto it = m_allEffectDict.find(effectId);
  if (it == m_allEffectDict.end()) return;
  PlayingEffectInfo& e = it->second;
  e.IsPause = false;
  if (AudioSource* src = e.Source.get()) {
    engine::DOTween::Kill(*src);
    src->Stop();
    src->clip = nullptr;
    if (!e.IsInPool) engine::Destroy(src);
  }
  if (!e.IsInPool || !e.Source) m_allEffectDict.erase(it);
}

void QSSound2D::StopEffect(int effectId, bool IsImmediate) {
  QSSound2D* s = Live();
  if (!s || effectId < 0) return;
  auto it = s->m_allEffectDict.find(effectId);
  if (it == s->m_allEffectDict.end()) return;
  PlayingEffectInfo& e = it->second;
  e.IsPause = false;
  AudioSource* src = e.Source.get();
  if (IsImmediate || !src || e.SoundInfo.FadeOutTime <= 0) {
    s->StopNow(effectId);
    return;
  }
  engine::Ref<QSSound2D> owner = s;
  // The effect stays tracked under its id until the fade ends. The callback looks the id up again
  // instead of holding the record: if the source has been reused meanwhile, the id is gone and
  // StopNow does nothing.
  FadeVolume(*src, 0.0f, e.SoundInfo.FadeOutTime, 0, FadeEase(e.SoundInfo.FadeOutCurveId), [owner, effectId] {
    if (QSSound2D* o = owner.get()) o->StopNow(effectId);
  });
}

void QSSound2D::StopSoundEffect(const std::string& soundKey) {
  auto it = s_soundIds.find(soundKey);
  if (it != s_soundIds.end()) StopEffect(it->second, true);
}

void QSSound2D::StopSoundEffect(int soundId) { StopEffect(soundId, true); }

void QSSound2D::StopAllEffect(bool isImmediate) {
  QSSound2D* s = Live();
  if (!s) return;
  // The ids are copied first because StopNow can erase entries from the map being walked.
  std::vector<int> ids;
  for (const auto& [id, e] : s->m_allEffectDict) ids.push_back(id);
  for (int id : ids) StopEffect(id, isImmediate);
}

const PlayingEffectInfo* QSSound2D::FindEffect(int effectId) {
  QSSound2D* s = Live();
  if (!s) return nullptr;
  auto it = s->m_allEffectDict.find(effectId);
  return it == s->m_allEffectDict.end() ? nullptr : &it->second;
}

const PlayingEffectInfo* QSSound2D::GetAudioInfo(const std::string& soundKey) {
  auto it = s_soundIds.find(soundKey);
  return it == s_soundIds.end() ? nullptr : FindEffect(it->second);
}

bool QSSound2D::IsPlaying(int effectId) {
  const PlayingEffectInfo* e = FindEffect(effectId);
  return e && e->Source && e->Source->isPlaying();
}

bool QSSound2D::IsPlaySoundEffect(int soundId) { return IsPlaying(soundId); }

bool QSSound2D::IsPlaySoundEffect(const std::string& soundKey) {
  auto it = s_soundIds.find(soundKey);
  return it != s_soundIds.end() && IsPlaying(it->second);
}

void QSSound2D::PauseEffect(int effectId) {
  QSSound2D* s = Live();
  if (!s) return;
  auto it = s->m_allEffectDict.find(effectId);
  if (it == s->m_allEffectDict.end() || !it->second.Source) return;
  it->second.Source->Pause();
  // A paused source reports that it is not playing, so without this flag Reusable would hand it to
  // another effect.
  it->second.IsPause = true;
}

void QSSound2D::PauseEffect(const std::string& soundKey) {
  if (auto it = s_soundIds.find(soundKey); it != s_soundIds.end()) PauseEffect(it->second);
}

void QSSound2D::ResumeEffect(int effectId) {
  QSSound2D* s = Live();
  if (!s) return;
  auto it = s->m_allEffectDict.find(effectId);
  if (it == s->m_allEffectDict.end() || !it->second.Source) return;
  it->second.Source->UnPause();
  it->second.IsPause = false;
}

void QSSound2D::ResumeEffect(const std::string& soundKey) {
  if (auto it = s_soundIds.find(soundKey); it != s_soundIds.end()) ResumeEffect(it->second);
}

// ------------------------------------------------------------------ clean-up

void QSSound2D::CleanUp() {
  // Up to the pool size there is nothing to trim; records whose source has gone are then dropped
  // by PlayNewEffect.
  if (static_cast<int>(m_allEffectDict.size()) <= EFFECT_SOURCE_POOL_SIZE) return;
  const float now = Now();
  for (auto it = m_allEffectDict.begin(); it != m_allEffectDict.end();) {
    PlayingEffectInfo& e = it->second;
    if (!e.Source) {
      it = m_allEffectDict.erase(it);
    } else if (!e.IsInPool && Reusable(e, now)) {
      engine::Destroy(e.Source.get());
      it = m_allEffectDict.erase(it);
    } else {
      ++it;
    }
  }
}

engine::Routine QSSound2D::CleanUpLoop() {
  // Runs about once a second of real time, so an extra source can linger for roughly that long
  // after it becomes free.
  co_await engine::WaitForSecondsRealtime(1.0f);
  for (;;) {
    CleanUp();
    co_await engine::WaitForSecondsRealtime(1.0f);
  }
}

// ------------------------------------------------------------------ 3D effects

void QSSound2D::PlaySoundEffect3D(engine::GameObject& go, const SoundBaseInfo& st, float minDis, float maxDis,
                                  int audioSourceIndex) {
  // An index that names no existing source adds a new one to the object. These sources are not
  // entered in the effect map, so they have no effect id and are stopped through
  // StopSoundEffect3D.
  std::vector<AudioSource*> sources = go.GetComponents<AudioSource>();
  AudioSource* src = nullptr;
  if (audioSourceIndex >= 0 && audioSourceIndex < static_cast<int>(sources.size())) {
    src = sources[static_cast<size_t>(audioSourceIndex)];
  } else {
    src = go.AddComponent<AudioSource>();
    src->playOnAwake = false;
  }
  const std::vector<std::string> parts = sound_text::Split(st.Name, ':');
  // The variant is purely random here, whatever PlayMode says. Split yields at least one part, so
  // the range is not empty.
  const std::string& name =
      parts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(parts.size())))];
  std::shared_ptr<AudioClip> clip = name.empty() ? nullptr : LoadAudioClip(name);
  if (!clip) {
    engine::Debug::LogWarning("QSSound2D: not found audio clip " + name);
    return;
  }
  if (src->clip && src->clip != clip) src->clip->UnloadAudioData();
  src->clip = std::move(clip);
  src->loop = st.IsLoop;
  src->volume = st.Volume;
  src->spatialBlend = 1.0f;
  src->rolloffMode = engine::AudioRolloffMode::Linear;
  src->minDistance = minDis;
  src->maxDistance = maxDis;
  src->PlayDelayed(st.Delay);
}

void QSSound2D::StopSoundEffect3D(engine::GameObject& go, int audioSourceIndex) {
  std::vector<AudioSource*> sources = go.GetComponents<AudioSource>();
  // Indexes other than -1 that name no source are ignored.
  if (audioSourceIndex == -1) {
    for (AudioSource* s : sources) s->Stop();
  } else if (audioSourceIndex >= 0 && audioSourceIndex < static_cast<int>(sources.size())) {
    sources[static_cast<size_t>(audioSourceIndex)]->Stop();
  }
}
