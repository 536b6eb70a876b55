/*
 * Runs the bridge's features against stored answers instead of a device. Permission, user level,
 * store name and album methods go through the primitives, which look an action up in
 * desktopAnswers_ or hand it to onDropped. An answer therefore has to be set before the method
 * that asks for it, and the store name is kept from its first query until ResetRunFields. Album
 * saves ask for a folder, write the file and only then send the follow-up actions.
 */
#include "platform/native/vt_native_android.h"

#include <ctime>
#include <filesystem>

#include "content/setting_asset.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/run_state.h"
#include "platform/native/native_action.h"
#include "platform/native/native_message.h"

using A = VTNativeAction;
namespace keys = native_keys;

// Words must match exactly: "has" gives "11", while "Has" gives nothing, which the caller can tell
// apart from a real answer.
std::optional<std::string> DesktopConsentAnswer(const std::string& word) {
  if (word == "has") return "11";
  if (word == "none") return "10";
  if (word == "uninitialised") return "00";
  return std::nullopt;
}

// The cast is unchecked, so it holds only while Instance() really is this variant.
VTNative_Android& VTNative_Android::Current() { return static_cast<VTNative_Android&>(VTNative::Instance()); }

void VTNative_Android::ResetRunFields() {
  VTNative_Mobile::ResetRunFields();
  storeName_.reset();
  desktopAnswers_.clear();
  onDropped = nullptr;
  lastNotificationParam_.clear();
}

// The one bridge's fields belong to one run.
TN_RUN_STATE("VTNative_Android", [] {
  // The checked cast gives null for another variant, and the reset is then skipped.
  if (auto* android = dynamic_cast<VTNative_Android*>(&VTNative::Instance())) android->ResetRunFields();
});

void VTNative_Android::CallAction_Void(int actiontype, const std::string& param) {
  // Calling an empty std::function throws, hence the test before it.
  if (onDropped) onDropped(actiontype, param);
}

std::string VTNative_Android::CallAction_Retstr(int actiontype, const std::string& /*param*/) {
  // Using find avoids creating an empty entry that would replace "unknown" on the next query. The
  // parameter plays no part, so an action has one answer whatever is asked with it.
  auto it = desktopAnswers_.find(actiontype);
  return it != desktopAnswers_.end() ? it->second : "unknown";
}

void VTNative_Android::CallAction_Void_Callback(int actiontype, int /*callbackTag*/, const std::string& param,
                                                NativeCallback callbackDelegate) {
  // The callback is stored before the watcher runs, so a watcher that answers straight away finds
  // it in place.
  RememberCallback(std::move(callbackDelegate));
  if (onDropped) onDropped(actiontype, param);
}

void VTNative_Android::Start() { LogTestModeError(); }

void VTNative_Android::SetVantoNativeAndroidVersion(int version) {
  // Only a yes writes the preference; any other answer leaves an earlier 1 standing.
  if (CallAction_Retstr(A::_ACTION_RETSTR_VANTO_ANDROID_NATIVE_VERSION, std::to_string(version)) ==
      VTNativeAction::ACTION_RESULT_YES)
    engine::PlayerPrefs::SetInt(keys::kNewVantoAndroidNativeVersion, 1);
}

bool VTNative_Android::IsUseNewAndroidAdRule() {
  return engine::PlayerPrefs::GetInt(keys::kNewVantoAndroidNativeVersion,
                                     keys::kNewVantoAndroidNativeVersionDefault) == 1;
}

int VTNative_Android::GetUserLevel() {
  const std::string answer = CallAction_Retstr(A::_ACTION_RETSTR_USER_INFO, "");
  // The whole answer is compared, so "2" gives 2 while "12" or "unknown" gives 0.
  if (answer == "1" || answer == "2" || answer == "3") return answer[0] - '0';
  return 0;
}

void VTNative_Android::ShowBanner(const std::string& /*adsId*/, char /*adSize*/, int /*x*/, int /*y*/) {
  // Listeners are told although no banner appears, and the base method is not called, so the
  // watcher sees no banner action.
  onCallShowBanner.Raise();
  LogTestModeError();
}

