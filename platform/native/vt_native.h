// The native bridge: the one path from game code to the phone's native layer
// (VTNative::Instance()), with the little state it keeps itself: the
// removed-ads flag, the first-run markers, the items unlocked by rewarded
// videos, the last rewarded-video key and a click throttle.
//
// Three variants share this base: VTNative_Android (the one the game
// constructs, built in test mode: actions reach nothing), VTNative_IOS and
// VTNative_H5 (web). Main thread only, except adding and removing listener
// handlers, which is safe from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/click_throttle.h"
#include "platform/native/inative.h"
#include "platform/native/native_event.h"

// The capture helper's save functions, which the album operations use. Empty
// slots make those operations log and do nothing.
struct NativeCaptureHooks {
  // Writes the texture as PNG to the full path; false when it cannot.
  std::function<bool(const engine::Texture2D&, const std::string& path)> saveTextureToDisk;
  // Writes the last screenshot to the full path; false when there is none.
  std::function<bool(const std::string& path)> saveLastScreenshot;
  // Writes into the temporary folder and returns the path ("" on failure).
  std::function<std::string(const engine::Texture2D&)> saveTextureToTemporaryFolder;
  std::function<std::string()> saveLastScreenshotToTemporaryFolder;
};

class VTNative : public INative {
 public:
  using RewardedVideoCallbackDelegate = NativeEvent<const std::string&, int, const std::string&>;

  // The bridge, constructing the Android variant on first use.
  static VTNative& Instance();

  ~VTNative() override = default;

  // Field separator of inbound messages.
  static constexpr const char* kMessageSeparator = "#$#";

  // ---------------------------------------------------------------- listeners
  NativeEvent<> OnRealNameAuthenticationSuceess;
  NativeEvent<> OnRealNameAuthenticationUIClose;
  NativeEvent<> OnChartboostParentControlCallback;
  NativeEvent<> onCallShowInterstitial;
  NativeEvent<const std::string&> OnInterstitialStart;
  NativeEvent<const std::string&> OnInterstitialClose;
  NativeEvent<> OnInterstitialFail;
  NativeEvent<> onCallShowBanner;
  NativeEvent<> onCallHideBanner;
  NativeEvent<const std::string&> OnBannerShow;
  NativeEvent<const std::string&> OnBannerHide;
  NativeEvent<> OnMoreGameShow;
  NativeEvent<> OnMoreGameHide;
  NativeEvent<> OnFeedListShow;
  NativeEvent<> OnFeedListHide;
  NativeEvent<int, const std::string&> OnAdsClick;
  NativeEvent<> onCallShowRewardedVideo;
  RewardedVideoCallbackDelegate OnRewardedVideoReward;
  RewardedVideoCallbackDelegate OnRewardedVideoStart;
  RewardedVideoCallbackDelegate OnRewardedVideoClose;
  NativeEvent<const std::string&> OnBannerLoaded;
  NativeEvent<const std::string&> OnBannerLoadFail;
  NativeEvent<const std::string&> OnInterstitialLoaded;
  NativeEvent<const std::string&> OnInterstitialLoadFail;
  NativeEvent<const std::string&> OnRewardedVideoLoaded;
  NativeEvent<const std::string&> OnRewardedVideoLoadFail;
  NativeEvent<const std::string&> OnFeedListLoaded;
  NativeEvent<const std::string&> OnFeedListLoadFail;
  NativeEvent<int> OnRewardedVideoNotReady;  // 1 no network, 2 no video ready
  NativeEvent<> OnRateClickedCallback;
  NativeEvent<> OnHuaWeiGiftCodeSuccessed;
  NativeEvent<> OnShowGDPRDialog;
  NativeEvent<int, const std::string&> OnShareResultCallback;
  NativeEvent<const std::string&> OnMtLogTracked;
  NativeEvent<const std::string&> OnPromoteLogTracked;
  NativeEvent<> OnUserConfirmQuit;
  NativeEvent<> OnMoreGameButtonClickedCallback;
  NativeEvent<> OnMoreGameDialogClickedCallback;
  // Not raised by anything in this game.
  static inline NativeEvent<bool> OnRequestCameraPermissionCallback;

