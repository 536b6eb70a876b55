// Work posted from other threads, run on the main thread at the start of the
// next frame, in posting order.
#pragma once

#include <functional>

namespace engine::MainThread {
void Post(std::function<void()> work);
// Runs what has been posted so far (the frame loop calls this).
void Drain();
void Clear();
// True on the thread that runs the frame loop.
bool IsMainThread();
void MarkMainThread();
}  // namespace engine::MainThread
