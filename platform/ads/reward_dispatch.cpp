/*
 * Keeps one completion per reward code and runs the one that matches the stored "adType" when a
 * reward arrives. A request fills a slot through SetRewardCompletion, and DispatchReward empties
 * it again. The slots have no lock, so these functions must stay on one thread.
 */
#include "platform/ads/reward_dispatch.h"

#include <array>
#include <exception>
#include <utility>

#include "engine/log.h"
#include "engine/run_state.h"
#include "platform/ads/ad_keys.h"
#include "platform/analytics/debug_log_controller.h"

namespace {
using Codes = AnalyticsEventCodes;

// Slots are indexed by the code itself, so there are 11 for codes 1 to 10 and slot 0 stays unused.
std::array<std::function<void()>, kLastRewardCode + 1>& Completions() {
  static std::array<std::function<void()>, kLastRewardCode + 1> completions;
  return completions;
}
}  // namespace

void SetRewardCompletion(int32_t code, std::function<void()> completion) {
  if (code < kFirstRewardCode || code > kLastRewardCode) {
    engine::Debug::LogWarning("Rewarded video: no reward code " + std::to_string(code));
    return;
  }
  Completions()[static_cast<size_t>(code)] = std::move(completion);
}

void ClearRewardCompletions() {
  for (auto& c : Completions()) c = nullptr;
}

void DispatchReward() {
  const int32_t code = ReadInt(kAdType);
  // An absent "adType" reads as 0 and ends here; the report further down is still made.
  if (code < kFirstRewardCode || code > kLastRewardCode) {
    engine::Debug::LogWarning("Rewarded video: a reward for the stored code " + std::to_string(code) +
                              " grants nothing");
  } else {
    // One pending video at a time: the completion is used up by its reward.
    std::function<void()> completion = std::exchange(Completions()[static_cast<size_t>(code)], nullptr);
    // The slot is already empty, so a completion may register a new one for its own code without
    // losing it.
    if (completion) {
      try {
        completion();
      } catch (const std::exception& e) {
        engine::Debug::LogError("Rewarded video: the reward of code " + std::to_string(code) +
                                " failed: " + e.what());
      }
    } else {
      engine::Debug::LogWarning("Rewarded video: a reward for code " + std::to_string(code) +
                                " with nothing waiting for it");
    }
    // Runs even when no completion was waiting or it threw a std::exception.
    if (code == 5 || code == 7 || code == 8 || code == 9) WriteInt(kCuntDown, 1);
  }
  if (ReadInt(kIsOpenLog) == 1) {
    const LogJsonEntity record = DebugLogController::getRewardedVideoAdCommonEntity(
        Codes::SDKCallback_RewardedVideo_OnAdReceivedRewardEvent);
    DebugLogController::reportLog("激励视频广告获得奖励", &record);
  } else {
    engine::Debug::Log("关闭激励视频广告获得奖励日志上报");
  }
}

TN_RUN_STATE("reward completions", [] { ClearRewardCompletions(); });
