/*
 * A mutex-guarded queue carries work from the posting threads to whichever thread calls Drain,
 * which takes the whole batch at once and runs it in order.
 */
#include "engine/main_thread.h"

#include <deque>
#include <mutex>
#include <thread>

#include "engine/log.h"
#include "engine/run_state.h"

namespace engine::MainThread {
namespace {
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
std::deque<std::function<void()>>& Queue() {
  static std::deque<std::function<void()>> q;
  return q;
}
std::thread::id& MainId() {
  // Set to the first thread that asks, until MarkMainThread names another.
  static std::thread::id id = std::this_thread::get_id();
  return id;
}
}  // namespace

void Post(std::function<void()> work) {
  std::lock_guard lock(Mutex());
  Queue().push_back(std::move(work));
}

void Drain() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(Mutex());
    // Swapping lets the work run without the lock, so it may call Post itself; what it posts waits
    // for the next Drain.
    batch.swap(Queue());
  }
  for (auto& work : batch) {
    try {
      if (work) work();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Exception in main-thread work: ") + e.what());
    }
  }
}

void Clear() {
  std::lock_guard lock(Mutex());
  Queue().clear();
}

bool IsMainThread() { return std::this_thread::get_id() == MainId(); }
void MarkMainThread() { MainId() = std::this_thread::get_id(); }
}  // namespace engine::MainThread

TN_RUN_STATE("engine::MainThread", [] { engine::MainThread::Clear(); });
