#include "game/rewarded_gate.h"

void ThroughRewardedVideo(int32_t /*rewardCode*/, std::function<void()> completion) {
  // The ads layer (which stores the code under "adType" and runs the
  // completion when the host reports the reward) comes later; until then
  // every rewarded action is granted at once, whatever "isOpenRewardedVideo" holds.
  if (completion) completion();
}
