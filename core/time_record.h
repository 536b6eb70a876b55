// A stopwatch on the real-time clock (it keeps running while the game is
// paused or in the background).
#pragma once

class TimeRecord {
 public:
  // Remembers now as the start.
  void StartRecord();
  // Seconds since the last start.
  double GetTime() const;
  // Adds the seconds since the last start to totalSeconds and starts again.
  void RecordTime();
  void ResetRecordTime() { totalSeconds = 0; }
  double GetRecordTime() const { return totalSeconds; }

  double time = 0;  // the moment of the last start, in seconds since start-up
  double totalSeconds = 0;
};
