/*
 * Keeps the process's current host in one slot behind a mutex; Current copies the shared pointer
 * out, so a caller's host stays alive even if another thread replaces it meanwhile.
 */
#include "platform/host/host_activity.h"

#include <mutex>
#include <utility>

#include "engine/run_state.h"

namespace {
std::mutex& CurrentMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<HostActivity>& CurrentSlot() {
  static std::shared_ptr<HostActivity> current;
  return current;
}
}  // namespace

std::shared_ptr<HostActivity> HostActivity::Current() {
  std::lock_guard lock(CurrentMutex());
  return CurrentSlot();
}

void HostActivity::SetCurrent(std::shared_ptr<HostActivity> activity) {
  std::lock_guard lock(CurrentMutex());
  CurrentSlot() = std::move(activity);
}

TN_RUN_STATE("HostActivity", [] { HostActivity::SetCurrent(nullptr); });
