#include "platform/boot/boot_links.h"

#include "platform/analytics/debug_log_controller.h"
#include "platform/sound/common.h"

namespace boot_links {

void StartNativeBridge() {}
void NativeCallback(const std::string&) {}
void ConfirmQuit() {}
void ClearAllLocalNotifications() {}
void AddCommonLocalNotifications() {}

bool IsMaxSDKInitialized() { return Common::IsMaxSDKInitialized(); }

void ResetForTests() { Common::ResetAdStatics(); }

void MarkAppOpen() { DebugLogController::markAppOppn(); }
void MarkLoadingStart() { DebugLogController::markLoadingStart(); }
void MarkLoadingEnd() { DebugLogController::markLoadingEnd(); }

}  // namespace boot_links
