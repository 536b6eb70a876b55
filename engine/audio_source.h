// Sound components: AudioSource (plays a clip), AudioListener (the ear, and
// the master volume) and AudioLowPassFilter. The play state is kept here,
// whether or not a sound device is attached: a source plays for its clip's
// length, so game code that waits for sounds behaves the same headless.
//
// Audio runs on the unscaled clock, like a sound device: time scale does not
// slow it, and PlayDelayed waits unscaled seconds (the same as game seconds
// while the time scale is 1).
#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"

namespace engine {

class AudioClip;
class AudioSource;

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

// What a sound device implements to hear the sources. None is installed
// until there is a device; every call is made on the main thread.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // The source's clip starts (after its delay, if any) at `source.time()`.
  virtual void OnPlay(AudioSource& source, double delaySeconds) = 0;
  virtual void OnStop(AudioSource& source) = 0;
  virtual void OnPause(AudioSource& source, bool paused) = 0;
  virtual void OnPlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                             float volumeScale) = 0;
  // Once a frame while the source sounds: volume, pitch, mute or filters may
  // have changed.
  virtual void OnUpdate(AudioSource& source) = 0;
  // SetTime moved a sounding clip to `source.time()`.
  virtual void OnSeek(AudioSource& /*source*/) {}
};

namespace Audio {
// The installed back end (not owned), or nullptr.
AudioBackend* backend();
void SetBackend(AudioBackend* backend);
}  // namespace Audio

class AudioSource : public Component {
  TN_COMPONENT(AudioSource)
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume = 1.0f;
  float pitch = 1.0f;  // playback speed
  bool mute = false;
  bool playOnAwake = true;    // plays whenever the source is enabled
  float spatialBlend = 0.0f;  // 0: 2D, 1: fully 3D
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float minDistance = 1.0f, maxDistance = 500.0f;
  int priority = 128;

  // From the start of the clip, or from where it was paused.
  void Play();
  // Plays after `delay` seconds; counts as playing from now on.
  void PlayDelayed(float delay);
  // Plays `clip` once over whatever else the source plays, at volume × scale.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
  void Pause();
  void UnPause();
  // Stops the clip and every one-shot; the position goes back to 0.
  void Stop();
  // Playing (or waiting out its delay) and not paused; a clip without loop
  // stops once its length has played. One-shots count too.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the clip.
  float time() const;
  void SetTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Serialize(Archive& ar) override;

 private:
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    float volumeScale;
    double remaining;  // clip seconds left
  };
  static double Now();
  double ClipLength() const;
  // Position in the clip at clock time `now`; `ended` once a clip without
  // loop has played to its end.
  double PositionAt(double now, bool& ended) const;
  double OneShotsLeftAt(double now) const;
  // Folds the time passed since the last call into the stored positions.
  void Settle();

  bool playing_ = false;  // the clip plays or waits out its delay
  bool paused_ = false;
  double startAt_ = 0;     // clock time the clip (re)started or will start
  double basePos_ = 0;     // clip position at startAt_
  double pauseDelay_ = 0;  // delay left when paused before the start
  double seekPos_ = 0;     // where the next Play starts
  double oneShotsSince_ = 0;
  std::vector<OneShot> oneShots_;
};

class AudioListener : public Component {
  TN_COMPONENT(AudioListener)
 public:
  // Master volume of everything heard (0 to 1).
  static float volume;
};

class AudioLowPassFilter : public Component {
  TN_COMPONENT(AudioLowPassFilter)
 public:
  float cutoffFrequency = 5000.0f;  // Hz, 10 to 22000
  float lowpassResonanceQ = 1.0f;
  void Serialize(Archive& ar) override;
};

}  // namespace engine
