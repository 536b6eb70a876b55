// Interrupt (Ctrl-C) and terminate requests: the run notices them at its
// next frame, ends cleanly (the settings store closed) and exits with the
// status a shell expects, 128 plus the signal's number (130, 143). A second
// signal of the same kind ends the process at once.
#pragma once

void InstallStopSignals();
// The signal that asked the run to stop, 0 while none has.
int StopSignal();
// The exit status for a run stopped by `signal`.
inline int StopExitCode(int signal) { return 128 + signal; }
