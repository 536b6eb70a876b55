#include "platform/consent/consent_native.h"

#include <utility>

namespace ConsentNative {
namespace {

Backend& Installed() {
  static Backend backend;
  return backend;
}

}  // namespace

// Until the bridge exists its test-mode answers stand in for it.
Answer GetAdsConsent() {
  if (Installed().getAdsConsent) return Installed().getAdsConsent();
  return Answer::HasConsent;
}

void SetAdsConsent(bool consent) {
  if (Installed().setAdsConsent) Installed().setAdsConsent(consent);
}

std::string GetDeviceUID() {
  if (Installed().getDeviceUID) return Installed().getDeviceUID();
  return "unknown";
}

void SetBackend(Backend backend) { Installed() = std::move(backend); }

}  // namespace ConsentNative
