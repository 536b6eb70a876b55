// The OpenAL sound device. Each AudioSource that plays gets one AL source
// with its clip's buffer (uploaded once per clip and cached); one-shots take a
// source from a small shared pool, the oldest being cut short when all are
// busy. Gain is the source's volume (0 when muted) under a listener gain of
// AudioListener::volume; pitch is the source's |pitch|. Every source plays
// 2D: spatial settings are kept by the component but not heard.
//
// Delayed plays start from OnUpdate once their time has come (at most a frame
// late, with the offset moved on by the lateness). An AudioLowPassFilter on
// the source's object becomes an EFX low-pass direct filter; without the
// ALC_EXT_EFX extension the filter is ignored after one log line. A clip whose
// samples cannot be decoded logs one line and plays as silence.
//
// A loopback device (ALC_SOFT_loopback) renders only as far as the engine's
// unscaled clock has gone, so a headless engine drives it frame by frame and
// what it reports is deterministic.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/object.h"

namespace engine {

namespace openal {
struct Device;
}

class OpenAlBackend : public AudioDevice {
 public:
  // The default output device; nullptr (and one log line) when none opens.
  static std::unique_ptr<OpenAlBackend> OpenDefault();
  // A device that renders to memory at `frequency`, paced by the engine clock;
  // nullptr (and one log line) when the library cannot make one.
  static std::unique_ptr<OpenAlBackend> OpenLoopback(int frequency = 44100);
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  std::string name() const override { return deviceName_; }
  AudioVoiceReport Report(const AudioSource& source) override;
  bool hasEfx() const;
  // Clips with a buffer on the device (failed decodes included).
  size_t cachedClipCount() const { return buffers_.size(); }
  // AL gain at 5 kHz (the EFX low-pass reference) of a one-pole low-pass with
  // cut-off `cutoffHz`: 1 / sqrt(1 + (5000 / cutoff)^2), in [0, 1].
  static float LowPassGainHf(float cutoffHz);
  static constexpr int kOneShotVoices = 16;
  // Loopback only: the RMS level of the output rendered since the last call
  // (0 for an output device, or when nothing was rendered).
  float TakeOutputLevel();

  void OnPlay(AudioSource& source, double delaySeconds) override;
  void OnStop(AudioSource& source) override;
  void OnPause(AudioSource& source, bool paused) override;
  void OnPlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale) override;
  void OnUpdate(AudioSource& source) override;
  void OnSeek(AudioSource& source) override;

 private:
  struct Voice {
    Ref<AudioSource> source;
    unsigned al = 0;       // AL source name
    unsigned filter = 0;   // EFX filter, made when first needed
    bool pending = false;  // waits out a delay before alSourcePlay
    bool paused = false;
    double startAt = 0;    // clock time a pending voice starts
    double delayLeft = 0;  // delay left when paused while pending
    double startPos = 0;   // clip position a pending voice starts from
  };
  struct Shot {
    unsigned al = 0;
    uint64_t owner = 0;  // key of the AudioSource it plays for
    float volumeScale = 1;
    uint64_t order = 0;  // when it started, to cut the oldest first
  };
  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    unsigned al = 0;  // 0: the clip could not be decoded, it plays as silence
  };

  explicit OpenAlBackend(std::unique_ptr<openal::Device> device);
  // Catches a loopback device up with the clock, starts pending voices whose
  // time has come and applies the listener's volume.
  void Pump();
  void StartDue(Voice& v, const AudioSource& source, double now);
  Voice& VoiceOf(AudioSource& source);
  Voice* Find(const AudioSource& source);
  unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
  void Apply(Voice& v, AudioSource& source);
  void ApplyFilter(Voice& v, AudioSource& source, unsigned al);
  void StopShots(uint64_t owner);
  void PauseShots(uint64_t owner, bool paused);
  void DropGone();

  std::unique_ptr<openal::Device> device_;
  std::string deviceName_;
  std::unordered_map<uint64_t, Voice> voices_;
  std::vector<Shot> shots_;
  uint64_t shotCounter_ = 0;
  std::unordered_map<uint64_t, Buffer> buffers_;
  float listenerGain_ = -1;
  bool warnedNoEfx_ = false;
};

}  // namespace engine
