// The bridge's own state and the operations every variant shares: lifecycle,
// links and mail, dialogs, rating, game centre, consent and other services.
#include "platform/native/vt_native.h"

#include "engine/application.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/run_state.h"
#include "platform/native/native_action.h"
#include "platform/native/vt_native_android.h"
#include "platform/native/vt_native_h5.h"

using A = VTNativeAction;
namespace keys = native_keys;

// The function-local static is built once, on the first call, and cannot be replaced afterwards,
// so the returned reference stays valid until the process exits. A new run therefore resets the
// instance's fields through ResetRunFields instead of building another bridge.
VTNative& VTNative::Instance() {
#ifdef __EMSCRIPTEN__
  // In a page: the web variant, whose transport the page's main fills.
  static std::unique_ptr<VTNative> native = std::make_unique<VTNative_H5>();
#else
  static std::unique_ptr<VTNative> native = std::make_unique<VTNative_Android>();
#endif
  return *native;
}

// The text says, in Chinese, that the MOBILE_TEST macro is in use and no QSUtils module will run.
void VTNative::LogTestModeError() {
  engine::Debug::LogError("你在使用MOBILE_TEST宏，所有QSUtils模块都不会运行");
}

// ---------------------------------------------------------------- lifecycle

void VTNative::Start() {
  s_started = true;
  // Two saved markers, both 1 by default, stretch "first run" over one whole session. First Start:
  // marker 2 reads 1 and becomes 0, marker 1 stays 1. Second Start: marker 2 reads 0, so marker 1
  // becomes 0. Call Start once per launch; a second call in the first session would already end
  // the first-run state.
  if (engine::PlayerPrefs::GetInt(keys::kFirstRunAfterInstall2, keys::kFirstRunDefault) == 1)
    engine::PlayerPrefs::SetInt(keys::kFirstRunAfterInstall2, 0);
  else
    engine::PlayerPrefs::SetInt(keys::kFirstRunAfterInstall, 0);
  engine::PlayerPrefs::Save();
}

// Reads only the marker that the second Start clears, so the answer is the same before and after
// Start during the first session.
bool VTNative::IsFirstRunAfterInstall() {
  return engine::PlayerPrefs::GetInt(keys::kFirstRunAfterInstall, keys::kFirstRunDefault) == 1;
}

void VTNative::SetVantoNativeAndroidVersion(int /*version*/) {}
// False whatever version SetVantoNativeAndroidVersion was given, since the base discards that
// number.
bool VTNative::IsUseNewAndroidAdRule() { return false; }
void VTNative::Login() {}
std::string VTNative::GetThisAppVerName() { return engine::Application::version(); }
void VTNative::QuitApplication() { engine::Application::Quit(); }

// ------------------------------------------------------ links, mail, sharing

void VTNative::OpenURL(const std::string& url, bool /*openInApp*/) {
  // The engine opens the address itself; the desktop has no browser hook
  // here, so the request is only logged.
  engine::Debug::Log("OpenURL: " + url);
}

void VTNative::SendEMail(const std::string& toAddress, const std::string& subject, const std::string& content,
                         const std::string& attachment) {
  // The parts are joined as they are, without escaping, so a "|" inside one of them looks like a
  // field boundary.
  CallAction_Void(A::ACTION_VOID_SENDMAIL, toAddress + "|" + subject + "|" + content + "|" + attachment);
}

// The caller supplies the joined text itself, in the order of the overload above: address,
// subject, content, attachment.
void VTNative::SendEMail(const std::string& allInOne) { CallAction_Void(A::ACTION_VOID_SENDMAIL, allInOne); }

void VTNative::FacebookUploadPhoto(const std::string& photoFileName, const std::string& description,
                                   const std::string& facebookId) {
  // The order sent differs from the parameter order: the id goes first, then the file name, then
  // the description.
  CallAction_Void(A::ACTION_VOID_UPLOAD_PHOTO_FACEBOOK, facebookId + "|" + photoFileName + "|" + description);
}

void VTNative::SharePhoto(const std::string& photoFileName, const std::string& description,
                          const std::string& facebookId) {
  // Goes through the virtual method, so a variant that overrides FacebookUploadPhoto changes this
  // one too.
  FacebookUploadPhoto(photoFileName, description, facebookId);
}

