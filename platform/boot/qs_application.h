// The framework's application component: the one process-wide application
// object. It names its object "_VTLibraryHost_" (where the native layer
// sends its messages), holds the sound manager, survives every scene load,
// and raises the app's life-cycle events. A second one destroys itself.
// The native layer calls "Native_Callback", "ApplicationDidEnterBackground"
// and "ApplicationWillEnterForeground" by name on that object.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/messages.h"
#include "engine/object.h"
#include "engine/signal.h"
#include "platform/native/native_types.h"

class QSApplication : public engine::Component, public engine::MessageReceiver {
  TN_COMPONENT(QSApplication)
 public:
  QSApplication();

  static constexpr const char* kHostName = "_VTLibraryHost_";
  static constexpr int kTargetFrameRate = 60;
  // Real seconds a frame may take before the app counts as busy.
  static constexpr double kBusySeconds = 0.016;

  // The instance; empty until one wakes, and again once it is destroyed.
  static inline engine::Ref<QSApplication> AppInstance;
  static inline engine::Signal<> onApplicationDidEnterBackground;
  static inline engine::Signal<> onApplicationWillEnterForeground;
  static inline engine::Signal<MoreGameEvent> onMoreGameEventCallback;
  // Real seconds since start-up at the start of the current frame (taken at
  // every frame update, from the wall clock also in headless runs).
  static inline double RealTimeAtFrameStartSinceStartup = 0;

  void Awake() final;
  void Start() final;
  void Update() override;
  void OnDestroy() override;

  // Entry of every message of the native layer: handed to the native bridge.
  void Native_Callback(const std::string& param);
  void ApplicationDidEnterBackground();
  void ApplicationWillEnterForeground();
  void OnMoreGameEvent(MoreGameEvent e);

  // More than kBusySeconds of real time have passed since the frame started.
  static bool Busy();
  // Real seconds since the process started.
  static double RealTimeSinceStartup();

  // Back to the state of a fresh process (tests).
  static void ResetStatics();

 protected:
  // The single-instance step of waking; false when this one was refused.
  virtual bool SuperOnAwake();
  virtual void OnApplicationStart() {}

 private:
  bool isInstance_ = false;
};