  // ------------------------------------------------------------- shared slots
  // Declared for other hosts; never used.
  static inline std::function<std::unique_ptr<VTNative>()> CreateInstanceForWechat;
  static inline std::function<std::unique_ptr<VTNative>()> CreateInstanceForInstantGame;
  static inline std::function<bool()> IsMoreGameEnabledDelegate;
  static inline std::function<bool()> IsPromoteInterstitialReadyDelegate;
  static bool IsMoreGameEnable() { return IsMoreGameEnabledDelegate && IsMoreGameEnabledDelegate(); }
  static bool IsPromoteInterstitialReady() {
    return IsPromoteInterstitialReadyDelegate && IsPromoteInterstitialReadyDelegate();
  }
  // The application component's more-game event, set while that component
  // exists (inbound actions 68 to 70 reach it).
  static inline std::function<void(MoreGameEvent)> applicationMoreGameEvent;
  // The capture helper's save functions (album operations).
  static inline NativeCaptureHooks capture;

  // ----------------------------------------------------------- click throttle
  static bool CanClick(float t) { return CanClick("_default_", t); }
  static bool CanClick(const std::string& key, float t) { return s_canClickLastTimeMap.CanClick(key, t); }
  static inline ClickThrottle s_canClickLastTimeMap;

  // Bridge-only cached channel name.
  std::string CachedChannelName();
  bool started() const { return s_started; }
  const NativeCallback& lastCallback() const { return last_callback_delegate; }

  // Transport primitives

  // Inbound path
  void Native_Callback(const std::string& param) override;
  bool HandleActionCallback(int tag, const std::string& value, int action) override;
  void Broadcast(const std::string& funcName) override;
  void Broadcast(const std::string& funcName, const std::string& param) override;

  // Lifecycle and version
  void Start() override;
  bool IsFirstRunAfterInstall() override;
  void SetVantoNativeAndroidVersion(int version) override;
  bool IsUseNewAndroidAdRule() override;
  virtual void Login();
  std::string GetThisAppVerName() override;
  virtual void QuitApplication();

  // Links, mail and sharing
  void OpenURL(const std::string& url, bool openInApp) override;
  void SendEMail(const std::string& toAddress, const std::string& subject, const std::string& content,
                 const std::string& attachment) override;
  void SendEMail(const std::string& allInOne) override;
  void FacebookUploadPhoto(const std::string& photoFileName, const std::string& description,
                           const std::string& facebookId) override;
  void SharePhoto(const std::string& photoFileName, const std::string& description,
                  const std::string& facebookId) override;
  void RichSharePhoto(const std::string& photoFileName, const std::string& description,
                      const std::string& URL, const std::string& hashTag) override;

  // Status queries
  void SyncHuaWeiStorePlist() override;
  virtual ReviewStatus IsInReviewStatus();
  virtual int GetUserLevel();

  // Dialogs
  void ShowMessageBox(const std::string& titleAndMessage) override;
  void ShowMessageBox(const std::string& title, const std::string& message) override;
  void ShowMessageBoxYesNo(const std::string& titleAndMessage, int callbackTag,
                           NativeCallback callback) override;
  void ShowMessageBoxYesNo(const std::string& title, const std::string& message, int callbackTag,
                           NativeCallback callback) override;
  void ShowAwardDialog(const std::string& thisAppId, const std::string& url) override;
  void ShowForParentDialog(const std::string& thisAppId, const std::string& url) override;

  // System album
  void SaveTextureToSystemAlbum(const engine::Texture2D& texture, const std::string& folderName) override;
  void SaveLastScreenshotToSystemAlbum(const std::string& folderName) override;

