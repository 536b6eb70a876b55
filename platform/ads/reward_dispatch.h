// The reward codes of the rewarded actions and the dispatch that runs the
// completion of the code stored under "adType" when the host reports a
// reward. Main thread only (the ad callback queues the dispatch there).
#pragma once

#include <cstdint>
#include <functional>

inline constexpr int32_t kFirstRewardCode = 1;
inline constexpr int32_t kLastRewardCode = 10;

// The completion a reward of `code` runs; the latest request of a code wins.
void SetRewardCompletion(int32_t code, std::function<void()> completion);
// Runs the completion of the stored "adType" (then stores 1 under "CuntDown"
// for codes 5, 7, 8 and 9) and reports the reward while "isOpenLog" is 1.
void DispatchReward();
void ClearRewardCompletions();
