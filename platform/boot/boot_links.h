// The boot's calls into the other platform services (native bridge, ads
// layer, analytics, strings), each one narrow named hook.
#pragma once

#include <string>

namespace boot_links {

// The native bridge: its album operations save through the capture helper.
void ConnectNativeBridge();
// Connects it and starts it (the boot's step, once per run).
void StartNativeBridge();
void NativeCallback(const std::string& message);
// Action 16: ask the native layer to confirm quitting.
void ConfirmQuit();
void ClearAllLocalNotifications();
// The reminders, with the localised texts of "nextday", "thirdday" and "fourthday".
void AddCommonLocalNotifications();

// The ads layer's initialised poll (it counts its calls).
bool IsMaxSDKInitialized();

// Analytics records.
void MarkAppOpen();
void MarkLoadingStart();
void MarkLoadingEnd();

// Back to the state of a fresh process (tests).
void ResetForTests();

}  // namespace boot_links
