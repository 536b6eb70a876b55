// What the consent pages ask of the native bridge, in one place: the ad
// SDK's consent state, the advertising consent handed back, and the device
// identifier.
#pragma once

#include <functional>
#include <string>

namespace ConsentNative {

enum class Answer { SdkNotInitialised, HasConsent, NoConsent };

Answer GetAdsConsent();
void SetAdsConsent(bool consent);
std::string GetDeviceUID();

// Stands in for the native bridge (tests); unset functions go to the bridge.
struct Backend {
  std::function<Answer()> getAdsConsent;
  std::function<void(bool)> setAdsConsent;
  std::function<std::string()> getDeviceUID;
};
void SetBackend(Backend backend);

}  // namespace ConsentNative
