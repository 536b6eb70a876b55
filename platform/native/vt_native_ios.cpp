/*
 * Carries the operations of the shared mobile layer to iOS through a set of replaceable transport
 * functions. Plain sends, questions with a text answer and requests with a callback each have
 * their own function, and one that is not installed turns its call into a no-op or an empty
 * answer. Banners, notifications and album saves add their iOS checks first and then use the same
 * route.
 */
#include "platform/native/vt_native_ios.h"

#include <filesystem>

#include "engine/application.h"
#include "engine/log.h"
#include "platform/native/native_action.h"

using A = VTNativeAction;

void VTNative_IOS::CallAction_Void(int actiontype, const std::string& param) {
  // An empty std::function throws when called, hence the test. Without a transport the message is
  // dropped silently.
  if (transport.send) transport.send(actiontype, param);
}

std::string VTNative_IOS::CallAction_Retstr(int actiontype, const std::string& param) {
  // An absent transport reads as an empty answer, which HasIDFA takes for "no".
  return transport.ask ? transport.ask(actiontype, param) : std::string();
}

void VTNative_IOS::CallAction_Void_Callback(int actiontype, int callbackTag, const std::string& param,
                                            NativeCallback callbackDelegate) {
  // Stored before the request goes out, so an answer that arrives while the send is still running
  // meets the new callback.
  RememberCallback(std::move(callbackDelegate));
  if (transport.sendWithTag) transport.sendWithTag(actiontype, callbackTag, param);
}

void VTNative_IOS::ShowBanner(const std::string& adsId, char adSize, int x, int y) {
  // Raised ahead of the start check, so listeners hear of refused calls as well.
  onCallShowBanner.Raise();
  // A banner before the start is treated as fatal: the application is asked to quit instead of
  // just skipping the banner.
  if (!s_started) {
    engine::Debug::LogError("QSUtils not started, quiting!");
    QuitApplication();
    return;
  }
  VTNative::ShowBanner(adsId, adSize, x, y);
}

bool VTNative_IOS::HasIDFA() { return !CallAction_Retstr(A::ACTION_RETSTR_GET_IDFA_ORIGINAL, "").empty(); }

void VTNative_IOS::AddLocalNotification(const std::string& notifiText, float waitSecond, bool clearAllNotifi,
                                        const std::string& soundFileName) {
  // The sound goes along only when a file of that name lies beside the app's data.
  std::error_code ec;
  // With the error code overload a file system error counts as "no such file" instead of throwing.
  // For a data path "/app/Data" and the sound "ding.wav" the file looked for is "/app/ding.wav".
  const bool soundExists =
      !soundFileName.empty() &&
      std::filesystem::exists(engine::Application::dataPath() + "/../" + soundFileName, ec);
  CallAction_Void(
      A::_ACTION_VOID_LOCAL_NOTIFI_ADD,
      NativeNotificationParam(notifiText, waitSecond, clearAllNotifi, soundExists ? soundFileName : ""));
}

void VTNative_IOS::SaveTextureToSystemAlbum(const engine::Texture2D& texture,
                                            const std::string& /*folderName*/) {
  // The native side receives a file path, not pixels, so the texture must first be written to a
  // temporary file. A missing capture function and a failed save both show up as an empty path.
  const std::string path =
      capture.saveTextureToTemporaryFolder ? capture.saveTextureToTemporaryFolder(texture) : "";
  if (path.empty()) {
    engine::Debug::LogError("SaveTextureToSystemAlbum: the texture could not be saved");
    return;
  }
  CallAction_Void(A::ACTION_IOS_SAVEPHOTO_TO_ALBUM, path);
}

void VTNative_IOS::SaveLastScreenshotToSystemAlbum(const std::string& /*folderName*/) {
  const std::string path =
      capture.saveLastScreenshotToTemporaryFolder ? capture.saveLastScreenshotToTemporaryFolder() : "";
  // Unlike the texture variant, an empty path ends the call without a log entry.
  if (!path.empty()) CallAction_Void(A::ACTION_IOS_SAVEPHOTO_TO_ALBUM, path);
}
