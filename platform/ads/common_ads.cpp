// The ad helpers of Common.
#include "engine/run_state.h"
#include "platform/native/native_constants.h"
#include "platform/native/vt_native.h"
#include "platform/sound/common.h"

namespace {
// Polls that answer "not yet" before the SDK counts as initialised.
constexpr int32_t kMaxSdkPollsBeforeReady = 5;
}  // namespace

bool Common::IsMaxSDKInitialized() {
  // Counting from 0, calls that find 0 to 5 answer false and raise the counter; the call that
  // finds 6 answers true, as do later ones.
  if (maxSdkTest <= kMaxSdkPollsBeforeReady) {
    ++maxSdkTest;
    return false;
  }
  return true;
}

Common::AdsPosition Common::GetAdsLastPos() { return s_lastAdPos; }

bool Common::IsAuditPackage() {
  const std::string channel = VTNative::Instance().CachedChannelName();
  return channel == "TELECOM" || channel == "AUDIT";
}

// An audit package counts as ad-free whatever the native side says about a purchase.
bool Common::IsAdsRemoved() { return IsAuditPackage() || VTNative::Instance().IsAdsRemoved(); }

bool Common::IsAdsReallyVisible() { return !IsAdsRemoved() && VTNative::Instance().IsBannerReallyVisible(); }

void Common::ShowBanner(AdsPosition adPos) {
  // This return comes before the position is stored, so asking for Top while a Bottom banner is
  // visible leaves GetAdsLastPos at Bottom.
  if (IsAdsRemoved() || IsAdsReallyVisible()) return;
  s_lastAdPos = adPos;
  VTNative::Instance().ShowBanner(
      "", VTNativeConstants::ADSIZE_BANNER_AUTO, VTNativeConstants::ADPOS_X_CENTER,
      adPos == AdsPosition::Top ? VTNativeConstants::ADPOS_Y_TOP : VTNativeConstants::ADPOS_Y_BOTTOM);
}

BannerSize Common::GetAdsRealSize() {
  if (IsAdsRemoved()) return {};
  return VTNative::Instance().GetBannerRealSize(VTNativeConstants::ADSIZE_BANNER_AUTO);
}

void Common::ShowInterstitial() {
  // An interstitial that is not ready is skipped, not queued; the caller is not told.
  if (!IsAdsRemoved() && VTNative::Instance().IsInterstitialReady())
    VTNative::Instance().ShowInterstitial(InterstitialLocation::Default);
}

// Makes IsMaxSDKInitialized count its polls from the start again.
void Common::ResetAdStatics() {
  s_lastAdPos = AdsPosition::Bottom;
  maxSdkTest = 0;
}

TN_RUN_STATE("Common (ads)", [] { Common::ResetAdStatics(); });
