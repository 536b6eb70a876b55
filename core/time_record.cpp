/*
 * Reads the wall clock against a stored start moment; recording banks the elapsed seconds before
 * restarting, since restarting first would bank almost nothing.
 */
#include "core/time_record.h"

#include <algorithm>

#include "engine/time.h"

void TimeRecord::StartRecord() { time = engine::Time::now(); }

double TimeRecord::GetTime() const {
  if (time == std::chrono::system_clock::time_point{}) return 0;  // never started
  const double seconds = std::chrono::duration<double>(engine::Time::now() - time).count();
  return std::max(seconds, 0.0);
}

void TimeRecord::RecordTime() {
  totalSeconds += GetTime();
  StartRecord();
}
