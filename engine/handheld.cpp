/*
 * Keeps the vibration count in one atomic, so threads can add, read and reset it without a lock;
 * relaxed order suffices because no other data hangs on it.
 */
#include "engine/handheld.h"

#include <atomic>

#include "engine/run_state.h"

namespace engine::Handheld {
namespace {
std::atomic<int64_t> count{0};
}  // namespace

void Vibrate() { count.fetch_add(1, std::memory_order_relaxed); }

int64_t vibrations() { return count.load(std::memory_order_relaxed); }

void ResetVibrations() { count.store(0, std::memory_order_relaxed); }

TN_RUN_STATE("Handheld", [] { ResetVibrations(); });

}  // namespace engine::Handheld
