/*
 * Maps each AudioSource to a voice holding one AL source, and one-shots to a shared pool whose
 * entries remember their owner's key. Nearly every entry point calls Pump first, which applies
 * current settings, renders a loopback device up to the clock and then starts delayed voices that
 * are due; only after that is new state changed, so elapsed time is heard with the old state. Clip
 * buffers are cached by object key and freed only when the clip has expired and no AL source still
 * holds them. AL name 0 stands for "none" throughout.
 */
#include "engine/audio/openal_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/openal_device.h"
#include "engine/audio_clip.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace engine {

namespace {
uint64_t Key(const Object& o) { return (uint64_t{o.id().index} << 32) | o.id().generation; }
// Falls back to 0 when no engine exists, so these calls still work outside an engine's lifetime.
double Now() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->time().unscaledTime : 0.0;
}
// AL has no negative pitch, so -1.5 plays forwards at 1.5. A pitch of 0 becomes 0.001: the clip
// crawls instead of stopping.
float AlPitch(const AudioSource& s) { return std::max(std::fabs(s.pitch), 1e-3f); }
// Name 0 reports AL_INITIAL without a query, so callers can treat a voice that got no AL source as
// one that is silent.
ALint StateOf(unsigned al) {
  ALint state = AL_INITIAL;
  if (al) alGetSourcei(al, AL_SOURCE_STATE, &state);
  return state;
}
// Paused counts as sounding, which keeps a paused one-shot from being taken as a free pool entry.
bool Sounding(unsigned al) {
  ALint s = StateOf(al);
  return s == AL_PLAYING || s == AL_PAUSED;
}
unsigned NewSource() {
  // Clears any earlier error, so the check below reflects only alGenSources.
  alGetError();
  ALuint al = 0;
  alGenSources(1, &al);
  if (alGetError() != AL_NO_ERROR) return 0;
  alSourcei(al, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(al, AL_POSITION, 0, 0, 0);
  return al;
}
void DeleteSource(unsigned al) {
  if (!al) return;
  ALuint name = al;
  // Stopping and detaching the buffer first matters because AL refuses to delete a buffer that a
  // source still holds.
  alSourceStop(name);
  alSourcei(name, AL_BUFFER, 0);
  alDeleteSources(1, &name);
}
}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDefault() {
  std::string error;
  auto device = openal::Open(false, 0, error);
  if (!device) {
    Debug::LogWarning("Audio: " + error + "; the game runs without sound");
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(device)));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int frequency) {
  std::string error;
  auto device = openal::Open(true, frequency, error);
  if (!device) {
    Debug::LogWarning("Audio: " + error);
    return nullptr;
  }
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(device)));
}

// device_ is declared before deviceName_ and so is initialised first; the name must be read
// through the member, as the parameter has been moved from.
OpenAlBackend::OpenAlBackend(std::unique_ptr<openal::Device> device)
    : device_(std::move(device)), deviceName_(device_->name) {}

OpenAlBackend::~OpenAlBackend() {
  // Only uninstalls itself: if another back end has already taken its place, that one stays.
  if (Audio::backend() == this) Audio::SetBackend(nullptr);
  device_->MakeCurrent();
  // Sources go before buffers, since attached buffers cannot be deleted. The device itself closes
  // after this body, when device_ is destroyed.
  for (auto& [key, v] : voices_) {
    DeleteSource(v.al);
    if (v.filter) device_->deleteFilters(1, &v.filter);
  }
  for (Shot& s : shots_) DeleteSource(s.al);
  for (auto& [key, b] : buffers_)
    if (b.al) alDeleteBuffers(1, &b.al);
}

bool OpenAlBackend::hasEfx() const { return device_->efx(); }

