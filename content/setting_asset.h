// The framework settings record: which store content loads from, product
// names, the publication notice and where downloadable content lives. It
// ships as the resource "SettingAsset" (assets/settingasset.asset) and is
// read through SettingReader::Record().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/setting_record_reader.h"
#include "content/system_language.h"
#include "engine/serialize.h"

enum class WebResLoadFrom : int32_t { LocalStreamingAssets = 0, LocalServer = 1, CDNServer = 2 };

enum class DeployTargetEnum : int32_t {
  Oppo = 0,
  WebHtml = 1,
  Vivo = 2,
  Vanto = 3,
  Wechat = 4,
  InstantGame = 5
};

enum class CommandPosEnum : int32_t {
  LeftTop = 0,
  Top = 1,
  RightTop = 2,
  Right = 3,
  RightBottom = 4,
  Bottom = 5,
  LeftBottom = 6,
  Left = 7,
};

// One channel's ad configuration.
struct H5ChannelAds {
  std::string channelNameRemark;
  DeployTargetEnum channelType = DeployTargetEnum::Oppo;
  std::string appID;
  std::string appSecret;
  std::vector<std::string> ads;
  bool IsKeepDataWebFile = false;
  bool IsKeepCodeWebFile = false;

  void Serialize(engine::Archive& ar);
};

struct keyValuePair {
  std::string key;
  std::string value;

  void Serialize(engine::Archive& ar);
};

class SettingAsset {
 public:
  SystemLanguage Language = SystemLanguage::English;
  bool isSingleGameApp = false;
  bool isLoadFromAssetBundle = false;
  std::string GameName = "GameTemplate";
  std::string MainAppName = "MainApp";
  bool isUseProductionServerInDebug = false;
  std::vector<std::string> nativeInstallGame;
  bool IsNeedHotFix = true;
  bool IsRealtimeHotFix = false;
  bool IsStaging = true;
  bool IsEducationalApp = false;
  bool IsUsingServer = false;
  bool IsClearCache = false;
  std::vector<keyValuePair> PromoteGames;
  bool IsLogEnabled = false;
  std::vector<CommandPosEnum> CommandPostions;
  bool IsParentControlEnable = false;
  bool isChineseStoreEnable = false;
  bool showHealthNotice = false;
  bool showVantoGameCode = false;
  std::string code1 = "Approval No. 0000-000";
  std::string code2 = "ISBN 000-0-0000-0000-0";
  std::string code3 = "Rights holder: Example Studio";
  std::string code4 = "Publishing service: Example Publishing";
  std::string code5 = "Network culture licence 0000-000";
  std::string code6 = "Game filing No. 000000";
  WebResLoadFrom ResLoadFrom = WebResLoadFrom::LocalServer;
  std::string LocalBaseUrl = "http://lan.example:8080";
  std::string CDNBaseUrl = "https://cdn.example.com";
  std::string InstantGameCDN;
  std::string RootFolder;
  std::string BuildTime;
  DeployTargetEnum DeployTarget = DeployTargetEnum::Oppo;
  std::vector<H5ChannelAds> channels;
  std::string channelName = "APP_STORE";

  // The hosts PingUrl answers, by ResLoadFrom.
  static constexpr const char* kPingHosts[3] = {"127.0.0.1", "lan.example", "cdn.example.com"};

  // The channel whose channelType is DeployTarget; nullptr (logged) when none is.
  const H5ChannelAds* GetCurrent() const;
  // The base address of downloadable content for ResLoadFrom and DeployTarget.
  std::string GetBaseUrl() const;
  // The host to probe for the chosen content source; "" for an unknown source.
  std::string PingUrl() const;
  // The publication notice: code6 code3 code2, a line break, code1 code4 code5.
  std::string GetCopyRightString() const;

  void Serialize(engine::Archive& ar);
};

class SettingReader : public ISettingRecordReader<SettingAsset, SettingReader> {
 public:
  std::string RecordAssetNameInResources() const { return "SettingAsset"; }
  std::string SubGameRecordAssetNameInResources() const { return "SubGameSettingAsset"; }
};
