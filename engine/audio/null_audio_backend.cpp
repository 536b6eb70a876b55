/*
 * Simulates playback arithmetically, with no per-frame work of its own. Each voice stores a clip
 * position and the clock time it was taken, and Advance moves both to the current time using the
 * source's pitch, loop flag and clip. The handlers for play, pause, one-shot and seek call Advance
 * before they change the voice, so time already passed is charged under the old state. Report does
 * the same before it reads the voice.
 */
#include "engine/audio/null_audio_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio_clip.h"
#include "engine/engine.h"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-9;

// Packs both halves of the id, so two objects that share an index but differ in generation get
// separate voices.
uint64_t Key(const Object& o) { return (uint64_t{o.id().index} << 32) | o.id().generation; }
double Now() { return Engine::Current().time().unscaledTime; }
double LengthOf(const AudioSource& s) { return s.clip ? s.clip->length() : 0.0; }
}  // namespace

NullAudioBackend::Voice& NullAudioBackend::VoiceOf(AudioSource& source) {
  auto it = voices_.find(Key(source));
  if (it != voices_.end()) return it->second;
  DropGone();  // a good moment to forget sources that are gone
  Voice& v = voices_[Key(source)];
  v.source = Ref<AudioSource>(source);
  v.shotsAt = Now();
  return v;
}

NullAudioBackend::Voice* NullAudioBackend::Find(const AudioSource& source) {
  auto it = voices_.find(Key(source));
  return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioBackend::DropGone() {
  std::erase_if(voices_, [](const auto& entry) { return !entry.second.source.alive(); });
}

void NullAudioBackend::Advance(Voice& v, const AudioSource& source, double now) {
  // Moving shotsAt along while paused keeps the paused time from being taken off the one-shots
  // later.
  if (v.paused) {
    v.shotsAt = now;
    return;
  }
  double speed = std::fabs(source.pitch);
  if (v.playing && now > v.startAt) {
    double from = std::max(v.posAt, v.startAt);
    double length = LengthOf(source);
    // With startAt 10, pitch 2 and now 10.5, pos grows by 1.0; in a looping clip of 0.8 seconds it
    // wraps to 0.2. Without loop the clip ends.
    v.pos += std::max(0.0, now - from) * speed;
    v.posAt = now;
    if (length > 0 && source.loop) {
      v.pos = std::fmod(v.pos, length);
    } else if (v.pos >= length - kEpsilon) {
      v.playing = false;
      v.pos = 0;
    }
  }
  double passed = std::max(0.0, now - v.shotsAt) * speed;
  for (double& left : v.shots) left -= passed;
  std::erase_if(v.shots, [](double left) { return left <= kEpsilon; });
  v.shotsAt = now;
}

void NullAudioBackend::OnPlay(AudioSource& source, double delaySeconds) {
  Voice& v = VoiceOf(source);
  double now = Now();
  Advance(v, source, now);
  v.playing = true;
  v.paused = false;
  v.startAt = now + std::max(0.0, delaySeconds);
  v.posAt = v.startAt;
  v.pos = source.time();
}

void NullAudioBackend::OnStop(AudioSource& source) {
  Voice& v = VoiceOf(source);
  v.playing = v.paused = false;
  v.pos = 0;
  v.shots.clear();
  v.shotsAt = Now();
}

void NullAudioBackend::OnPause(AudioSource& source, bool paused) {
  Voice& v = VoiceOf(source);
  double now = Now();
  Advance(v, source, now);
  if (paused == v.paused) return;
  if (paused) {
    // A start due at 12 and paused at 10 leaves 2 seconds; resumed at 20 it moves to 22. A clip
    // already running leaves 0 and continues at once.
    v.delayLeft = std::max(0.0, v.startAt - now);
  } else {
    v.startAt = now + v.delayLeft;
    v.posAt = v.startAt;
    v.shotsAt = now;
  }
  v.paused = paused;
}

void NullAudioBackend::OnPlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float) {
  Voice& v = VoiceOf(source);
  Advance(v, source, Now());
  if (clip && clip->length() > 0) v.shots.push_back(clip->length());
}

void NullAudioBackend::OnUpdate(AudioSource& source) { Advance(VoiceOf(source), source, Now()); }

void NullAudioBackend::OnSeek(AudioSource& source) {
  Voice& v = VoiceOf(source);
  double now = Now();
  Advance(v, source, now);
  if (!v.playing) return;
  v.pos = source.time();
  // Before the start, posAt must stay at startAt, or the delay would count as playing time.
  if (now > v.startAt) v.posAt = now;
}

AudioVoiceReport NullAudioBackend::Report(const AudioSource& source) {
  AudioVoiceReport r;
  // Find rather than VoiceOf, so asking about a source never creates a voice.
  Voice* v = Find(source);
  if (!v) return r;
  Advance(*v, source, Now());
  r.playing = v->playing && !v->paused;
  r.paused = v->paused;
  r.time = v->playing ? v->pos : 0;
  r.oneShots = static_cast<int>(v->shots.size());
  return r;
}

}  // namespace engine
