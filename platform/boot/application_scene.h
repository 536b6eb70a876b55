// The boot scene's application component: on top of the framework's
// application object it runs the boot (native bridge, the wait for the ads
// layer, the configuration tables, the remote configuration, the first
// analytics records), asks the native layer to confirm quitting on the back
// key, and re-schedules the reminders when the app loses focus. The loading
// screen opens the game once AppInitializeOver is set.
#pragma once

#include <cstdint>
#include <string>

#include "engine/routine.h"
#include "game/stored_keys.h"
#include "platform/boot/qs_application.h"

class ApplicationScene : public QSApplication {
  TN_COMPONENT(ApplicationScene)
 public:
  // Stored int, absent 0: a level was started in this run (the boot resets it).
  static constexpr const char* kIsStartKey = kIsStart.key;
  // Ads-layer polls the boot waits through, 1 s apart, before it goes on.
  static constexpr int kMaxAdLayerWaits = 15;

  // Boot state: false until the boot has finished / the tables are loaded.
  static inline bool AppInitializeOver = false;
  static inline bool Inited = false;
  static inline int32_t delayCount = 0;
  // The configuration server's base address from the command line; when
  // empty the stored "configUrl" is used, and without one the request fails
  // at once.
  static inline std::string configUrlOption;

  // The app's package identifier, posted with the configuration request.
  std::string gamePackage = "com.tidynest.game";

  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void Serialize(engine::Archive& ar) override;

  // The base address the boot posts to: the option, else the stored setting.
  static std::string ConfigBaseUrl();
  static void ResetStatics();

 protected:
  bool SuperOnAwake() override;

 private:
  engine::Routine Boot();
  engine::Routine AdLayerWait();
  // Posts the request and reads the answer; false with `error` when there is
  // no usable answer.
  engine::Routine FetchConfig(std::string* error, bool* stored);
};

// Registers QSApplication, ApplicationScene and Loading.
void RegisterBootComponents();
