// The web variant: the base behaviour with the web answers, its own device
// id and device type, and memory statistics that report 0. A browser build
// fills its transport.
#pragma once

#include "platform/native/native_transport.h"
#include "platform/native/vt_native.h"

class VTNative_H5 : public VTNative {
 public:
  // Asks the host for its web platform's name (action 3000).
  explicit VTNative_H5(NativeTransport transport = {});
  NativeTransport transport;
  const std::string& platformName() const { return platformName_; }

  void CallAction_Void(int actiontype, const std::string& param) override;
  std::string CallAction_Retstr(int actiontype, const std::string& param) override;
  void CallAction_Void_Callback(int actiontype, int callbackTag, const std::string& param,
                                NativeCallback callbackDelegate) override;

  void StartBanner() override;
  void ShowBanner(const std::string& adsId, char adSize, int x, int y) override;
  bool IsInterstitialReady() override;
  void ShowInterstitialOnPlayButton() override;
  void SaveLastScreenshotToSystemAlbum(const std::string& folderName) override;
  std::string GetPlatformStoreName() override { return "H5"; }
  std::string GetChannelName() override;
  std::string GetDeviceType() override;
  std::string GetDeviceUID() override;
  void AddLocalNotification(const std::string& /*notifiText*/, float /*waitSecond*/, bool /*clearAllNotifi*/,
                            const std::string& /*soundFileName*/) override {}

  // Memory statistics (all 0 here).
  int64_t GetUsedMemorySize() const { return 0; }
  int64_t GetFreeMemorySize() const { return 0; }
  int64_t GetTotalMemorySize() const { return 0; }
  int64_t GetStackMemorySize() const { return 0; }
  int64_t GetStaticMemorySize() const { return 0; }
  int64_t GetDynamicMemorySize() const { return 0; }
  std::string GetUsedMemorySizeText() const { return "0MB"; }

 private:
  std::string platformName_ = "browser";
};

// The web device type by the screen's aspect ratio; "unknown" when none matches.
std::string WebDeviceType(int width, int height);
