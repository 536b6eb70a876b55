/*
 * Keeps the latest stop signal in an atomic for the run to poll.
 */
#include "app/stop_signals.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<int> stopSignal{0};
// An atomic is usable in a signal handler only when it is lock-free.
static_assert(std::atomic<int>::is_always_lock_free);

void OnStopSignal(int signal) { stopSignal.store(signal); }

}  // namespace

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int StopSignal() { return stopSignal.load(); }
