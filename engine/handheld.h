// The device's vibration motor. A desktop has none: a vibration is counted
// (and can be watched) but moves nothing.
#pragma once

#include <cstdint>

namespace engine::Handheld {

// One short vibration of the device.
void Vibrate();
// Vibrations asked for since the process started (or the last reset).
int64_t vibrations();
void ResetVibrations();

}  // namespace engine::Handheld
