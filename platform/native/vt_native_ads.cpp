// Advertising, more games and the system album.
#include <cstdio>

#include "engine/log.h"
#include "engine/player_prefs.h"
#include "platform/native/native_action.h"
#include "platform/native/vt_native.h"

using A = VTNativeAction;
namespace keys = native_keys;

namespace {
// Two decimals are kept, so 1.5 becomes "1.50". Even the largest float, 39 digits before the point
// plus a sign, fits in the 64 characters.
std::string Fixed2(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}
}  // namespace

// Just a stored 1 counts as removed; any other number reads as false.
bool VTNative::IsAdsRemoved() {
  return engine::PlayerPrefs::GetInt(keys::kRemovedAds, keys::kRemovedAdsDefault) == 1;
}

// The flag is saved at once, so it does not depend on some later call to write the preferences
// out.
void VTNative::SetAdsRemoved(bool value) {
  engine::PlayerPrefs::SetInt(keys::kRemovedAds, value ? 1 : 0);
  engine::PlayerPrefs::Save();
}

void VTNative::StartBanner() { CallAction_Void(A::_ACTION_VOID_START_BANNER, ""); }

void VTNative::ShowBanner(const std::string& adsId, char adSize, int x, int y) {
  // The size stays a character: std::to_string on '1' would give "49". Size '1' at 10, 20 with id
  // "abc" sends "1,10,20,0,0,abc,0,0", so the id must keep its sixth place.
  CallAction_Void(A::_ACTION_VOID_SHOW_BANNER, std::string(1, adSize) + "," + std::to_string(x) + "," +
                                                   std::to_string(y) + ",0,0," + adsId + ",0,0");
}

void VTNative::HideBanner() {
  // Handlers run before the native layer is asked to hide, and they run whether or not a banner is
  // showing.
  onCallHideBanner.Raise();
  CallAction_Void(A::_ACTION_VOID_HIDE_BANNER, "");
}

void VTNative::RemoveBanner() { CallAction_Void(A::_ACTION_VOID_REMOVE_BANNER, ""); }

bool VTNative::IsBannerVisible() {
  // Any answer other than ACTION_RESULT_YES counts as not visible.
  return CallAction_Retstr(A::_ACTION_RETSTR_BANNER_VISIBLE, "") == VTNativeAction::ACTION_RESULT_YES;
}

bool VTNative::IsBannerReallyVisible() {
  return CallAction_Retstr(A::_ACTION_RETSTR_BANNER_REALLY_VISIBLE, "") == VTNativeAction::ACTION_RESULT_YES;
}

// Sizes are picked by the characters '1' to '4', not by the numbers 1 to 4, and any other
// character gives a default BannerSize. The Android variant overrides this table with a query.
BannerSize VTNative::GetBannerRealSize(char adSize) {
  switch (adSize) {
    case '1':
      return {320, 50};
    case '2':
      return {300, 250};
    case '3':
      return {468, 60};
    case '4':
      return {728, 90};
    default:
      return {};
  }
}

void VTNative::PrepareAdsFullScreen(const std::string& interstitialId) {
  CallAction_Void(A::_ACTION_VOID_PREPARE_ADS_FULLSCREEN, interstitialId);
}
void VTNative::ShowAdsFullScreen() { CallAction_Void(A::_ACTION_VOID_SHOW_ADS_FULLSCREEN, ""); }

// The base answer is unconditional. The web variant overrides it with the ads-removed flag and a
// query to its host.
bool VTNative::IsInterstitialReady() { return true; }

void VTNative::ShowInterstitial(InterstitialLocation location) {
  onCallShowInterstitial.Raise();
  // The enum travels as its integer value, so reordering InterstitialLocation would change what
  // the receiver gets.
  CallAction_Void(A::ACTION_VOID_INTERSTITIAL, std::to_string(static_cast<int>(location)));
}

void VTNative::ShowInterstitialOnPlayButton() {}

