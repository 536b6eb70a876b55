/*
 * Passes the boot's requests on to the shared VTNative instance, to Common and to
 * DebugLogController, keeping no state of its own. Order matters in StartNativeBridge: the capture
 * hooks are filled in before the bridge starts, so they are in place for whatever it does from
 * then on.
 */
#include "platform/boot/boot_links.h"

#include "platform/analytics/debug_log_controller.h"
#include "platform/device/vt_capture_helper.h"
#include "platform/native/native_action.h"
#include "platform/native/vt_native.h"
#include "platform/sound/common.h"

namespace boot_links {

void ConnectNativeBridge() {
  // Filled by position, so the order must match the members of the capture struct. The first two
  // hooks take a path and report success; the last two return a string, empty when the helper has
  // no result.
  VTNative::capture = {
      [](const engine::Texture2D& texture, const std::string& path) {
        return VTCaptureHelper::SaveTextureToDisk(texture, path).has_value();
      },
      [](const std::string& path) { return VTCaptureHelper::SaveLastScreenshot(path, false); },
      [](const engine::Texture2D& texture) {
        return VTCaptureHelper::SaveTextureToTemporaryFolderPath(texture).value_or("");
      },
      [] { return VTCaptureHelper::SaveLastScreenshot(false).value_or(""); }};
}

void StartNativeBridge() {
  ConnectNativeBridge();
  VTNative::Instance().Start();
}

void NativeCallback(const std::string& message) { VTNative::Instance().Native_Callback(message); }

void ConfirmQuit() { VTNative::Instance().CallAction_Void(VTNativeAction::ACTION_VOID_CONFIRM_QUIT, ""); }

void ClearAllLocalNotifications() { VTNative::Instance().ClearAllLocalNotifications(); }

void AddCommonLocalNotifications() {
  // The texts are looked up at each call, not kept from an earlier one.
  VTNative::Instance().AddCommonLocalNotifications(
      Common::GetString("nextday"), Common::GetString("thirdday"), Common::GetString("fourthday"));
}

bool IsMaxSDKInitialized() { return Common::IsMaxSDKInitialized(); }

void ResetForTests() { Common::ResetAdStatics(); }

void MarkAppOpen() { DebugLogController::markAppOppn(); }
void MarkLoadingStart() { DebugLogController::markLoadingStart(); }
void MarkLoadingEnd() { DebugLogController::markLoadingEnd(); }

}  // namespace boot_links
