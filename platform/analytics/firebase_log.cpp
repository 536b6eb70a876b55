/*
 * Compares counts with fixed milestone tables and sends those that match as a name with the number
 * appended. A coroutine on the component supplies the minute counts, while level and pass counts
 * come in through static calls that need no live instance. Awake settles which object holds the
 * shared instance; Start and OnDestroy compare against it, so a rejected duplicate neither counts
 * minutes nor clears the holder's reference.
 */
#include "platform/analytics/firebase_log.h"

#include <algorithm>
#include <array>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/run_state.h"
#include "platform/analytics/debug_log_controller.h"

namespace {
constexpr std::array<int32_t, 12> kTimeMinutes{1, 2, 3, 4, 5, 7, 10, 15, 20, 25, 30, 40};
constexpr std::array<int32_t, 19> kLevels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 30, 40, 50, 60, 70, 80};
constexpr std::array<int32_t, 21> kPasses{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 13,
                                          16, 19, 20, 23, 26, 29, 30, 40, 50, 100};
constexpr float kMinute = 60.0f;

template <size_t N>
bool In(const std::array<int32_t, N>& list, int32_t n) {
  return std::find(list.begin(), list.end(), n) != list.end();
}
}  // namespace

void FirebaseLog::Awake() {
  // A holder already being destroyed does not block a successor. Its late OnDestroy then finds
  // another instance in place and leaves it alone.
  if (FirebaseLog* held = instance.get(); held && held != this && !held->isDestroying()) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  if (!transform().parent()) engine::DontDestroyOnLoad(gameObject());
}

void FirebaseLog::Start() {
  if (instance.get() == this) StartCoroutine(PlayTime());
}

void FirebaseLog::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

engine::Routine FirebaseLog::PlayTime() {
  for (;;) {
    // Counted before the wait, so after the first 60 s the check sees 1 and sends "gameTime1";
    // minute 6 is counted but sends nothing.
    ++delayCount;
    co_await engine::WaitForSeconds(kMinute);
    if (IsTimeMilestone(delayCount)) onEvent(gameTime + std::to_string(delayCount));
  }
}

void FirebaseLog::onEvent(const std::string& eventStr) { DebugLogController::trackEvent(eventStr); }

bool FirebaseLog::IsTimeMilestone(int32_t minutes) { return In(kTimeMinutes, minutes); }
bool FirebaseLog::IsLevelMilestone(int32_t num) { return In(kLevels, num); }
bool FirebaseLog::IsPassMilestone(int32_t num) { return In(kPasses, num); }

void FirebaseLog::GameLevel(const std::string& name, int32_t num) {
  if (IsLevelMilestone(num)) onEvent(name + std::to_string(num));
}

void FirebaseLog::FirebaseLogEvent(const std::string& name, int32_t num) {
  if (IsPassMilestone(num)) onEvent(name + std::to_string(num));
}

void FirebaseLog::incrementNum(const std::string& name) {
  engine::PlayerPrefs::SetInt(
      name, engine::PlayerPrefs::HasKey(name) ? engine::PlayerPrefs::GetInt(name, 0) + 1 : 1);
}

int32_t FirebaseLog::getNum(const std::string& name) {
  // Reading an absent key has a side effect: the stored 1 makes a following incrementNum give 2,
  // while incrementNum on its own would give 1.
  if (!engine::PlayerPrefs::HasKey(name)) {
    engine::PlayerPrefs::SetInt(name, 1);
    return 1;
  }
  return engine::PlayerPrefs::GetInt(name, 1);
}

TN_RUN_STATE("FirebaseLog", [] { FirebaseLog::instance.reset(); });
