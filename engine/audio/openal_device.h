// The AL device and context behind OpenAlBackend, and the extension entry
// points it uses (EFX filters, loopback rendering). Private to engine/audio.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <memory>
#include <string>
#include <vector>

namespace engine::openal {

struct DeviceCloser {
  void operator()(ALCdevice* d) const { alcCloseDevice(d); }
};
struct ContextDestroyer {
  void operator()(ALCcontext* c) const {
    if (alcGetCurrentContext() == c) alcMakeContextCurrent(nullptr);
    alcDestroyContext(c);
  }
};

struct Device {
  // Declared device first, so the context is destroyed before the device.
  std::unique_ptr<ALCdevice, DeviceCloser> device;
  std::unique_ptr<ALCcontext, ContextDestroyer> context;
  std::string name;

  // EFX (null when the device lacks ALC_EXT_EFX).
  LPALGENFILTERS genFilters = nullptr;
  LPALDELETEFILTERS deleteFilters = nullptr;
  LPALFILTERI filteri = nullptr;
  LPALFILTERF filterf = nullptr;
  bool efx() const { return genFilters && deleteFilters && filteri && filterf; }

  // Loopback rendering (null for an output device).
  LPALCRENDERSAMPLESSOFT render = nullptr;
  int frequency = 0;
  double renderedTo = -1;  // clock time rendered up to; < 0: not started
  std::vector<float> scratch;
  double sumSquares = 0;  // of every sample rendered since the level was last taken
  long long rendered = 0;

  void MakeCurrent() const {
    if (alcGetCurrentContext() != context.get()) alcMakeContextCurrent(context.get());
  }
  // Loopback only: renders the samples from the last call up to clock time `now`.
  void RenderUpTo(double now);
};

// Opens the default output device (loopback false) or a loopback device at
// `frequency`; nullptr with `error` when it cannot.
std::unique_ptr<Device> Open(bool loopback, int frequency, std::string& error);

}  // namespace engine::openal
