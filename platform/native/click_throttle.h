// A click throttle: per key, a press is accepted when more than `t` seconds
// (strictly) of real time have passed since the last accepted one. The first
// press of a key is always accepted; refused presses do not extend the wait.
#pragma once

#include <functional>
#include <map>
#include <string>

class ClickThrottle {
 public:
  // The clock in seconds; by default the running engine's real time since
  // start-up (0 without an engine).
  using Clock = std::function<double()>;
  ClickThrottle() {}
  explicit ClickThrottle(Clock clock) : clock_(std::move(clock)) {}

  bool CanClick(const std::string& key, float t);
  bool CanClick(float t) { return CanClick("_default_", t); }
  void Clear() { lastTime_.clear(); }
  void SetClock(Clock clock) { clock_ = std::move(clock); }

 private:
  double Now() const;
  Clock clock_;
  std::map<std::string, double> lastTime_;
};

// The device helper's own throttle (its own map), which the web bridge uses
// for the play button.
ClickThrottle& DeviceHelperThrottle();
