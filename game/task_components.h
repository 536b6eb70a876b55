// The components of the level countdown, the timed tasks and the level
// selection, and their process-wide state.
#pragma once

void RegisterTaskComponents();
// Back to the state of a fresh process.
void ResetTaskStatics();
