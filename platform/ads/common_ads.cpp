// The ad helpers of Common.
#include "engine/run_state.h"
#include "platform/sound/common.h"

namespace {
// Polls that answer "not yet" before the SDK counts as initialised.
constexpr int32_t kMaxSdkPollsBeforeReady = 5;
}  // namespace

bool Common::IsMaxSDKInitialized() {
  if (maxSdkTest <= kMaxSdkPollsBeforeReady) {
    ++maxSdkTest;
    return false;
  }
  return true;
}

Common::AdsPosition Common::GetAdsLastPos() { return s_lastAdPos; }

void Common::ResetAdStatics() {
  s_lastAdPos = AdsPosition::Bottom;
  maxSdkTest = 0;
}

TN_RUN_STATE("Common (ads)", [] { Common::ResetAdStatics(); });
