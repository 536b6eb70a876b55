// What the Android and iOS variants share: the operations that send to the
// native layer where the base class and the web variant do nothing.
#pragma once

#include "platform/native/vt_native.h"

class VTNative_Mobile : public VTNative {
 public:
  void OpenURL(const std::string& url, bool openInApp) override;
  void ShowMessageBox(const std::string& titleAndMessage) override;
  void ShowMessageBoxYesNo(const std::string& titleAndMessage, int callbackTag,
                           NativeCallback callback) override;
  using VTNative::ShowMessageBox;
  using VTNative::ShowMessageBoxYesNo;
  void FirstTimeRating(const std::string& title, const std::string& msg, const std::string& rateUrl) override;
  void SetGDPRAdsConsent(bool consent) override;
  GDPRConsentStatus GetGDPRAdsConsent() override;
  void PlayUIImpactFeedback(int type) override;
  std::string GetDeviceType() override;
  std::string GetQuillonBIStyleDeviceType() override;
  std::string GetDeviceOSFullname() override;
  std::string GetDeviceUID() override;
  bool IsInterstitialReady() override;
  void ShowRewardedVideo(const std::string& rvLockKey, bool resetItemLocked) override;
  void ShowInterstitialOnPlayButton() override;

 protected:
  VTNative_Mobile() = default;
};

// The consent answer of action 138: "00" or "01" not initialised, "10" no
// consent, anything else consent.
GDPRConsentStatus ParseConsentAnswer(const std::string& answer);
