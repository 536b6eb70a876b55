// The one gate every rewarded action passes: with the stored switch
// "isOpenRewardedVideo" at 1 the action asks for a rewarded video under its
// reward code and runs when the reward arrives; otherwise it runs at once.
#pragma once

#include <cstdint>
#include <functional>

void ThroughRewardedVideo(int32_t rewardCode, std::function<void()> completion);