BannerSize VTNative_Android::GetBannerRealSize(char adSize) {
  return ParseBannerSize(CallAction_Retstr(A::_ACTION_RETSTR_GET_BANNER_REAL_SIZE, std::string(1, adSize)));
}

std::string VTNative_Android::GetPlatformStoreName() {
  // The optional tells "not asked yet" from an empty answer, so even an empty name is asked for
  // once.
  if (!storeName_) storeName_ = CallAction_Retstr(A::_ACTION_RETSTR_GET_PLATFORM_STORE_NAME, "");
  return *storeName_;
}

std::string VTNative_Android::GetChannelName() {
  // Without a settings record the name is empty, which CachedChannelName treats as not cached and
  // asks for again next time.
  auto record = SettingReader::Record();
  return record ? record->channelName : std::string();
}

bool VTNative_Android::CheckPermission(const std::string& permission) {
  return CallAction_Retstr(A::_ACTION_RETSTR_HAS_PERMISSION, permission) == VTNativeAction::ACTION_RESULT_YES;
}

void VTNative_Android::RequestCameraPermission() {
  CallAction_Void(A::_ACTION_VOID_REQUEST_PERMISSION, "android.permission.CAMERA");
}

void VTNative_Android::AddLocalNotification(const std::string& notifiText, float waitSecond,
                                            bool clearAllNotifi, const std::string& soundFileName) {
  // Test mode builds the parameter and sends nothing.
  lastNotificationParam_ = NativeNotificationParam(notifiText, waitSecond, clearAllNotifi, soundFileName);
}

namespace {

// The album folder the native layer named; nothing unless it is an existing
// absolute folder (test mode's "unknown" is none, so nothing is written in
// the working folder).
std::optional<std::filesystem::path> AlbumFolder(const std::string& answer) {
  // The error code overload makes a failing folder check return false instead of throwing.
  std::error_code ec;
  std::filesystem::path folder(answer);
  if (answer.empty() || !folder.is_absolute() || !std::filesystem::is_directory(folder, ec)) {
    engine::Debug::LogWarning("SaveToSystemAlbum: no album folder (\"" + answer + "\"); nothing saved");
    return std::nullopt;
  }
  return folder;
}

// Local time to the second gives 14 digits plus ".png", 18 characters, well inside the buffer.
std::string AlbumFileName() {
  const std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S.png", &now);
  return text;
}

}  // namespace

void VTNative_Android::SaveTextureToSystemAlbum(const engine::Texture2D& texture,
                                                const std::string& folderName) {
  const auto folder = AlbumFolder(CallAction_Retstr(A::ACTION_RETSTR_GET_ALBUM_PATH, folderName));
  if (!folder) return;
  const std::string path = (*folder / AlbumFileName()).string();
  // The hook may be unset, and testing it first avoids calling an empty function. Unset and failed
  // both end here, before any rescan is requested.
  if (!capture.saveTextureToDisk || !capture.saveTextureToDisk(texture, path)) {
    engine::Debug::LogError("SaveTextureToSystemAlbum: could not write " + path);
    return;
  }
  // The rescan names the finished file, so it has to come after the write.
  CallAction_Void(A::ACTION_VOID_RESCAN_MEDIA_FILE, path);
  CallAction_Void(A::ACTION_IOS_SAVEPHOTO_TO_ALBUM, "");
}

void VTNative_Android::SaveLastScreenshotToSystemAlbum(const std::string& folderName) {
  const auto folder = AlbumFolder(CallAction_Retstr(A::ACTION_RETSTR_GET_ALBUM_PATH, folderName));
  if (!folder) return;
  const std::string path = (*folder / AlbumFileName()).string();
  // Follows the same steps as the texture save, but a missing or failing hook ends it without a
  // log line.
  if (!capture.saveLastScreenshot || !capture.saveLastScreenshot(path)) return;
  CallAction_Void(A::ACTION_VOID_RESCAN_MEDIA_FILE, path);
  CallAction_Void(A::ACTION_IOS_SAVEPHOTO_TO_ALBUM, "");
}
