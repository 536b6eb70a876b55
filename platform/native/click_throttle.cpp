/*
 * Decides on a press by comparing Now with the time stored for its key; only an accepted press
 * writes that time.
 */
#include "platform/native/click_throttle.h"

#include "engine/engine.h"

double ClickThrottle::Now() const {
  if (clock_) return clock_();
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e ? e->time().realtimeSinceStartup : 0.0;
}

bool ClickThrottle::CanClick(const std::string& key, float t) {
  const double now = Now();
  auto it = lastTime_.find(key);
  // Handled apart, since a default time of 0 would refuse a first press made soon after start-up.
  if (it == lastTime_.end()) {
    lastTime_.emplace(key, now);
    return true;
  }
  if (now - it->second > static_cast<double>(t)) {
    it->second = now;
    return true;
  }
  return false;
}

ClickThrottle& DeviceHelperThrottle() {
  static ClickThrottle throttle;
  return throttle;
}
