// The back end without a device: it keeps what a device would be doing with
// each source (playing, paused, the position advancing with the engine's
// unscaled clock, loops wrapping, one-shots ending after their length), so
// game logic that asks the device behaves the same with or without sound.
// Headless runs and tests use it.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/object.h"

namespace engine {

class NullAudioBackend : public AudioDevice {
 public:
  std::string name() const override { return "null"; }
  AudioVoiceReport Report(const AudioSource& source) override;

  void OnPlay(AudioSource& source, double delaySeconds) override;
  void OnStop(AudioSource& source) override;
  void OnPause(AudioSource& source, bool paused) override;
  void OnPlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale) override;
  void OnUpdate(AudioSource& source) override;
  void OnSeek(AudioSource& source) override;

  // Sources the back end keeps a voice for (dropped once their source is gone).
  size_t voiceCount() const { return voices_.size(); }

 private:
  struct Voice {
    Ref<AudioSource> source;
    bool playing = false;       // the clip plays or waits out its delay
    bool paused = false;        // the clip and the one-shots hold still
    double startAt = 0;         // clock time the clip starts (after its delay)
    double pos = 0;             // clip position at posAt
    double posAt = 0;           // clock time pos was taken (never before startAt)
    double delayLeft = 0;       // delay still to wait when paused before the start
    std::vector<double> shots;  // clip seconds left of each one-shot
    double shotsAt = 0;
  };
  Voice& VoiceOf(AudioSource& source);
  Voice* Find(const AudioSource& source);
  // Brings the voice up to clock time `now` with the source's current settings.
  static void Advance(Voice& v, const AudioSource& source, double now);
  void DropGone();

  std::unordered_map<uint64_t, Voice> voices_;
};

}  // namespace engine
