/*
 * Reads three persisted numbers through one helper, which settles for each the cases of no number,
 * a number out of range and a usable one. The overloads with a store serve any given store; those
 * without arguments take the running engine's and leave reporting on.
 */
#include "game/stored_progress.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "game/game_manager.h"

namespace stored_progress {

namespace {

// The number under `key` clamped into [lo, hi]; `absent` when there is none.
int32_t Read(const engine::PrefsStore& store, const char* key, const char* what, int32_t absent, int32_t lo,
             int32_t hi, bool report) {
  const std::optional<int64_t> stored = store.GetWholeNumber(key);
  if (!stored) {
    // An absent key is ordinary and stays silent; only a key that is present without a number is
    // reported.
    if (report && store.HasKey(key))
      engine::Debug::LogWarning("GameManager: the stored " + std::string(what) + " ('" + key +
                                "') holds no number; using " + std::to_string(absent));
    return absent;
  }
  // Clamped while still 64 bits wide, because narrowing first could wrap: a stored 5000000000 cash
  // gives 2147483647, and a stored level of 0 gives 1.
  const int32_t value = static_cast<int32_t>(std::clamp<int64_t>(*stored, lo, hi));
  if (report && value != *stored)
    engine::Debug::LogWarning("GameManager: stored " + std::string(what) + " " + std::to_string(*stored) +
                              " is outside " + std::to_string(lo) + ".." + std::to_string(hi) + "; using " +
                              std::to_string(value));
  return value;
}

engine::PrefsStore& Current() { return engine::Engine::Current().prefs(); }

}  // namespace

int32_t Level(const engine::PrefsStore& store, bool report) {
  return Read(store, GameManager::levelSaveKey, "level", 1, 1, GameManager::levelCount, report);
}

int32_t Loop(const engine::PrefsStore& store, bool report) {
  return Read(store, GameManager::levelLoopKey, "loop count", 0, 0, INT32_MAX, report);
}

int32_t Cash(const engine::PrefsStore& store, bool report) {
  return Read(store, GameManager::CurrencySaveKey, "cash", 0, 0, INT32_MAX, report);
}

int32_t Level() { return Level(Current()); }
int32_t Loop() { return Loop(Current()); }
int32_t Cash() { return Cash(Current()); }

}  // namespace stored_progress
