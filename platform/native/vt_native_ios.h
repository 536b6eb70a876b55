// The iOS variant: the base behaviour with the iOS answers, banners that
// refuse to work before Start and notifications through action 50.
#pragma once

#include "platform/native/native_transport.h"
#include "platform/native/vt_native_mobile.h"

// The inherited mobile operations call the three CallAction methods, so overriding these is enough
// to route them all through the transport. Further overrides exist only where iOS needs an extra
// check or a fixed answer.
class VTNative_IOS : public VTNative_Mobile {
 public:
  VTNative_IOS() = default;
  // Install its functions before the first operation. They are tested one by one at each call, and
  // what is sent before then is lost, not queued.
  NativeTransport transport;

  void CallAction_Void(int actiontype, const std::string& param) override;
  std::string CallAction_Retstr(int actiontype, const std::string& param) override;
  void CallAction_Void_Callback(int actiontype, int callbackTag, const std::string& param,
                                NativeCallback callbackDelegate) override;

  void ShowBanner(const std::string& adsId, char adSize, int x, int y) override;
  std::string GetPlatformStoreName() override { return "iOS"; }
  std::string GetChannelName() override { return "APP_STORE"; }
  bool HasIDFA() override;
  void AddLocalNotification(const std::string& notifiText, float waitSecond, bool clearAllNotifi,
                            const std::string& soundFileName) override;
  void SaveTextureToSystemAlbum(const engine::Texture2D& texture, const std::string& folderName) override;
  void SaveLastScreenshotToSystemAlbum(const std::string& folderName) override;
};
