/*
 * Owns the one audio device in use and links it to Audio. StartAudio drops the old device, tries
 * OpenAL unless headless, falls back to the null device, and stores the result before publishing
 * its raw pointer. StopAudio unpublishes before destroying, so Audio keeps no dangling pointer.
 */
#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_backend.h"
#include "engine/log.h"

namespace engine {

namespace {
std::unique_ptr<AudioDevice>& Installed() {
  static std::unique_ptr<AudioDevice> device;
  return device;
}
}  // namespace

AudioDevice* CurrentAudioDevice() { return Installed().get(); }

AudioDevice& StartAudio(bool headless) {
  StopAudio();
  std::unique_ptr<AudioDevice> device;
  if (!headless) device = OpenAlBackend::OpenDefault();  // logs when there is none
  if (!device) device = std::make_unique<NullAudioBackend>();
  Debug::Log("Audio: sound goes to " + device->name());
  Installed() = std::move(device);
  Audio::SetBackend(Installed().get());
  return *Installed();
}

void StopAudio() {
  if (!Installed()) return;
  // A backend that someone else installed since is left in place.
  if (Audio::backend() == Installed().get()) Audio::SetBackend(nullptr);
  Installed().reset();
}

}  // namespace engine
