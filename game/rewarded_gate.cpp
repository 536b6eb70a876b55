/*
 * Runs a rewarded action at once, or keeps it under its reward code and asks for a video when the
 * stored switch is 1.
 */
#include "game/rewarded_gate.h"

#include <utility>

#include "game/rv_tip.h"
#include "platform/ads/ad_callback_obj.h"
#include "platform/ads/ad_keys.h"
#include "platform/ads/reward_dispatch.h"
#include "platform/analytics/debug_log_controller.h"

void ThroughRewardedVideo(int32_t rewardCode, std::function<void()> completion) {
  if (ReadInt(kIsOpenRewardedVideo) == 1) {
    // A video that cannot come is said so (the action stays undone).
    AdCallbackObj::onRewardedVideoUnavailable = [] { RvTip::Show(RvTip::kNoVideo); };
    // Stored before the video is requested, so a reward that comes at once finds its completion.
    SetRewardCompletion(rewardCode, std::move(completion));
    DebugLogController::showRewardVideoAd(rewardCode);
    return;
  }
  if (completion) completion();
}
