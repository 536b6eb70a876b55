// The Android variant, built in test mode: its primitives reach no native
// layer. Actions are dropped, string queries answer "unknown" and
// callback-style actions only remember their callback.
//
// On the desktop a query can be given another answer (SetDesktopAnswer), so
// that, for example, each consent answer can be seen; without one the answer
// is test mode's "unknown". What test mode drops can be watched (tests).
#pragma once

#include <functional>
#include <map>

#include "platform/native/vt_native_mobile.h"

class VTNative_Android : public VTNative_Mobile {
 public:
  VTNative_Android() = default;
  // The bridge of this build (VTNative::Instance() is always this variant).
  static VTNative_Android& Current();
  // Also forgets the store name, the desktop's answers, the watcher and the last reminder.
  void ResetRunFields() override;

  void CallAction_Void(int actiontype, const std::string& param) override;
  std::string CallAction_Retstr(int actiontype, const std::string& param) override;
  void CallAction_Void_Callback(int actiontype, int callbackTag, const std::string& param,
                                NativeCallback callbackDelegate) override;

  void Start() override;
  void SetVantoNativeAndroidVersion(int version) override;
  bool IsUseNewAndroidAdRule() override;
  int GetUserLevel() override;
  void ShowBanner(const std::string& adsId, char adSize, int x, int y) override;
  BannerSize GetBannerRealSize(char adSize) override;
  std::string GetPlatformStoreName() override;
  std::string GetChannelName() override;
  bool CheckPermission(const std::string& permission) override;
  void RequestCameraPermission() override;
  void AddLocalNotification(const std::string& notifiText, float waitSecond, bool clearAllNotifi,
                            const std::string& soundFileName) override;
  void SaveTextureToSystemAlbum(const engine::Texture2D& texture, const std::string& folderName) override;
  void SaveLastScreenshotToSystemAlbum(const std::string& folderName) override;

  // Desktop answers of string queries, by action.
  void SetDesktopAnswer(int actiontype, std::string answer) {
    desktopAnswers_[actiontype] = std::move(answer);
  }
  void ClearDesktopAnswers() { desktopAnswers_.clear(); }
  // Sees every action the primitives drop (callback-style ones too), in order.
  std::function<void(int actiontype, const std::string& param)> onDropped;
  // The parameter the last local notification was built with (test mode
  // builds it and sends nothing).
  const std::string& lastNotificationParam() const { return lastNotificationParam_; }

 private:
  std::map<int, std::string> desktopAnswers_;
  std::optional<std::string> storeName_;
  std::string lastNotificationParam_;
};

// The desktop's answer to the consent query for --consent=has|none|uninitialised;
// nothing for any other word.
std::optional<std::string> DesktopConsentAnswer(const std::string& word);
