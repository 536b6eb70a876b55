/*
 * Keeps a single application object: the first to wake claims AppInstance, hooks itself to the
 * native bridge and survives scene loads, while a later one destroys its own object. Named
 * messages registered in the constructor are passed on to the bridge or to listeners. Update
 * stamps the real time, and Busy measures from that stamp how long the frame has run.
 */
#include "platform/boot/qs_application.h"

#include <chrono>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/run_state.h"
#include "platform/boot/boot_links.h"
#include "platform/native/vt_native.h"
#include "platform/sound/qs_sound2d.h"

namespace {
// Taken during static initialisation from a steady clock, so changes to the system time do not
// disturb the measured seconds.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();
}

QSApplication::QSApplication() {
  RegisterMessage("Native_Callback", [this](const std::string& param) { Native_Callback(param); });
  RegisterMessage("ApplicationDidEnterBackground", [this] { ApplicationDidEnterBackground(); });
  RegisterMessage("ApplicationWillEnterForeground", [this] { ApplicationWillEnterForeground(); });
}

void QSApplication::Awake() {
  gameObject().SetName(kHostName);
  // A virtual call: a derived override runs from here and uses the base's result to decide whether
  // to go on.
  SuperOnAwake();
}

bool QSApplication::SuperOnAwake() {
  if (AppInstance) {
    engine::Debug::LogError(
        "VTLibrary: There can be only one instance for QSApplication. This gameObject would be destroyed");
    engine::Destroy(gameObject());
    return false;
  }
  engine::Application::SetTargetFrameRate(kTargetFrameRate);
  AppInstance = this;
  isInstance_ = true;
  // The bridge's more-game messages (actions 68 to 70) reach this instance.
  engine::Ref<QSApplication> self(this);
  // The hook is static and can outlive this object, so it holds a Ref and checks it at each call;
  // a captured this could dangle.
  VTNative::applicationMoreGameEvent = [self](MoreGameEvent e) {
    if (QSApplication* app = self.get()) app->OnMoreGameEvent(e);
  };
  gameObject().AddComponent<QSSound2D>();
  engine::DontDestroyOnLoad(gameObject());
  return true;
}

void QSApplication::Start() { OnApplicationStart(); }

void QSApplication::Update() { RealTimeAtFrameStartSinceStartup = RealTimeSinceStartup(); }

void QSApplication::OnDestroy() {
  // A rejected duplicate never set isInstance_, so its destruction leaves the live instance and
  // its hook untouched.
  if (!isInstance_ || AppInstance.get() != this) return;
  AppInstance = {};
  VTNative::applicationMoreGameEvent = nullptr;
}

void QSApplication::Native_Callback(const std::string& param) { boot_links::NativeCallback(param); }

void QSApplication::ApplicationDidEnterBackground() { onApplicationDidEnterBackground.Invoke(); }

void QSApplication::ApplicationWillEnterForeground() { onApplicationWillEnterForeground.Invoke(); }

void QSApplication::OnMoreGameEvent(MoreGameEvent e) { onMoreGameEventCallback.Invoke(e); }

double QSApplication::RealTimeSinceStartup() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
}

bool QSApplication::Busy() {
  // With the stamp at 12.0 and the clock at 12.5, 0.5 s is compared with kBusySeconds; a frame
  // exactly at the limit is not yet busy.
  return RealTimeSinceStartup() - RealTimeAtFrameStartSinceStartup > kBusySeconds;
}

void QSApplication::ResetStatics() {
  AppInstance = {};
  VTNative::applicationMoreGameEvent = nullptr;
  // OnDestroy leaves the listeners subscribed; they are dropped here, so none carries over into
  // the next run.
  onApplicationDidEnterBackground.RemoveAllListeners();
  onApplicationWillEnterForeground.RemoveAllListeners();
  onMoreGameEventCallback.RemoveAllListeners();
  RealTimeAtFrameStartSinceStartup = 0;
}

TN_RUN_STATE("QSApplication", [] { QSApplication::ResetStatics(); });
