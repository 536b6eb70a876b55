/*
 * Answers timing queries from the TimeState of the current engine. Its inFixedStep flag switches
 * deltaTime, time and timeAsDouble to the fixed clock, while the unscaled and realtime values
 * ignore it.
 */
#include "engine/time.h"

#include "engine/engine.h"

namespace engine::Time {
namespace {
TimeState& T() { return Engine::Current().time(); }
}  // namespace
float deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float unscaledDeltaTime() { return T().unscaledDeltaTime; }
float time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
float unscaledTime() { return static_cast<float>(T().unscaledTime); }
double timeAsDouble() { return T().inFixedStep ? T().fixedTime : T().time; }
double realtimeSinceStartup() { return T().realtimeSinceStartup; }
std::chrono::system_clock::time_point now() {
  // CurrentOrNull, because the date may be asked for with no engine running. On the virtual clock,
  // 90 simulated seconds give wallClockStart plus 90 seconds.
  Engine* e = Engine::CurrentOrNull();
  if (!e || !e->config().virtualClock) return std::chrono::system_clock::now();
  const std::chrono::duration<double> since(e->time().realtimeSinceStartup);
  return e->time().wallClockStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(since);
}
float fixedDeltaTime() { return T().fixedDeltaTime; }
void SetFixedDeltaTime(float seconds) { T().fixedDeltaTime = seconds; }
float fixedTime() { return static_cast<float>(T().fixedTime); }
int frameCount() { return T().frameCount; }
float timeScale() { return T().timeScale; }
// A negative scale is stored as 0.
void SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
}  // namespace engine::Time
