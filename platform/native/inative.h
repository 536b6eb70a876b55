// The interface of the native bridge: every request to the phone's native
// layer is one numbered action (native_action.h) with one string parameter,
// sent through three transport primitives; answers come back at once as a
// string or later as an inbound message (Native_Callback).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/native_types.h"

namespace engine {
// Only a reference to the texture is passed below, so the name is enough and the engine's header
// stays out.
class Texture2D;
}

// Every member but the destructor is pure virtual, so an implementation stays abstract until it
// defines the whole set, and a member added here must be added there too. No parameter has a
// default value, so callers pass each argument.
class INative {
 public:
  // Lets an implementation be deleted through an INative pointer with its own destructor run.
  virtual ~INative() = default;

  // Transport primitives
  virtual void CallAction_Void(int actiontype, const std::string& param) = 0;
  // The answer is the return value, so the caller has it as soon as the call ends.
  virtual std::string CallAction_Retstr(int actiontype, const std::string& param) = 0;
  // Returns nothing itself, so an answer has to come through the delegate. The action and the tag
  // are neighbouring ints, and swapping them still compiles.
  virtual void CallAction_Void_Callback(int actiontype, int callbackTag, const std::string& param,
                                        NativeCallback callbackDelegate) = 0;

  // Inbound path
  virtual void Native_Callback(const std::string& param) = 0;
  // Takes the parts in the order a parsed native message holds them: "7#$#ok#$#12" gives tag 7,
  // value "ok" and action 12.
  virtual bool HandleActionCallback(int tag, const std::string& value, int action) = 0;
  // A class that overrides just one of the two overloads hides the other from calls made through
  // that class, and stays abstract.
  virtual void Broadcast(const std::string& funcName) = 0;
  virtual void Broadcast(const std::string& funcName, const std::string& param) = 0;

  // Lifecycle and version
  virtual void Start() = 0;
  virtual bool IsFirstRunAfterInstall() = 0;
  virtual void SetVantoNativeAndroidVersion(int version) = 0;
  virtual bool IsUseNewAndroidAdRule() = 0;
  virtual std::string GetThisAppVerName() = 0;

  // Links, mail and sharing
  virtual void OpenURL(const std::string& url, bool openInApp) = 0;
  virtual void SendEMail(const std::string& toAddress, const std::string& subject, const std::string& content,
                         const std::string& attachment) = 0;
  // Holds all the parts in one string, so the compiler cannot tell when one is left out; the form
  // above names them.
  virtual void SendEMail(const std::string& allInOne) = 0;
  virtual void FacebookUploadPhoto(const std::string& photoFileName, const std::string& description,
                                   const std::string& facebookId) = 0;
  virtual void SharePhoto(const std::string& photoFileName, const std::string& description,
                          const std::string& facebookId) = 0;
  // The third argument is the URL here but the Facebook id in SharePhoto, so changing one call
  // into the other needs more than a new name.
  virtual void RichSharePhoto(const std::string& photoFileName, const std::string& description,
                              const std::string& URL, const std::string& hashTag) = 0;

  // Status queries
  virtual void SyncHuaWeiStorePlist() = 0;

  // Dialogs
  virtual void ShowMessageBox(const std::string& titleAndMessage) = 0;
  virtual void ShowMessageBox(const std::string& title, const std::string& message) = 0;
  virtual void ShowMessageBoxYesNo(const std::string& titleAndMessage, int callbackTag,
                                   NativeCallback callback) = 0;
  // Told apart from the form above by argument count: three arguments mean one joined title and
  // message, four mean two separate strings.
  virtual void ShowMessageBoxYesNo(const std::string& title, const std::string& message, int callbackTag,
                                   NativeCallback callback) = 0;
  // Both arguments are strings, here and in the dialog below, so their order is the caller's to
  // keep.
  virtual void ShowAwardDialog(const std::string& thisAppId, const std::string& url) = 0;
  virtual void ShowForParentDialog(const std::string& thisAppId, const std::string& url) = 0;

  // System album
  virtual void SaveTextureToSystemAlbum(const engine::Texture2D& texture, const std::string& folderName) = 0;
  virtual void SaveLastScreenshotToSystemAlbum(const std::string& folderName) = 0;