  // Advertising
  bool IsAdsRemoved() override;
  void SetAdsRemoved(bool value) override;
  void StartBanner() override;
  void ShowBanner(const std::string& adsId, char adSize, int x, int y) override;
  void HideBanner() override;
  void RemoveBanner() override;
  bool IsBannerVisible() override;
  bool IsBannerReallyVisible() override;
  BannerSize GetBannerRealSize(char adSize) override;
  virtual void PrepareAdsFullScreen(const std::string& interstitialId);
  virtual void ShowAdsFullScreen();
  bool IsInterstitialReady() override;
  void ShowInterstitial(InterstitialLocation location) override;
  void ShowInterstitialOnPlayButton() override;
  virtual void ChartboostParentControlPass(bool didPass);
  virtual void ShowVantoCrossInterstitial();
  bool IsRewardedVideoReady(bool removeRewardedVideoByAdsRemoved, const std::string& rvLockKey) override;
  void ShowRewardedVideo(const std::string& rvLockKey, bool resetItemLocked) override;
  bool IsRewardItemUnlocked(const std::string& rvLockKey) override;
  void SetRewardItemUnlocked(const std::string& rvLockKey, bool value) override;
  void ClearAllRewardItemUnlocked() override;
  std::string GetLastRewardedVideoLockKey() override;
  void StartFeedList() override;
  void ShowFeedList(float x, float y, float width, float height) override;
  void HideFeedList() override;
  void ShowFloatAds(float x, float y) override;
  void HideFloaterAds() override;
  void SetMaxUserID(const std::string& userID) override;
  virtual std::string GetNativeAdInfo();
  virtual void TryGetNativeAdInfo();
  virtual void ReportNativeAdClick(const std::string& nativeAdId);
  virtual void ReportNativeAdShow(const std::string& nativeAdId);
  virtual void NavigateToMiniGame(const std::string& packageId);

  // More games and promotion
  virtual void ShowMoreGameButton(int x, int y, int w, int h, const std::string& thisAppId,
                                  const std::string& defUrl, char textColor, bool clickCallback);
  virtual void HideMoreGameButton();
  virtual void ShowMoreGameDialog(const std::string& thisAppId, const std::string& defUrl);
  virtual bool IsMoreGameEnabled();
  virtual void RequestMoreGameData();
  virtual void ReportMoreGameShow(const std::string& param);
  virtual void ReportMoreGameClick(const std::string& param);
  virtual void UpdateMoreGameData(const std::string& thisAppId);
  virtual void ShowMoreGame();
  virtual void HideMoreGame();
  virtual void InitPromote();
  virtual void ShowPromoteInter();
  virtual void InvokeMoreGameEvent(bool isShow);

  // Rating
  void CheckRatingOnStartup(const std::string& title, const std::string& msg, const std::string& rateUrl,
                            bool bnewVersionRateAgain) override;
  void PromptForRating(const std::string& title, const std::string& msg, const std::string& rateUrl,
                       bool bnewVersionRateAgain) override;
  void FirstTimeRating(const std::string& title, const std::string& msg, const std::string& rateUrl) override;
  void SetRateClickCallbackEnabled(bool enabled) override;
  void RateDoRating(const std::string& rateUrl) override;

  // Camera overlay
  void ShowARCamera(int callbackTag, const std::string& topFileName, bool topTouchAble, bool topFullscreen,
                    bool bgTouchAble, bool bgFullscreen, NativeCallback callback, bool cameraFrame,
                    const std::string& otherParams) override;

  // Device and platform information
  std::string GetPlatformStoreName() override;
  std::string GetChannelName() override;
  std::string GetPackageName() override;
  virtual std::string GetAppBundleID();
  std::string GetDeviceType() override;
  virtual std::string GetDeviceModel();
  bool IsIPhone() override;
  bool IsIPad() override;
  bool IsIphoneXSeries() override;
  bool IsIosRetina() override;
  virtual bool IsIPhone5();
  virtual bool IsIosLowPerformanceDevice();
  virtual bool IsIosLowPerformanceDeviceIPad2();
  virtual bool IsIosLowPerformanceDeviceIPad2Mini1();
  float getIOSDisplayScaleTimes() override;
  float GetDeviceOSVersion() override;
  bool IsAndroidNotchSupport() override;
  std::string GetQuillonBIStyleDeviceType() override;
  std::string GetDeviceOSFullname() override;
  std::string GetDeviceUID() override;
  bool HasIDFA() override;
  std::string GetLocaleCountryCode() override;
  bool IsNetworkAvailable() override;
  bool IsWifiNetworkAvailable() override;
  virtual bool CheckPermission(const std::string& permission);
  virtual void RequestCameraPermission();
  virtual void InstallShortcut(const std::string& msg);
  virtual void CheckShortcutInstalled();

