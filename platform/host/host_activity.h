// The app's host activity: the program around the game that runs the ad
// mediation SDK and the analytics services. The game calls it by method name
// ("showRewardVideoAd", "onEvent", ...) with no argument or one string; the
// host answers ad events by calling the ad-callback component by name.
//
// One activity is current per process (the desktop host in this build; none
// in tests unless they install one). Current() may be called from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class HostActivity {
 public:
  virtual ~HostActivity() = default;

  // Runs the host method `method`; false when the host has no such method.
  // A host that fails inside the call throws.
  virtual bool Call(std::string_view method, std::optional<std::string_view> arg = {}) = 0;
  // Queries ("getAppPackageName", "getAppVersionCode"); "" / 0 when unknown.
  virtual std::string CallString(std::string_view /*method*/) { return ""; }
  virtual int32_t CallInt(std::string_view /*method*/) { return 0; }

  static std::shared_ptr<HostActivity> Current();
  static void SetCurrent(std::shared_ptr<HostActivity> activity);
};
