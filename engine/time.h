// Frame timing of the running engine. Inside a fixed step, time() and
// deltaTime() report the fixed clock, as game code expects.
#pragma once

namespace engine::Time {
float deltaTime();
float unscaledDeltaTime();
float time();
float unscaledTime();
double timeAsDouble();
double realtimeSinceStartup();
float fixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float fixedTime();
int frameCount();
float timeScale();
void SetTimeScale(float scale);
}  // namespace engine::Time
