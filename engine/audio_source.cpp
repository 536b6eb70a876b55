/*
 * Works out playback from the clock, not from the device. A start time and the clip position at
 * that time give the current position on demand, and Settle() folds elapsed time into them, so
 * starting, pausing or seeking works from current values. One-shots count down their own remaining
 * seconds beside the clip. An installed backend is told of changes.
 */
#include "engine/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio_clip.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/run_state.h"
#include "engine/serialize.h"

namespace engine {

namespace {
// Checked only for null, so whoever destroys the backend must set this to nullptr first.
AudioBackend* g_backend = nullptr;
constexpr double kEpsilon = 1e-9;
}  // namespace

AudioBackend* Audio::backend() { return g_backend; }
void Audio::SetBackend(AudioBackend* backend) { g_backend = backend; }

float AudioListener::volume = 1.0f;

double AudioSource::Now() { return Engine::Current().time().unscaledTime; }

double AudioSource::ClipLength() const { return clip ? clip->length() : 0.0; }

// With basePos_ 1, startAt_ 10 and pitch 1.5, clock time 12 gives 1 + 2 × 1.5 = 4. A negative
// pitch also moves forwards.
double AudioSource::PositionAt(double now, bool& ended) const {
  ended = false;
  if (!playing_) return seekPos_;
  if (paused_ || now < startAt_ - kEpsilon) return basePos_;
  double length = ClipLength();
  double pos = basePos_ + std::max(0.0, now - startAt_) * std::fabs(pitch);
  // Comes before the loop case because fmod by zero gives NaN.
  if (length <= 0) {
    ended = true;
    return 0;
  }
  if (loop) return std::fmod(pos, length);
  if (pos >= length - kEpsilon) {
    ended = true;
    return 0;
  }
  return pos;
}

// The one-shots count down together from oneShotsSince_, so the longest decides: 2.0 s and 0.5 s
// left give 1.0 s after one second at pitch 1.
double AudioSource::OneShotsLeftAt(double now) const {
  double passed = paused_ ? 0.0 : std::max(0.0, now - oneShotsSince_) * std::fabs(pitch);
  double left = 0;
  for (const OneShot& s : oneShots_) left = std::max(left, s.remaining - passed);
  return left;
}

void AudioSource::Settle() {
  double now = Now();
  bool ended = false;
  double pos = PositionAt(now, ended);
  if (playing_ && ended) {
    playing_ = false;
    seekPos_ = 0;
  } else if (playing_ && !paused_ && now >= startAt_ - kEpsilon) {
    // Time folded in here keeps the pitch it was played at; a later change affects only what
    // follows. A pending delay skips this, so its start time stands.
    basePos_ = pos;
    startAt_ = now;
  }
  if (!paused_) {
    double passed = std::max(0.0, now - oneShotsSince_) * std::fabs(pitch);
    for (OneShot& s : oneShots_) s.remaining -= passed;
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [](const OneShot& s) { return s.remaining <= kEpsilon; }),
                    oneShots_.end());
  }
  // Moves on even while paused, so paused time is never charged to the one-shots.
  oneShotsSince_ = now;
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(float delay) {
  if (paused_) {
    UnPause();
    return;
  }
  if (!clip) return;
  Settle();
  double now = Now();
  playing_ = true;
  // The clip may have become shorter since SetTime. seekPos_ is 0 during play, so playing a
  // sounding clip again restarts it.
  basePos_ = std::clamp(seekPos_, 0.0, ClipLength());
  seekPos_ = 0;
  startAt_ = now + std::max(0.0f, delay);
  if (g_backend) g_backend->OnPlay(*this, std::max(0.0f, delay));
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) {
    Debug::LogWarning("AudioSource.PlayOneShot was called without an audio clip on '" + gameObject().name() +
                      "'");
    return;
  }
  Settle();
  double length = oneShot->length();
  if (g_backend) g_backend->OnPlayOneShot(*this, oneShot, volumeScale);
  if (length > 0) oneShots_.push_back({std::move(oneShot), volumeScale, length});
}

void AudioSource::Pause() {
  Settle();
  if (paused_ || (!playing_ && oneShots_.empty())) return;
  double now = Now();
  // Zero once the clip has started, since Settle moved startAt_ up to now; a 2 s delay paused
  // after 0.5 s keeps 1.5 s.
  pauseDelay_ = std::max(0.0, startAt_ - now);
  paused_ = true;
  if (g_backend) g_backend->OnPause(*this, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  double now = Now();
  paused_ = false;
  startAt_ = now + pauseDelay_;
  oneShotsSince_ = now;
  if (g_backend) g_backend->OnPause(*this, false);
}

void AudioSource::Stop() {
  bool wasSounding = playing_ || !oneShots_.empty();
  playing_ = paused_ = false;
  seekPos_ = basePos_ = 0;
  oneShots_.clear();
  if (wasSounding && g_backend) g_backend->OnStop(*this);
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  double now = Now();
  bool ended = false;
  PositionAt(now, ended);
  return (playing_ && !ended) || OneShotsLeftAt(now) > kEpsilon;
}

float AudioSource::time() const {
  bool ended = false;
  return static_cast<float>(PositionAt(Now(), ended));
}

void AudioSource::SetTime(float seconds) {
  double t = std::clamp(static_cast<double>(seconds), 0.0, ClipLength());
  if (!playing_) {
    seekPos_ = t;
    return;
  }
  Settle();
  // Settle may just have found the clip's end; the time is then kept for the next Play.
  if (!playing_) {
    seekPos_ = t;
    return;
  }
  basePos_ = t;
  if (g_backend) g_backend->OnSeek(*this);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  Settle();
  if (g_backend && isPlaying()) g_backend->OnUpdate(*this);
}

void AudioSource::Serialize(Archive& ar) {
  // The clip is stored as its content path ("Audio/click").
  std::string clipPath = ar.writing() && clip ? Resources::PathOf(clip.get()) : "";
  ar("clip", clipPath);
  // Without the key the current clip stays, while an empty path clears it.
  if (ar.reading() && ar.has("clip")) {
    clip = clipPath.empty() ? nullptr : Resources::Load<AudioClip>(clipPath);
    if (!clip && !clipPath.empty()) Debug::LogWarning(ar.where() + ": no audio clip at '" + clipPath + "'");
  }
  ar("loop", loop);
  ar("volume", volume);
  ar("pitch", pitch);
  ar("mute", mute);
  ar("playOnAwake", playOnAwake);
  ar("spatialBlend", spatialBlend);
  ar("rolloffMode", rolloffMode);
  ar("minDistance", minDistance);
  ar("maxDistance", maxDistance);
  ar("priority", priority);
}

void AudioLowPassFilter::Serialize(Archive& ar) {
  ar("cutoffFrequency", cutoffFrequency);
  ar("lowpassResonanceQ", lowpassResonanceQ);
}

}  // namespace engine

// The master volume is static and outlives every listener, so it needs its own reset.
TN_RUN_STATE("engine::AudioListener", [] { engine::AudioListener::volume = 1.0f; });