float OpenAlBackend::LowPassGainHf(float cutoffHz) {
  // Written as a negation so that NaN also returns 0. For valid input, 5000 Hz gives about 0.707
  // and 1250 Hz gives 1 / sqrt(17), about 0.243.
  if (!(cutoffHz > 0)) return 0;
  float ratio = 5000.0f / cutoffHz;
  return std::clamp(1.0f / std::sqrt(1.0f + ratio * ratio), 0.0f, 1.0f);
}

float OpenAlBackend::TakeOutputLevel() {
  // Renders up to the present first, so the level covers the whole span since the last call. A sum
  // of squares of 50 over 200 samples gives 0.5.
  Pump();
  double level = device_->rendered > 0 ? std::sqrt(device_->sumSquares / device_->rendered) : 0.0;
  device_->sumSquares = 0;
  device_->rendered = 0;
  return static_cast<float>(level);
}

void OpenAlBackend::Pump() {
  device_->MakeCurrent();
  // Settings changed since the last call count from then on, as the source's
  // own clock does: apply them before rendering the time in between.
  if (listenerGain_ != AudioListener::volume) {
    listenerGain_ = AudioListener::volume;
    alListenerf(AL_GAIN, std::max(0.0f, listenerGain_));
  }
  for (auto& [key, v] : voices_)
    if (AudioSource* s = v.source.get()) Apply(v, *s);
  double now = Now();
  // Rendering comes before the delayed starts, so a voice that becomes due now is not heard in the
  // span that has just passed.
  device_->RenderUpTo(now);
  for (auto& [key, v] : voices_)
    if (v.pending)
      if (AudioSource* s = v.source.get()) StartDue(v, *s, now);
}

void OpenAlBackend::StartDue(Voice& v, const AudioSource& source, double now) {
  if (!v.pending || v.paused || now < v.startAt) return;
  // Cleared before the end check, so a clip whose whole length was missed is dropped and not tried
  // again. With startAt 2.0, now 2.25, pitch 2 and startPos 1.0, playback begins at 1.5 seconds.
  v.pending = false;
  // Started at a frame boundary: move on by how late it is.
  double pos = v.startPos + (now - v.startAt) * AlPitch(source);
  double length = source.clip ? source.clip->length() : 0.0;
  if (source.loop && length > 0)
    pos = std::fmod(pos, length);
  else if (pos >= length)
    return;  // it would be over already
  alSourcef(v.al, AL_SEC_OFFSET, static_cast<float>(pos));
  alSourcePlay(v.al);
}

OpenAlBackend::Voice* OpenAlBackend::Find(const AudioSource& source) {
  auto it = voices_.find(Key(source));
  return it == voices_.end() ? nullptr : &it->second;
}

OpenAlBackend::Voice& OpenAlBackend::VoiceOf(AudioSource& source) {
  if (Voice* v = Find(source)) return *v;
  // Returns the AL sources of vanished objects before asking for a new one, which may be needed
  // when the device is near its limit.
  DropGone();
  Voice& v = voices_[Key(source)];
  v.source = Ref<AudioSource>(source);
  v.al = NewSource();
  // The voice stays in the map with al 0, so this is logged once per voice and OnPlay then returns
  // early.
  if (!v.al) Debug::LogWarning("Audio: no OpenAL source left for '" + source.gameObject().name() + "'");
  return v;
}

void OpenAlBackend::DropGone() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.source.alive()) {
      ++it;
      continue;
    }
    // The one-shots of a gone source are silenced, but their AL sources stay in the pool for
    // reuse.
    StopShots(it->first);
    DeleteSource(it->second.al);
    if (it->second.filter) device_->deleteFilters(1, &it->second.filter);
    it = voices_.erase(it);
  }
}