void VTNative::RichSharePhoto(const std::string& photoFileName, const std::string& description,
                              const std::string& URL, const std::string& hashTag) {
  CallAction_Void(A::ACTION_VOID_IOS_RICH_SHARE_PHOTO,
                  photoFileName + "|" + description + "|" + URL + "|" + hashTag);
}

// ---------------------------------------------------------- status, dialogs

void VTNative::SyncHuaWeiStorePlist() {}
ReviewStatus VTNative::IsInReviewStatus() { return ReviewStatus::NotInReview; }
int VTNative::GetUserLevel() { return 0; }

// The base shows nothing. The two-argument overload joins title and message and calls this virtual
// form, so a variant need only override this one to serve both.
void VTNative::ShowMessageBox(const std::string& /*titleAndMessage*/) {}
void VTNative::ShowMessageBox(const std::string& title, const std::string& message) {
  ShowMessageBox(title + "|" + message);
}
// The base drops the callback without calling it, so a caller must not depend on an answer
// arriving. The overload with a separate title ends here as well.
void VTNative::ShowMessageBoxYesNo(const std::string& /*titleAndMessage*/, int /*callbackTag*/,
                                   NativeCallback /*callback*/) {}
void VTNative::ShowMessageBoxYesNo(const std::string& title, const std::string& message, int callbackTag,
                                   NativeCallback callback) {
  ShowMessageBoxYesNo(title + "|" + message, callbackTag, std::move(callback));
}

void VTNative::ShowAwardDialog(const std::string& thisAppId, const std::string& url) {
  CallAction_Void(A::ACTION_VOID_AWARD_SHOW_DIALOG, thisAppId + "|" + url);
}

void VTNative::ShowForParentDialog(const std::string& thisAppId, const std::string& url) {
  CallAction_Void(A::_ACTION_VOID_FORPARENTS_SHOW_DIALOG, thisAppId + "|" + url);
}

// ------------------------------------------------------------------- rating

void VTNative::CallRating(bool prompt, const std::string& title, const std::string& msg,
                          const std::string& rateUrl, bool bnewVersionRateAgain) {
  // Adding 1 selects the prompt action, which relies on its number directly following the start-up
  // check: 22 + 0 or 22 + 1. The fields are joined with commas, so title "T", message "M", address
  // "U" and true give "T,M,U,1".
  CallAction_Void(A::_ACTION_VOID_RATE_CHECK_ONSTARTUP + (prompt ? 1 : 0),
                  title + "," + msg + "," + rateUrl + "," + NativeBool(bnewVersionRateAgain));
}

void VTNative::CheckRatingOnStartup(const std::string& title, const std::string& msg,
                                    const std::string& rateUrl, bool bnewVersionRateAgain) {
  CallRating(false, title, msg, rateUrl, bnewVersionRateAgain);
}

void VTNative::PromptForRating(const std::string& title, const std::string& msg, const std::string& rateUrl,
                               bool bnewVersionRateAgain) {
  CallRating(true, title, msg, rateUrl, bnewVersionRateAgain);
}

void VTNative::FirstTimeRating(const std::string& /*title*/, const std::string& /*msg*/,
                               const std::string& /*rateUrl*/) {}

void VTNative::SetRateClickCallbackEnabled(bool enabled) {
  CallAction_Void(A::_ACTION_VOID_RATE_SET_CLICK_CALLBACK, NativeBool(enabled));
}

void VTNative::RateDoRating(const std::string& rateUrl) {
  // The two leading commas leave title and message empty and keep the address in third place, as
  // in CallRating: "U" is sent as ",,U".
  CallAction_Void(A::_ACTION_VOID_RATE_DO_RATING, ",," + rateUrl);
}

void VTNative::ShowARCamera(int callbackTag, const std::string& topFileName, bool topTouchAble,
                            bool topFullscreen, bool bgTouchAble, bool bgFullscreen, NativeCallback callback,
                            bool cameraFrame, const std::string& otherParams) {
  // Seven fields, with cameraFrame sent before otherParams although the callback stands between
  // them and the other flags in the signature. For "top.png", true, false, true, false, frame true
  // and "x" the text is "top.png|1|0|1|0|1|x".
  CallAction_Void_Callback(A::_ACTION_VOID_CALLBACK_ARCAMERA, callbackTag,
                           topFileName + "|" + NativeBool(topTouchAble) + "|" + NativeBool(topFullscreen) +
                               "|" + NativeBool(bgTouchAble) + "|" + NativeBool(bgFullscreen) + "|" +
                               NativeBool(cameraFrame) + "|" + otherParams,
                           std::move(callback));
}

