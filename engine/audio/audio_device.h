// A sound back end that can say what it is doing: the device's own view of a
// source (what it plays, where it is in the clip), independent of the
// AudioSource's bookkeeping. The two should always agree; tools and tests
// compare them.
//
// Back ends read the engine's unscaled clock, like AudioSource does, and
// catch up on every call: nothing needs pumping once a frame. Sources that
// sound are told OnUpdate each frame by AudioSource::Update; that is where
// delayed plays start and volume, pitch, mute, loop and filter changes land.
#pragma once

#include <string>

#include "engine/audio_source.h"

namespace engine {

struct AudioVoiceReport {
  bool playing = false;  // the clip sounds or waits out its delay
  bool paused = false;
  double time = 0;   // seconds into the clip (0 once stopped)
  int oneShots = 0;  // one-shots still sounding
};

class AudioDevice : public AudioBackend {
 public:
  virtual std::string name() const = 0;
  // What the device does with `source` now.
  virtual AudioVoiceReport Report(const AudioSource& source) = 0;
};

// The back end the game installed with StartAudio, or nullptr.
AudioDevice* CurrentAudioDevice();

// Installs the game's sound back end: the null one for headless runs;
// otherwise the default OpenAL device, or the null one (after one log line)
// when no device can be opened. Calling it again replaces the back end.
AudioDevice& StartAudio(bool headless);
// Uninstalls and closes the back end; call before the process exits.
void StopAudio();

}  // namespace engine
