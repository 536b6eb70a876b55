// Frame timing of the running engine. Inside a fixed step, time() and
// deltaTime() report the fixed clock, as game code expects.
#pragma once

#include <chrono>

namespace engine::Time {
float deltaTime();
float unscaledDeltaTime();
float time();
float unscaledTime();
double timeAsDouble();
double realtimeSinceStartup();
// The date and time of day. With a window (or no engine) the system clock;
// on the virtual clock of a headless run, the moment the engine started plus
// the simulated seconds since, so that runs stay repeatable.
std::chrono::system_clock::time_point now();
float fixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float fixedTime();
int frameCount();
float timeScale();
void SetTimeScale(float scale);
}  // namespace engine::Time
