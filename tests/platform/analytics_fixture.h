// A running engine with an in-memory settings store and a recording host
// activity, with the analytics and ad statics back at their process-start
// state around each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/player_prefs.h"
#include "engine/prefs.h"
#include "engine/run_state.h"
#include "platform/ads/reward_dispatch.h"
#include "platform/analytics/debug_log_controller.h"
#include "platform/analytics/firebase_log.h"
#include "platform/host/host_activity.h"

namespace analytics_test {

// Every call the game makes, in order.
class RecordingHost : public HostActivity {
 public:
  struct Call {
    std::string method;
    std::optional<std::string> arg;
  };
  bool Call(std::string_view method, std::optional<std::string_view> arg) override {
    std::lock_guard lock(mutex_);
    if (throwOn == method) throw std::runtime_error("host exploded");
    calls_.push_back(
        {std::string(method), arg ? std::optional<std::string>(std::string(*arg)) : std::nullopt});
    return true;
  }
  std::vector<struct Call> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // The arguments of every call of `method`.
  std::vector<std::string> args(std::string_view method) const {
    std::vector<std::string> out;
    for (const auto& c : calls())
      if (c.method == method) out.push_back(c.arg.value_or(""));
    return out;
  }
  std::vector<std::string> events() const { return args("onEvent"); }
  std::string throwOn;

 private:
  mutable std::mutex mutex_;
  std::vector<struct Call> calls_;
};

class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() {
    Reset();
    engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{});
    engine_->SetPrefs(engine::PrefsStore::InMemory());
    HostActivity::SetCurrent(host_);
  }
  ~AnalyticsTest() override {
    engine_.reset();
    Reset();
  }
  static void Reset() { engine::ResetRunState(); }
  // The controller on an object of its own (it fetches the host as it wakes).
  DebugLogController& AddController() {
    return *engine::GameObject::Create("DebugLog").AddComponent<DebugLogController>();
  }

  std::shared_ptr<RecordingHost> host_ = std::make_shared<RecordingHost>();
  std::unique_ptr<engine::Engine> engine_;
  engine::LogCapture log_;
};

}  // namespace analytics_test
