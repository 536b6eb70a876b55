#include "platform/boot/boot_links.h"

#include <cstdint>

#include "platform/analytics/debug_log_controller.h"

namespace boot_links {

namespace {
// Stand-in for the ads layer's own poll: false for the first six calls of the run.
int32_t maxSdkTest = 0;
}  // namespace

void StartNativeBridge() {}
void NativeCallback(const std::string&) {}
void ConfirmQuit() {}
void ClearAllLocalNotifications() {}
void AddCommonLocalNotifications() {}

bool IsMaxSDKInitialized() {
  if (maxSdkTest <= 5) {
    ++maxSdkTest;
    return false;
  }
  return true;
}

void ResetForTests() { maxSdkTest = 0; }

void MarkAppOpen() { DebugLogController::markAppOppn(); }
void MarkLoadingStart() { DebugLogController::markLoadingStart(); }
void MarkLoadingEnd() { DebugLogController::markLoadingEnd(); }

}  // namespace boot_links
