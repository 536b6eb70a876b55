// The desktop's share of the native layer around the game: when the window
// is minimised and restored (the engine's application pause), it calls the
// application component's life-cycle methods by name on the object the
// native layer addresses, as a phone's native layer does when the app goes
// to the background and comes back.
#pragma once

#include <string>

#include "engine/component.h"

class DesktopLifecycle : public engine::Component {
  TN_COMPONENT(DesktopLifecycle)
 public:
  static constexpr const char* kObjectName = "DesktopLifecycle";
  static constexpr const char* kDidEnterBackground = "ApplicationDidEnterBackground";
  static constexpr const char* kWillEnterForeground = "ApplicationWillEnterForeground";

  // The object the calls go to (the application component's).
  std::string target;

  // Creates it on an object of its own that survives scene loads.
  static DesktopLifecycle& Create(std::string target);

  void OnApplicationPause(bool paused) override;
};