void VTNative::ChartboostParentControlPass(bool didPass) {
  CallAction_Void(A::_ACTION_VOID_CB_PARENTCONTROL_RESULT, NativeBool(didPass));
}

void VTNative::ShowVantoCrossInterstitial() { CallAction_Void(A::_ACTION_VOID_VANTO_CROSS_INTERSTITIAL, ""); }

bool VTNative::IsRewardedVideoReady(bool removeRewardedVideoByAdsRemoved, const std::string& rvLockKey) {
  // The purchase matters only when the caller asks for it, and then the native layer is not
  // queried at all.
  if (removeRewardedVideoByAdsRemoved && IsAdsRemoved()) return false;
  // Only "1" means ready, so the Android variant's default answer "unknown" reads as not ready.
  return CallAction_Retstr(A::ACTION_RETSTR_REWARDEDVIDEO_IS_READY, rvLockKey) == "1";
}

void VTNative::ShowRewardedVideo(const std::string& rvLockKey, bool resetItemLocked) {
  // The checks run only outside the "AUDIT" channel and only if somebody listens for the refusal.
  // Otherwise the play request goes out without asking about network or readiness. Handlers get 1
  // for no network and 2 for no video ready.
  if (CachedChannelName() != "AUDIT" && OnRewardedVideoNotReady.HasHandlers()) {
    if (!IsNetworkAvailable()) {
      OnRewardedVideoNotReady.Raise(1);
      return;
    }
    // Passing false and an empty key keeps the ads-removed flag from blocking the video here and
    // asks about readiness without naming the item.
    if (!IsRewardedVideoReady(false, "")) {
      OnRewardedVideoNotReady.Raise(2);
      return;
    }
  }
  // The key is recorded after the checks, so a refused request leaves the previous key in place.
  // It is set, and the item locked again, before the play action, so a reply arriving during that
  // call already finds both up to date.
  s_lastRewardedVideoKey = rvLockKey;
  if (resetItemLocked) SetRewardItemUnlocked(rvLockKey, false);
  CallAction_Void(A::ACTION_VOID_REWARDEDVIDEO_PLAY, rvLockKey);
}

bool VTNative::IsRewardItemUnlocked(const std::string& rvLockKey) {
  // A lookup with find adds no entry for an unknown key, which simply reads as locked.
  auto it = s_rewardItemUnlockedMap.find(rvLockKey);
  return it != s_rewardItemUnlockedMap.end() && it->second;
}

void VTNative::SetRewardItemUnlocked(const std::string& rvLockKey, bool value) {
  s_rewardItemUnlockedMap[rvLockKey] = value;
}

// Clearing the unlock marks leaves the last requested key as it was.
void VTNative::ClearAllRewardItemUnlocked() { s_rewardItemUnlockedMap.clear(); }
std::string VTNative::GetLastRewardedVideoLockKey() { return s_lastRewardedVideoKey; }

void VTNative::StartFeedList() { CallAction_Void(A::_ACTION_VOID_START_FEEDLIST, ""); }

void VTNative::ShowFeedList(float x, float y, float width, float height) {
  // The four numbers are joined by "|||" where the floating ad uses commas: 0, 10.5, 320, 50
  // becomes "0.00|||10.50|||320.00|||50.00".
  CallAction_Void(A::_ACTION_VOID_SHOW_FEEDLIST,
                  Fixed2(x) + "|||" + Fixed2(y) + "|||" + Fixed2(width) + "|||" + Fixed2(height));
}