  // Advertising
  virtual bool IsAdsRemoved() = 0;
  virtual void SetAdsRemoved(bool value) = 0;
  virtual void StartBanner() = 0;
  // adSize is one of the VTNativeConstants characters, '1' to '5'; the number 1 also compiles but
  // is a different char. x and y may be the negative ADPOS placeholders, where -1 is left or top,
  // and -2 is centre for x and bottom for y.
  virtual void ShowBanner(const std::string& adsId, char adSize, int x, int y) = 0;
  virtual void HideBanner() = 0;
  virtual void RemoveBanner() = 0;
  virtual bool IsBannerVisible() = 0;
  virtual bool IsBannerReallyVisible() = 0;
  // Takes the same size characters as ShowBanner. ParseBannerSize reads an answer without a comma
  // as 0 by 0, so check for zero before dividing by a size.
  virtual BannerSize GetBannerRealSize(char adSize) = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void ShowInterstitial(InterstitialLocation location) = 0;
  virtual void ShowInterstitialOnPlayButton() = 0;
  virtual bool IsRewardedVideoReady(bool removeRewardedVideoByAdsRemoved, const std::string& rvLockKey) = 0;
  // The lock key comes first here but second in IsRewardedVideoReady.
  virtual void ShowRewardedVideo(const std::string& rvLockKey, bool resetItemLocked) = 0;
  virtual bool IsRewardItemUnlocked(const std::string& rvLockKey) = 0;
  virtual void SetRewardItemUnlocked(const std::string& rvLockKey, bool value) = 0;
  virtual void ClearAllRewardItemUnlocked() = 0;
  virtual std::string GetLastRewardedVideoLockKey() = 0;
  virtual void StartFeedList() = 0;
  virtual void ShowFeedList(float x, float y, float width, float height) = 0;
  virtual void HideFeedList() = 0;
  virtual void ShowFloatAds(float x, float y) = 0;
  virtual void HideFloaterAds() = 0;
  virtual void SetMaxUserID(const std::string& userID) = 0;

  // More games and promotion

  // Rating
  virtual void CheckRatingOnStartup(const std::string& title, const std::string& msg,
                                    const std::string& rateUrl, bool bnewVersionRateAgain) = 0;
  // Shares its parameter list with CheckRatingOnStartup; title, message and URL are all strings,
  // so a wrong order goes unnoticed by the compiler.
  virtual void PromptForRating(const std::string& title, const std::string& msg, const std::string& rateUrl,
                               bool bnewVersionRateAgain) = 0;
  // Has no flag for asking again on a new version, unlike the two calls above.
  virtual void FirstTimeRating(const std::string& title, const std::string& msg,
                               const std::string& rateUrl) = 0;
  virtual void SetRateClickCallbackEnabled(bool enabled) = 0;
  virtual void RateDoRating(const std::string& rateUrl) = 0;

  // Camera overlay
  virtual void ShowARCamera(int callbackTag, const std::string& topFileName, bool topTouchAble,
                            bool topFullscreen, bool bgTouchAble, bool bgFullscreen, NativeCallback callback,
                            bool cameraFrame, const std::string& otherParams) = 0;

  // Device and platform information
  virtual std::string GetPlatformStoreName() = 0;
  virtual std::string GetChannelName() = 0;
  virtual std::string GetPackageName() = 0;
  virtual std::string GetDeviceType() = 0;
  virtual bool IsIPhone() = 0;
  virtual bool IsIPad() = 0;
  virtual bool IsIphoneXSeries() = 0;
  virtual bool IsIosRetina() = 0;
  virtual float getIOSDisplayScaleTimes() = 0;
  // A float cannot tell version 14.10 from 14.1, nor hold a third part, so use it for coarse
  // comparisons only.
  virtual float GetDeviceOSVersion() = 0;
  virtual bool IsAndroidNotchSupport() = 0;
  virtual std::string GetQuillonBIStyleDeviceType() = 0;
  virtual std::string GetDeviceOSFullname() = 0;
  virtual std::string GetDeviceUID() = 0;
  virtual bool HasIDFA() = 0;
  virtual std::string GetLocaleCountryCode() = 0;
  virtual bool IsNetworkAvailable() = 0;
  virtual bool IsWifiNetworkAvailable() = 0;

  // Notifications
  virtual void RegisterNotification() = 0;
  virtual void ClearAllLocalNotifications() = 0;
  // The three messages differ only by position.
  virtual void AddCommonLocalNotifications(const std::string& morrowMsg, const std::string& day357Msg,
                                           const std::string& day468Msg) = 0;
  virtual void AddLocalNotification(const std::string& notifiText, float waitSecond, bool clearAllNotifi,
                                    const std::string& soundFileName) = 0;

  // Game centre
  virtual void GameCenterLogin() = 0;
  virtual void GameCenterShowLeaderBoard() = 0;
  virtual void GameCenterShowAchievement() = 0;
  // The score is 64 bits wide; keep it so on the way here, since an int would cut anything above
  // 2147483647.
  virtual void GameCenterSubmitScore(int64_t score, const std::string& category) = 0;
  // The number comes first and the achievement's id second, as in the score call above.
  virtual void GameCenterSubmitAchievement(float percent, const std::string& achievement) = 0;

  // Consent
  virtual void SetGDPRAdsConsent(bool consent) = 0;
  // The setter takes a bool but this returns a status type, so compare it with the named values
  // and do not treat it as yes or no.
  virtual GDPRConsentStatus GetGDPRAdsConsent() = 0;

  // Other services
  virtual void PlayUIImpactFeedback(int type) = 0;
  // The values travel as a list, so an event may carry none, and their order is part of what is
  // sent.
  virtual void UmengEvent(const std::string& eventId, const std::vector<std::string>& values) = 0;
  virtual void OpenHuaWeiGiftCode() = 0;
  virtual void ShowHuaweiSignInButton() = 0;
  virtual void HideHuaweiSignInButton() = 0;

  // Files under the app's persistent data folder
};
