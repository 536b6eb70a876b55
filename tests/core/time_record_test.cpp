// The level's stopwatch: it keeps the date and time of day, so that time
// the device spends asleep (no frames, a clock that stops with the process)
// still counts, and it adds up laps.
#include "core/time_record.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/engine.h"
#include "engine/time.h"

namespace {

using std::chrono::duration;
using std::chrono::seconds;
using std::chrono::system_clock;

double SecondsBetween(system_clock::time_point a, system_clock::time_point b) {
  return duration<double>(b - a).count();
}

TEST(TimeRecordTest, TheStartIsTheDateAndTimeOfDay) {
  engine::Engine e;  // headless, on the virtual clock
  e.RunSeconds(10);
  TimeRecord record;
  record.StartRecord();
  // Not "10 s after start-up": the moment itself (the headless clock starts
  // at the system time and runs on simulated seconds).
  EXPECT_NEAR(SecondsBetween(system_clock::now(), record.time), 10, 60);
}

TEST(TimeRecordTest, LapsAddUpAndTimeAsleepCounts) {
  engine::Engine e;
  TimeRecord record;
  EXPECT_EQ(record.GetTime(), 0) << "never started";
  record.StartRecord();
  e.RunSeconds(3);
  record.RecordTime();
  e.time().realtimeSinceStartup += 2;  // asleep: the clock moves, no frame runs
  EXPECT_NEAR(record.GetTime(), 2, 1e-6);
  record.RecordTime();
  EXPECT_NEAR(record.GetRecordTime(), 5, 0.05);
  record.ResetRecordTime();
  EXPECT_EQ(record.GetRecordTime(), 0);
}

TEST(TimeRecordTest, AClockSetBackGivesNoNegativeTime) {
  engine::Engine e;
  TimeRecord record;
  record.StartRecord();
  record.time += seconds(90);  // as if the clock went back 90 s since the start
  EXPECT_EQ(record.GetTime(), 0);
}

TEST(TimeRecordTest, WithAWindowTheClockIsTheSystemClock) {
  engine::EngineConfig config;
  config.virtualClock = false;
  engine::Engine e(config);
  EXPECT_NEAR(SecondsBetween(system_clock::now(), engine::Time::now()), 0, 5);
}

}  // namespace
