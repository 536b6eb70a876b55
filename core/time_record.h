// A stopwatch on the wall clock: it keeps counting while the game is paused
// or the device sleeps (see engine::Time::now for headless runs).
#pragma once

#include <chrono>

class TimeRecord {
 public:
  // Remembers now as the start.
  void StartRecord();
  // Seconds since the last start (0 before the first start, or when the
  // clock was set back since).
  double GetTime() const;
  // Adds the seconds since the last start to totalSeconds and starts again.
  void RecordTime();
  void ResetRecordTime() { totalSeconds = 0; }
  double GetRecordTime() const { return totalSeconds; }

  std::chrono::system_clock::time_point time{};  // the moment of the last start
  double totalSeconds = 0;
};