// Returns the AL buffer for a clip, uploading it on first use, or 0 when there is nothing to play.
unsigned OpenAlBackend::BufferFor(const std::shared_ptr<AudioClip>& clip) {
  if (!clip || clip->samples() <= 0) return 0;
  uint64_t key = Key(*clip);
  // A failed upload is cached as 0 too, so it is neither retried nor logged again while its entry
  // lasts.
  if (auto it = buffers_.find(key); it != buffers_.end()) return it->second.al;

  // Forget clips that are gone, unless a source still holds their buffer.
  std::vector<ALint> inUse;
  for (auto& [k, v] : voices_) {
    ALint b = 0;
    if (v.al) alGetSourcei(v.al, AL_BUFFER, &b);
    inUse.push_back(b);
  }
  for (Shot& s : shots_) {
    ALint b = 0;
    alGetSourcei(s.al, AL_BUFFER, &b);
    inUse.push_back(b);
  }
  std::erase_if(buffers_, [&](auto& entry) {
    const Buffer& b = entry.second;
    // An expired clip's buffer must wait while it is attached, even to a stopped source, because
    // AL would reject the deletion.
    if (!b.clip.expired() || std::find(inUse.begin(), inUse.end(), static_cast<ALint>(b.al)) != inUse.end())
      return false;
    ALuint name = b.al;
    if (name) alDeleteBuffers(1, &name);
    return true;
  });

  Buffer& b = buffers_[key];
  // Held weakly, so the cache never keeps a clip alive.
  b.clip = clip;
  const std::vector<float>& data = clip->data();
  int channels = clip->channels();
  ALenum format = AL_FORMAT_MONO16;
  std::vector<int16_t> pcm;
  std::vector<uint8_t> silence;
  const void* bytes = nullptr;
  size_t size = 0;
  size_t frames = static_cast<size_t>(clip->samples());
  // The size check also protects the loops below from reading past the end of data.
  if (clip->loadState() != AudioDataLoadState::Loaded || data.size() < frames * channels) {
    Debug::LogWarning("Audio: the clip '" + clip->name() + "' cannot be decoded; it plays as silence");
    format = AL_FORMAT_MONO8;
    // In unsigned 8-bit audio 128 is the midpoint, hence silence. One byte per frame keeps the
    // clip's duration, so game code waiting for its end still works.
    silence.assign(frames, 128);
    bytes = silence.data();
    size = silence.size();
  } else {
    auto toPcm = [](float s) {
      // Clamping comes before scaling, so 1.3 becomes 32767 and does not overflow; 0.5 becomes
      // 16384.
      return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    };
    if (channels == 2) {
      format = AL_FORMAT_STEREO16;
      pcm.resize(frames * 2);
      for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = toPcm(data[i]);
    } else {  // mono, or more channels mixed down to mono
      pcm.resize(frames);
      for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += data[f * channels + c];
        // Averaging keeps the mix within range: four channels of 0.8, 0.4, 0 and 0 give 0.3.
        pcm[f] = toPcm(sum / channels);
      }
    }
    bytes = pcm.data();
    size = pcm.size() * sizeof(int16_t);
  }
  alGetError();
  alGenBuffers(1, &b.al);
  alBufferData(b.al, format, bytes, static_cast<ALsizei>(size), clip->frequency());
  if (alGetError() != AL_NO_ERROR) {
    Debug::LogWarning("Audio: the clip '" + clip->name() + "' could not be handed to the sound device");
    if (b.al) alDeleteBuffers(1, &b.al);
    b.al = 0;
  }
  return b.al;
}