void VTNative::HideFeedList() { CallAction_Void(A::_ACTION_VOID_HIDE_FEEDLIST, ""); }
void VTNative::ShowFloatAds(float x, float y) {
  CallAction_Void(A::_ACTION_VOID_SHOW_FLOATER_ADS, Fixed2(x) + "," + Fixed2(y));
}
void VTNative::HideFloaterAds() { CallAction_Void(A::_ACTION_VOID_HIDE_FLOATER_ADS, ""); }
void VTNative::SetMaxUserID(const std::string& userID) {
  CallAction_Void(A::_ACTION_VOID_SET_MAX_USERID, userID);
}
std::string VTNative::GetNativeAdInfo() { return CallAction_Retstr(A::ACTION_RETSTR_GET_NATIVE_AD_INFO, ""); }
// Unlike GetNativeAdInfo, this returns nothing to the caller; it only sends the request.
void VTNative::TryGetNativeAdInfo() { CallAction_Void(A::ACTION_VOID_CALLBACK_GET_NATIVE_AD_INFO, ""); }
void VTNative::ReportNativeAdClick(const std::string& nativeAdId) {
  CallAction_Void(A::ACTION_VOID_REPORT_NATIVE_AD_CLICK, nativeAdId);
}
void VTNative::ReportNativeAdShow(const std::string& nativeAdId) {
  CallAction_Void(A::ACTION_VOID_REPORT_NATIVE_AD_SHOW, nativeAdId);
}
void VTNative::NavigateToMiniGame(const std::string& packageId) {
  CallAction_Void(A::ACTION_VOID_TO_MINIGAME, packageId);
}

// --------------------------------------------------------------- more games

void VTNative::ShowMoreGameButton(int x, int y, int w, int h, const std::string& thisAppId,
                                  const std::string& defUrl, char textColor, bool clickCallback) {
  // The text colour goes before the two strings although it follows them in the parameter list.
  // With 1, 2, 3, 4, colour 'w', "app" and "url" the text starts "1,2,3,4,w,app,url," and ends
  // with the callback flag.
  CallAction_Void(A::_ACTION_VOID_MOREGAME_SHOW_BUTTON,
                  std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
                      std::to_string(h) + "," + std::string(1, textColor) + "," + thisAppId + "," + defUrl +
                      "," + NativeBool(clickCallback));
}
void VTNative::HideMoreGameButton() { CallAction_Void(A::_ACTION_VOID_MOREGAME_HIDE_BUTTON, ""); }
void VTNative::ShowMoreGameDialog(const std::string& thisAppId, const std::string& defUrl) {
  CallAction_Void(A::_ACTION_VOID_MOREGAME_SHOW_DIALOG, thisAppId + "," + defUrl);
}
bool VTNative::IsMoreGameEnabled() {
  // The test is for "0" rather than for "1", so an empty or "unknown" answer leaves more games
  // enabled, the reverse of the rewarded video check.
  return CallAction_Retstr(A::_ACTION_RETSTR_GET_MOREGAME_ENABLED, "") != "0";
}
void VTNative::RequestMoreGameData() { CallAction_Void(A::_ACTION_VOID_CALLBACK_MOREGAME_DATA_READY, ""); }
void VTNative::ReportMoreGameShow(const std::string& param) {
  CallAction_Void(A::_ACTION_VOID_MOREGAME_BUTTON_SHOW, param);
}
void VTNative::ReportMoreGameClick(const std::string& param) {
  CallAction_Void(A::_ACTION_VOID_MOREGAME_BUTTON_CLICK, param);
}
void VTNative::UpdateMoreGameData(const std::string& /*thisAppId*/) { LogTestModeError(); }
void VTNative::ShowMoreGame() {}
void VTNative::HideMoreGame() {}
void VTNative::InitPromote() {}
void VTNative::ShowPromoteInter() {}
// This only tells listeners inside the program, one event per call; no action is sent.
void VTNative::InvokeMoreGameEvent(bool isShow) {
  if (isShow)
    OnMoreGameShow.Raise();
  else
    OnMoreGameHide.Raise();
}

// ------------------------------------------------------------- system album

void VTNative::SaveTextureToSystemAlbum(const engine::Texture2D& /*texture*/,
                                        const std::string& /*folderName*/) {}
// Both album methods do nothing in the base. Android overrides the two of them, while the web
// variant inherits the texture one and throws from this one.
void VTNative::SaveLastScreenshotToSystemAlbum(const std::string& /*folderName*/) {}
