/*
 * Turns the game's requests into numbered native actions with a single text parameter, and turns
 * the text answers back into values. Everything leaves through the CallAction methods, which the
 * platform class supplies. Requests that expect a reply hand over a callback and a tag, while
 * questions get their answer as the return value. The interstitial on the play button also keeps a
 * first-play flag in the player preferences.
 */
#include "platform/native/vt_native_mobile.h"

#include "engine/player_prefs.h"
#include "platform/native/native_action.h"

using A = VTNativeAction;
namespace keys = native_keys;

GDPRConsentStatus ParseConsentAnswer(const std::string& answer) {
  if (answer == "00" || answer == "01") return GDPRConsentStatus::SDK_NOT_INITIALIZED;
  if (answer == "10") return GDPRConsentStatus::NO_USER_CONSENT;
  return GDPRConsentStatus::HAS_USER_CONSENT;
}

void VTNative_Mobile::OpenURL(const std::string& url, bool openInApp) {
  // The flag travels inside the text: for the address "page" the native side gets "page|||1" when
  // it should open in the app, and plain "page" otherwise.
  CallAction_Void(A::ACTION_VOID_OPENURL, openInApp ? url + "|||1" : url);
}

void VTNative_Mobile::ShowMessageBox(const std::string& titleAndMessage) {
  // No caller waits for the OK button, hence the null callback and the placeholder tag -1.
  CallAction_Void_Callback(A::ACTION_VOID_CALLBACK_DIALOG_OK, -1, titleAndMessage, nullptr);
}

void VTNative_Mobile::ShowMessageBoxYesNo(const std::string& titleAndMessage, int callbackTag,
                                          NativeCallback callback) {
  CallAction_Void_Callback(A::ACTION_VOID_CALLBACK_DIALOG_YESNO, callbackTag, titleAndMessage,
                           std::move(callback));
}

void VTNative_Mobile::FirstTimeRating(const std::string& title, const std::string& msg,
                                      const std::string& rateUrl) {
  // Commas separate the three parts and nothing is escaped, so keep them out of the title and the
  // message.
  CallAction_Void(A::_ACTION_VOID_FIRST_TIME_RATE, title + "," + msg + "," + rateUrl);
}

void VTNative_Mobile::SetGDPRAdsConsent(bool consent) {
  CallAction_Void(A::_ACTION_VOID_SET_GDPR_CONSENT, NativeBool(consent));
}

GDPRConsentStatus VTNative_Mobile::GetGDPRAdsConsent() {
  return ParseConsentAnswer(CallAction_Retstr(A::_ACTION_RETSTR_GDPR_CONSENT, ""));
}

void VTNative_Mobile::PlayUIImpactFeedback(int type) {
  CallAction_Void(A::_ACTION_VOID_UI_IMPACT_FEEDBACK, std::to_string(type));
}

std::string VTNative_Mobile::GetDeviceType() {
  return CallAction_Retstr(A::ACTION_RETSTR_GET_DEVICE_TYPE, "");
}

std::string VTNative_Mobile::GetQuillonBIStyleDeviceType() {
  return CallAction_Retstr(A::_ACTION_RETSTR_GET_QUILLONBI_STYLE_DEVICE, "");
}

std::string VTNative_Mobile::GetDeviceOSFullname() {
  return CallAction_Retstr(A::_ACTION_RETSTR_GET_DEVICE_OS_FULLNAME, "");
}

std::string VTNative_Mobile::GetDeviceUID() {
  std::string id = CallAction_Retstr(A::ACTION_RETSTR_GET_IDFA_ORIGINAL, "");
  // The second identifier is asked for only when the first comes back empty. The result can still
  // be empty when neither is available.
  if (id.empty()) id = CallAction_Retstr(A::ACTION_RETSTR_GET_IDFV_ORIGINAL, "");
  return id;
}

bool VTNative_Mobile::IsInterstitialReady() {
  // With ads removed the native layer is not asked at all. Otherwise only the exact answer "1"
  // means ready.
  if (IsAdsRemoved()) return false;
  return CallAction_Retstr(A::ACTION_RETSTR_INTERSTITIAL_READY, "") == "1";
}

void VTNative_Mobile::ShowRewardedVideo(const std::string& rvLockKey, bool resetItemLocked) {
  onCallShowRewardedVideo.Raise();
  VTNative::ShowRewardedVideo(rvLockKey, resetItemLocked);
}

void VTNative_Mobile::ShowInterstitialOnPlayButton() {
  // A refused click leaves before the first-play flag is read, so it cannot use up the first play.
  if (!CanClick("playClick", 3)) return;
  const bool firstPlay = engine::PlayerPrefs::GetInt(keys::kFirstPlay, keys::kFirstPlayDefault) == 1;
  // The very first play shows no ad and only stores 0. The next accepted click finds 0 and shows
  // the interstitial, and later clicks on this object show nothing because the member flag is set.
  if (!mIsShowChartboostOnPlayButtonPlayed && !firstPlay) {
    ShowInterstitial(InterstitialLocation::Startup);
    mIsShowChartboostOnPlayButtonPlayed = true;
  }
  if (firstPlay) {
    engine::PlayerPrefs::SetInt(keys::kFirstPlay, 0);
    engine::PlayerPrefs::Save();
  }
}