void OpenAlBackend::ApplyFilter(Voice& v, AudioSource& source, unsigned al) {
  auto* filter = source.gameObject().GetComponent<AudioLowPassFilter>();
  bool on = filter && filter->enabled();
  if (!device_->efx()) {
    if (on && !warnedNoEfx_) {
      Debug::LogWarning("Audio: the sound device has no EFX; low-pass filters are not heard");
      warnedNoEfx_ = true;
    }
    return;
  }
  if (!on) {
    // Detaches explicitly, because a filter set earlier would otherwise stay on the AL source
    // after the component is disabled.
    alSourcei(al, AL_DIRECT_FILTER, AL_FILTER_NULL);
    return;
  }
  // One filter object serves the voice and all its one-shots, as they share the same cut-off.
  if (!v.filter) {
    device_->genFilters(1, &v.filter);
    device_->filteri(v.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
  }
  device_->filterf(v.filter, AL_LOWPASS_GAIN, 1.0f);
  device_->filterf(v.filter, AL_LOWPASS_GAINHF, LowPassGainHf(filter->cutoffFrequency));
  // AL copies the filter's parameters when it is attached, so it must be attached again for a new
  // cut-off to be heard.
  alSourcei(al, AL_DIRECT_FILTER, static_cast<ALint>(v.filter));
}

void OpenAlBackend::Apply(Voice& v, AudioSource& source) {
  float gain = source.mute ? 0.0f : std::max(0.0f, source.volume);
  if (v.al) {
    alSourcef(v.al, AL_GAIN, gain);
    alSourcef(v.al, AL_PITCH, AlPitch(source));
    alSourcei(v.al, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
    ApplyFilter(v, source, v.al);
  }
  uint64_t owner = Key(source);
  for (Shot& s : shots_) {
    // Idle pool entries are skipped; OnPlayOneShot sets them up afresh when they are reused.
    if (s.owner != owner || !Sounding(s.al)) continue;
    // The source's volume and the shot's own scale multiply: 0.5 and 0.6 give 0.3. A muted source
    // gives 0.
    alSourcef(s.al, AL_GAIN, gain * std::max(0.0f, s.volumeScale));
    alSourcef(s.al, AL_PITCH, AlPitch(source));
    ApplyFilter(v, source, s.al);
  }
}

void OpenAlBackend::StopShots(uint64_t owner) {
  for (Shot& s : shots_)
    if (s.owner == owner) {
      alSourceStop(s.al);
      s.owner = 0;
    }
}

void OpenAlBackend::PauseShots(uint64_t owner, bool paused) {
  for (Shot& s : shots_) {
    if (s.owner != owner) continue;
    // The state is checked because alSourcePlay on a one-shot that has already finished would play
    // it again from the start.
    ALint state = StateOf(s.al);
    if (paused && state == AL_PLAYING) alSourcePause(s.al);
    if (!paused && state == AL_PAUSED) alSourcePlay(s.al);
  }
}

void OpenAlBackend::OnPlay(AudioSource& source, double delaySeconds) {
  Pump();
  Voice& v = VoiceOf(source);
  if (!v.al) return;
  // AL does not allow the buffer of a playing or paused source to be changed, so the stop must
  // come before AL_BUFFER is set.
  alSourceStop(v.al);
  alSourceRewind(v.al);
  v.pending = v.paused = false;
  unsigned buffer = BufferFor(source.clip);
  alSourcei(v.al, AL_BUFFER, static_cast<ALint>(buffer));
  if (!buffer) return;
  Apply(v, source);
  double pos = source.time();
  if (delaySeconds > 0) {
    // Nothing plays yet; StartDue picks the voice up from a later Pump.
    v.pending = true;
    v.startAt = Now() + delaySeconds;
    v.startPos = pos;
    return;
  }
  alSourcef(v.al, AL_SEC_OFFSET, static_cast<float>(pos));
  alSourcePlay(v.al);
}

void OpenAlBackend::OnStop(AudioSource& source) {
  Pump();
  Voice* v = Find(source);
  // Returning here misses no one-shots, since OnPlayOneShot makes a voice for every source it
  // plays for.
  if (!v) return;
  if (v->al) {
    alSourceStop(v->al);
    alSourceRewind(v->al);
  }
  v->pending = v->paused = false;
  StopShots(Key(source));
}

void OpenAlBackend::OnPause(AudioSource& source, bool paused) {
  Pump();
  Voice& v = VoiceOf(source);
  if (v.paused == paused) return;
  double now = Now();
  v.paused = paused;
  // A pending voice has no AL playback to pause, so its countdown is frozen instead: due at 5 and
  // paused at 3 leaves 2 seconds, and resuming at 10 makes it due at 12.
  if (v.pending) {
    if (paused)
      v.delayLeft = std::max(0.0, v.startAt - now);
    else
      v.startAt = now + v.delayLeft;
  } else if (v.al) {
    ALint state = StateOf(v.al);
    if (paused && state == AL_PLAYING) alSourcePause(v.al);
    if (!paused && state == AL_PAUSED) alSourcePlay(v.al);
  }
  PauseShots(Key(source), paused);
}

void OpenAlBackend::OnPlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                                  float volumeScale) {
  Pump();
  unsigned buffer = BufferFor(clip);
  if (!buffer) return;
  Shot* shot = nullptr;
  // Reuses a finished entry first, then grows the pool up to kOneShotVoices. If the device has no
  // AL source to give, it falls through to the oldest shot.
  for (Shot& s : shots_)
    if (!Sounding(s.al)) {
      shot = &s;
      break;
    }
  if (!shot && static_cast<int>(shots_.size()) < kOneShotVoices) {
    if (unsigned al = NewSource()) shot = &shots_.emplace_back(Shot{al});
  }
  if (!shot) {  // every voice is busy: cut the oldest short
    if (shots_.empty()) return;
    shot = &*std::min_element(shots_.begin(), shots_.end(),
                              [](const Shot& a, const Shot& b) { return a.order < b.order; });
  }
  alSourceStop(shot->al);
  alSourcei(shot->al, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(shot->al, AL_LOOPING, AL_FALSE);
  shot->owner = Key(source);
  shot->volumeScale = volumeScale;
  shot->order = ++shotCounter_;
  // May drop gone sources, which stops their shots but never resizes the pool, so the shot pointer
  // stays valid.
  Voice& v = VoiceOf(source);
  alSourcef(shot->al, AL_GAIN,
            (source.mute ? 0.0f : std::max(0.0f, source.volume)) * std::max(0.0f, volumeScale));
  alSourcef(shot->al, AL_PITCH, AlPitch(source));
  ApplyFilter(v, source, shot->al);
  alSourcePlay(shot->al);
  // AL can only pause a source that is playing, hence play and then pause. PauseShots resumes it
  // together with the rest.
  if (v.paused) alSourcePause(shot->al);
}

void OpenAlBackend::OnUpdate(AudioSource& source) {
  // Creates the voice before Pump, so its settings are applied in this same call.
  VoiceOf(source);
  Pump();
}

void OpenAlBackend::OnSeek(AudioSource& source) {
  Pump();
  Voice* v = Find(source);
  if (!v) return;
  // A voice still waiting only changes where it will start; its due time stays as it was.
  if (v->pending)
    v->startPos = source.time();
  else if (Sounding(v->al))
    alSourcef(v->al, AL_SEC_OFFSET, source.time());
}

AudioVoiceReport OpenAlBackend::Report(const AudioSource& source) {
  Pump();
  AudioVoiceReport r;
  uint64_t owner = Key(source);
  for (Shot& s : shots_)
    if (s.owner == owner && Sounding(s.al)) ++r.oneShots;
  Voice* v = Find(source);
  if (!v) return r;
  r.paused = v->paused;
  // A pending AL source is not playing yet, so its state cannot be asked; the wait itself is
  // reported as playing unless paused.
  if (v->pending) {
    r.playing = !v->paused;
    r.time = v->startPos;
    return r;
  }
  ALint state = StateOf(v->al);
  if (state == AL_PLAYING || state == AL_PAUSED) {
    ALfloat offset = 0;
    alGetSourcef(v->al, AL_SEC_OFFSET, &offset);
    r.playing = state == AL_PLAYING;
    r.time = offset;
  }
  return r;
}

}  // namespace engine