  // Notifications
  void RegisterNotification() override;
  void ClearAllLocalNotifications() override;
  void AddCommonLocalNotifications(const std::string& morrowMsg, const std::string& day357Msg,
                                   const std::string& day468Msg) override;

  // Game centre
  void GameCenterLogin() override;
  void GameCenterShowLeaderBoard() override;
  void GameCenterShowAchievement() override;
  void GameCenterSubmitScore(int64_t score, const std::string& category) override;
  void GameCenterSubmitAchievement(float percent, const std::string& achievement) override;

  // Consent
  void SetGDPRAdsConsent(bool consent) override;
  GDPRConsentStatus GetGDPRAdsConsent() override;

  // Other services
  void PlayUIImpactFeedback(int type) override;
  void UmengEvent(const std::string& eventId, const std::vector<std::string>& values) override;
  void OpenHuaWeiGiftCode() override;
  void ShowHuaweiSignInButton() override;
  void HideHuaweiSignInButton() override;

  // Files under the app's persistent data folder
  virtual bool IsPathExist(const std::string& path, bool useDefault = false);
  virtual bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, bool useDefault = false);
  virtual bool WriteFileString(const std::string& path, const std::string& content);
  virtual std::optional<std::vector<uint8_t>> ReadFile(const std::string& path, int length = 0,
                                                       bool useDefault = false);
  virtual std::optional<std::string> ReadFileString(const std::string& path);
  virtual void DeleteFile(const std::string& path);
  virtual bool CreatePath(const std::string& path, bool useDefault = false);
  virtual std::string GetWritableFolderPath(const std::string& folder, bool useDefault = false);
  virtual std::string GetCachesFolderPath(const std::string& folder);

  // Back to the fields a fresh process starts with (the run state's reset of
  // the one instance): the cached channel name, the rewarded-video key and
  // unlocks, the last callback and the run's markers.
  virtual void ResetRunFields();

 protected:
  VTNative() = default;
  // Sends 22 (check on start-up) or 23 (prompt) with the four arguments.
  void CallRating(bool prompt, const std::string& title, const std::string& msg, const std::string& rateUrl,
                  bool bnewVersionRateAgain);
  // Remembers the callback of a callback-style action.
  void RememberCallback(NativeCallback callback) { last_callback_delegate = std::move(callback); }
  // The test-mode error line of the Android variant.
  static void LogTestModeError();
  // Volume down / up around ads and native pauses.
  static void VolumeDown();
  static void VolumeUp();

  std::string _mCachedChannelName;
  bool s_started = false;
  std::string s_lastRewardedVideoKey;
  NativeCallback last_callback_delegate;
  bool s_adIsVisible = false;
  bool mIsShowChartboostOnPlayButtonPlayed = false;
  std::map<std::string, bool> s_rewardItemUnlockedMap;

 private:
  // Runs one dispatcher case; the listener side of HandleActionCallback.
  void RaiseAdsClick(const std::string& value);
};

// The engine's device identifier (stable per machine).
std::string NativeDeviceIdentifier();
// The local-notification parameter: text, delay in whole seconds, clear flag
// and sound name joined by "|".
std::string NativeNotificationParam(const std::string& text, float waitSecond, bool clearAll,
                                    const std::string& soundName);

// "1" or "0", the form booleans travel in.
inline const char* NativeBool(bool value) { return value ? "1" : "0"; }
