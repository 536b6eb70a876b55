/*
 * Opens an output or loopback device with its context, and renders loopback audio in step with a
 * clock. Open returns nullptr and fills error at the first step that fails. RenderUpTo turns
 * elapsed time into whole frames and adds their squared samples to totals from which the back end
 * computes a level; it does nothing on an output device.
 */
#include "engine/audio/openal_device.h"

#include <algorithm>
#include <cmath>

namespace engine::openal {

namespace {
template <class Fn>
Fn Proc(const char* name) {
  // Yields null when the library lacks the function.
  return reinterpret_cast<Fn>(alGetProcAddress(name));
}
}  // namespace

std::unique_ptr<Device> Open(bool loopback, int frequency, std::string& error) {
  auto d = std::make_unique<Device>();
  std::vector<ALCint> attributes;
  if (loopback) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
      error = "the OpenAL library has no loopback devices (ALC_SOFT_loopback)";
      return nullptr;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    d->render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !supported || !d->render) {
      error = "the OpenAL loopback entry points are missing";
      return nullptr;
    }
    d->device.reset(openLoopback(nullptr));
    if (!d->device) {
      error = "no loopback device could be opened";
      return nullptr;
    }
    // Requests below 8000 Hz are raised to it, so 0 or a negative value cannot reach the device.
    d->frequency = std::max(frequency, 8000);
    if (!supported(d->device.get(), d->frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
      error =
          "the loopback device cannot render stereo float samples at " + std::to_string(d->frequency) + " Hz";
      return nullptr;
    }
    // Key and value pairs that end with a 0, as ALC requires.
    attributes = {ALC_FORMAT_CHANNELS_SOFT,
                  ALC_STEREO_SOFT,
                  ALC_FORMAT_TYPE_SOFT,
                  ALC_FLOAT_SOFT,
                  ALC_FREQUENCY,
                  d->frequency,
                  0};
  } else {
    d->device.reset(alcOpenDevice(nullptr));
    if (!d->device) {
      error = "no sound device could be opened";
      return nullptr;
    }
  }
  // An output device passes no attributes and so gets the library's defaults.
  d->context.reset(alcCreateContext(d->device.get(), attributes.empty() ? nullptr : attributes.data()));
  if (!d->context) {
    error = "the sound device gave no context";
    return nullptr;
  }
  // The alGetProcAddress and alDistanceModel calls below act on the current context, so this must
  // come first.
  d->MakeCurrent();
  const ALCchar* name = alcGetString(d->device.get(), ALC_DEVICE_SPECIFIER);
  d->name =
      std::string(loopback ? "OpenAL loopback" : "OpenAL") + (name && *name ? std::string(": ") + name : "");
  if (alcIsExtensionPresent(d->device.get(), "ALC_EXT_EFX")) {
    d->genFilters = Proc<LPALGENFILTERS>("alGenFilters");
    d->deleteFilters = Proc<LPALDELETEFILTERS>("alDeleteFilters");
    d->filteri = Proc<LPALFILTERI>("alFilteri");
    d->filterf = Proc<LPALFILTERF>("alFilterf");
  }
  // Every source plays 2D: at the listener, relative to it.
  alDistanceModel(AL_NONE);
  return d;
}

void Device::RenderUpTo(double now) {
  if (!render) return;
  // After a clock reset the position is only realigned; no audio is rendered for the jump.
  if (renderedTo < 0 || now < renderedTo) {  // first call, or a new clock
    renderedTo = now;
    return;
  }
  constexpr int kChunk = 4096;
  // Only whole frames are rendered: 0.0101 seconds at 44100 Hz is 445.41, so 445. The small addend
  // stops rounding error from losing a frame when the product should be whole.
  auto frames = static_cast<long long>(std::floor((now - renderedTo) * frequency + 1e-6));
  if (frames <= 0) return;
  scratch.resize(static_cast<size_t>(kChunk) * 2);
  // Chunks bound the scratch buffer: 10000 frames are rendered as 4096, 4096 and 1808.
  for (long long left = frames; left > 0; left -= kChunk) {
    int n = static_cast<int>(std::min<long long>(left, kChunk));
    render(device.get(), scratch.data(), n);
    for (int i = 0; i < n * 2; ++i) sumSquares += static_cast<double>(scratch[i]) * scratch[i];
    // Counts samples, two per frame, to match the terms added to sumSquares.
    rendered += n * 2;
  }
  // Advances by what was rendered and not to now, so the leftover fraction of a frame carries into
  // the next call and no drift builds up.
  renderedTo += static_cast<double>(frames) / frequency;
}

}  // namespace engine::openal
