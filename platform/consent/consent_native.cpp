/*
 * Passes the consent pages' questions to VTNative, unless a replacement function is installed for
 * the call in hand. Each of the three functions is looked up separately, so a Backend may replace
 * one and leave the others on the bridge.
 */
#include "platform/consent/consent_native.h"

#include <utility>

#include "platform/native/vt_native.h"

namespace ConsentNative {
namespace {

Backend& Installed() {
  static Backend backend;
  return backend;
}

}  // namespace

Answer GetAdsConsent() {
  if (Installed().getAdsConsent) return Installed().getAdsConsent();
  switch (VTNative::Instance().GetGDPRAdsConsent()) {
    case GDPRConsentStatus::SDK_NOT_INITIALIZED:
      return Answer::SdkNotInitialised;
    case GDPRConsentStatus::NO_USER_CONSENT:
      return Answer::NoConsent;
    // Leaves the switch for the HasConsent return below.
    case GDPRConsentStatus::HAS_USER_CONSENT:
      break;
  }
  return Answer::HasConsent;
}

void SetAdsConsent(bool consent) {
  if (Installed().setAdsConsent)
    Installed().setAdsConsent(consent);
  else
    VTNative::Instance().SetGDPRAdsConsent(consent);
}

std::string GetDeviceUID() {
  if (Installed().getDeviceUID) return Installed().getDeviceUID();
  return VTNative::Instance().GetDeviceUID();
}

// Replaces the whole set: an empty Backend puts the three calls back on the bridge.
void SetBackend(Backend backend) { Installed() = std::move(backend); }

}  // namespace ConsentNative