// -------------------------------------------------------------- game centre

void VTNative::GameCenterLogin() { CallAction_Void(A::_ACTION_VOID_GAMECENTER_LOGIN, ""); }
void VTNative::GameCenterShowLeaderBoard() {
  CallAction_Void(A::_ACTION_VOID_GAMECENTER_SHOW_LEADERBOARD, "");
}
void VTNative::GameCenterShowAchievement() {
  CallAction_Void(A::_ACTION_VOID_GAMECENTER_SHOW_ACHIEVEMENT, "");
}

void VTNative::GameCenterSubmitScore(int64_t score, const std::string& category) {
  // The score comes first: 1200 in category "easy" is sent as "1200,easy".
  CallAction_Void(A::_ACTION_VOID_GAMECENTER_SUBMIT_SCORE, std::to_string(score) + "," + category);
}

void VTNative::GameCenterSubmitAchievement(float percent, const std::string& achievement) {
  // 64 characters hold any finite float in this format: the largest has 39 digits before the
  // point, plus sign, point, two decimals and the terminator. 33.333 becomes "33.33".
  char number[64];
  std::snprintf(number, sizeof number, "%.2f", static_cast<double>(percent));
  CallAction_Void(A::_ACTION_VOID_GAMECENTER_SUBMIT_ACHIEVEMENT, std::string(number) + "," + achievement);
}

// ------------------------------------------------------ consent and others

void VTNative::SetGDPRAdsConsent(bool /*consent*/) {}
// A fixed answer in the base; SetGDPRAdsConsent stores nothing that could change it.
GDPRConsentStatus VTNative::GetGDPRAdsConsent() { return GDPRConsentStatus::HAS_USER_CONSENT; }
void VTNative::PlayUIImpactFeedback(int /*type*/) {}

void VTNative::UmengEvent(const std::string& eventId, const std::vector<std::string>& values) {
  std::string param = eventId;
  // The comma goes before each value, so an event without values is sent as the bare id, while "e"
  // with "a" and "b" gives "e,a,b".
  for (const std::string& v : values) param += "," + v;
  CallAction_Void(A::ACTION_VOID_UMENG, param);
}

void VTNative::OpenHuaWeiGiftCode() { CallAction_Void(A::_ACTION_VOID_GIFT_CODE_SHOW_DIALOG, ""); }
void VTNative::ShowHuaweiSignInButton() { CallAction_Void(A::_ACTION_VOID_SHOW_HUAWEI_SIGNIN_BUTTON, ""); }
void VTNative::HideHuaweiSignInButton() { CallAction_Void(A::_ACTION_VOID_HIDE_HUAWEI_SIGNIN_BUTTON, ""); }

void VTNative::RegisterNotification() { CallAction_Void(A::ACTION_VOID_REGISTER_NOFITIFCATION, ""); }
void VTNative::ClearAllLocalNotifications() { CallAction_Void(A::_ACTION_VOID_LOCAL_NOTIFI_CLEARALL, ""); }

// Touches memory only: the first-run markers in PlayerPrefs keep their values and registered
// listeners stay attached. Clearing the last callback also releases whatever it captured.
// started() is false again until the next Start.
void VTNative::ResetRunFields() {
  _mCachedChannelName.clear();
  s_started = false;
  s_lastRewardedVideoKey.clear();
  last_callback_delegate = nullptr;
  s_adIsVisible = false;
  mIsShowChartboostOnPlayButtonPlayed = false;
  s_rewardItemUnlockedMap.clear();
}

// The bridge's shared slots; the bridge instance itself lives for the process.
TN_RUN_STATE("VTNative", [] {
  // These slots are static members, which ResetRunFields does not cover, so they are emptied here.
  // With their delegates empty, IsMoreGameEnable and IsPromoteInterstitialReady answer false.
  VTNative::CreateInstanceForWechat = nullptr;
  VTNative::CreateInstanceForInstantGame = nullptr;
  VTNative::IsMoreGameEnabledDelegate = nullptr;
  VTNative::IsPromoteInterstitialReadyDelegate = nullptr;
  VTNative::applicationMoreGameEvent = nullptr;
  // Empties all four save functions at once, so no hook from the previous run, or anything it
  // captured, is kept.
  VTNative::capture = {};
  VTNative::s_canClickLastTimeMap.Clear();
});
