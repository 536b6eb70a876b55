/*
 * Measures spans as clock differences; RecordTime banks one and restarts, so none counts twice.
 */
#include "core/time_record.h"

#include "engine/time.h"

void TimeRecord::StartRecord() { time = engine::Time::realtimeSinceStartup(); }

double TimeRecord::GetTime() const { return engine::Time::realtimeSinceStartup() - time; }

void TimeRecord::RecordTime() {
  totalSeconds += GetTime();
  StartRecord();
}
