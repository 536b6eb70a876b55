/*
 * Maps the settings records to named archive fields and derives from them the current channel, the
 * content address, the host to probe and the publication notice. The derived values are computed
 * on each call from DeployTarget, ResLoadFrom and the text fields, so an overlaid record takes
 * effect at once.
 */
#include "content/setting_asset.h"

#include "engine/application.h"
#include "engine/log.h"
#include "engine/run_state.h"

void H5ChannelAds::Serialize(engine::Archive& ar) {
  ar("channelNameRemark", channelNameRemark);
  ar("channelType", channelType);
  ar("appID", appID);
  ar("appSecret", appSecret);
  ar("ads", ads);
  ar("IsKeepDataWebFile", IsKeepDataWebFile);
  ar("IsKeepCodeWebFile", IsKeepCodeWebFile);
}

void keyValuePair::Serialize(engine::Archive& ar) {
  ar("key", key);
  ar("value", value);
}

// The quoted names are the keys in the record file and in the streaming-assets overlay; renaming
// one makes existing files lose that field, which then keeps its previous value.
void SettingAsset::Serialize(engine::Archive& ar) {
  ar("Language", Language);
  ar("isSingleGameApp", isSingleGameApp);
  ar("isLoadFromAssetBundle", isLoadFromAssetBundle);
  ar("GameName", GameName);
  ar("MainAppName", MainAppName);
  ar("isUseProductionServerInDebug", isUseProductionServerInDebug);
  ar("nativeInstallGame", nativeInstallGame);
  ar("IsNeedHotFix", IsNeedHotFix);
  ar("IsRealtimeHotFix", IsRealtimeHotFix);
  ar("IsStaging", IsStaging);
  ar("IsEducationalApp", IsEducationalApp);
  ar("IsUsingServer", IsUsingServer);
  ar("IsClearCache", IsClearCache);
  ar("PromoteGames", PromoteGames);
  ar("IsLogEnabled", IsLogEnabled);
  ar("CommandPostions", CommandPostions);
  ar("IsParentControlEnable", IsParentControlEnable);
  ar("isChineseStoreEnable", isChineseStoreEnable);
  ar("showHealthNotice", showHealthNotice);
  ar("showVantoGameCode", showVantoGameCode);
  ar("code1", code1);
  ar("code2", code2);
  ar("code3", code3);
  ar("code4", code4);
  ar("code5", code5);
  ar("code6", code6);
  ar("ResLoadFrom", ResLoadFrom);
  ar("LocalBaseUrl", LocalBaseUrl);
  ar("CDNBaseUrl", CDNBaseUrl);
  ar("InstantGameCDN", InstantGameCDN);
  ar("RootFolder", RootFolder);
  ar("BuildTime", BuildTime);
  ar("DeployTarget", DeployTarget);
  ar("channels", channels);
  ar("channelName", channelName);
}

// With duplicate channel types the first entry wins. The pointer refers into `channels`, so it
// must not be kept across a change to that vector or an overlay of the record.
const H5ChannelAds* SettingAsset::GetCurrent() const {
  for (const H5ChannelAds& c : channels)
    if (c.channelType == DeployTarget) return &c;
  engine::Debug::LogError("No channel info set for current deploy target");
  return nullptr;
}

std::string SettingAsset::GetBaseUrl() const {
  const bool instant = DeployTarget == DeployTargetEnum::InstantGame;
  switch (ResLoadFrom) {
    case WebResLoadFrom::LocalStreamingAssets:
      // For InstantGame the folder sits beside the data folder, not inside it.
      return "file:///" + engine::Application::dataPath() + (instant ? "/../CustomCloudAssets/" : "/");
    case WebResLoadFrom::CDNServer:
      if (instant) return InstantGameCDN + "/CUS%252F";
      // With CDNBaseUrl "c", RootFolder "r" and BuildTime "7" this gives "c/r/7/"; the InstantGame
      // form above uses neither folder nor build time.
      return CDNBaseUrl + "/" + RootFolder + "/" + BuildTime + "/";
    // Takes LocalServer and also any number outside the enum.
    default:
      return LocalBaseUrl + "/" + RootFolder + "/" + BuildTime + "/";
  }
}

std::string SettingAsset::PingUrl() const {
  const int i = static_cast<int>(ResLoadFrom);
  // The enum value is the index into kPingHosts, so the two orders must agree; the range check
  // covers numbers that match no enumerator.
  return i >= 0 && i < 3 ? kPingHosts[i] : "";
}

std::string SettingAsset::GetCopyRightString() const {
  // Separators are added even around empty codes.
  return code6 + " " + code3 + " " + code2 + "\n" + code1 + " " + code4 + " " + code5;
}

// Dropping the cached record makes the next Record() call search the resource store again.
TN_RUN_STATE("SettingReader", [] { SettingReader::ResetForTests(); });
