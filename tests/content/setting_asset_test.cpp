// The framework settings record: where it is found, what it holds, and the
// operations that read it.
#include "content/setting_asset.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "content_test_root.h"
#include "engine/log.h"

using content_test::ContentTest;

namespace {

// The lookup tests count log lines by this text, so it has to change together with the message
// that SettingReader logs on a miss.
constexpr const char* kMissingRecord = "Resources 资源目录中无法找到 配置文件 -> SettingAsset";

using ContentSettingsTest = ContentTest;

// The file names differ in letter case here and in the later tests ("SettingAsset.asset",
// "settingasset.asset"), and both have to be found.
TEST_F(ContentSettingsTest, RecordLookupOrder) {
  struct Case {
    const char* what;
    bool subGame, main;
    const char* expectedName;  // nullptr: no record
  };
  const Case cases[] = {
      {"the sub-game record wins", true, true, "sub"},
      {"the main record without a sub-game one", false, true, "main"},
      {"the sub-game record alone", true, false, "sub"},
      {"neither", false, false, nullptr},
  };
  // A record that was found once is kept even after its file is gone, so each case calls Reset and
  // builds its own folder and engine. Otherwise the "sub" of one case could answer for the next.
  // The folder is declared before the engine and so outlives it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    content_test::TempRoot local;
    if (c.subGame) local.Write("subgamesettingasset.asset", R"({"GameName": "sub"})");
    if (c.main) local.Write("SettingAsset.asset", R"({"GameName": "main"})");
    engine::EngineConfig config;
    config.assetsRoot = local.path();
    engine::Engine e(config);
    // Capturing starts after the engine is built, so the counts below cover the read alone.
    engine::LogCapture log;
    std::shared_ptr<SettingAsset> record = SettingReader::Record();
    if (c.expectedName) {
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->GameName, c.expectedName);
      EXPECT_EQ(log.Count(kMissingRecord), 0);
    } else {
      EXPECT_EQ(record, nullptr);
      EXPECT_EQ(log.Count(kMissingRecord), 1);
    }
  }
}

TEST_F(ContentSettingsTest, AMissIsLoggedOnEveryReadAndAHitIsKept) {
  Start();
  engine::LogCapture log;
  // A miss is not remembered: each read looks again and logs again, which gives two lines for two
  // reads.
  EXPECT_EQ(SettingReader::Record(), nullptr);
  EXPECT_EQ(SettingReader::Record(), nullptr);
  EXPECT_EQ(log.Count(kMissingRecord), 2);

  root.Write("settingasset.asset", R"({"GameName": "Later"})");
  Refresh();
  auto first = SettingReader::Record();
  ASSERT_NE(first, nullptr);
  root.Remove("settingasset.asset");
  Refresh();
  // This compares pointers, not contents. The second read must return the very object of the first
  // although its file has been removed, and the miss count stays at 2.
  EXPECT_EQ(SettingReader::Record(), first);
  EXPECT_EQ(log.Count(kMissingRecord), 2);
}

TEST_F(ContentSettingsTest, FieldsTheFileLeavesOutKeepTheirDefaults) {
  // The language is given as a number here, and 6 has to arrive as SystemLanguage::Chinese. The
  // next test gives it as a name.
  root.Write("settingasset.asset", R"({"GameName": "Only", "Language": 6})");
  Start();
  auto s = SettingReader::Record();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GameName, "Only");
  EXPECT_EQ(s->Language, SystemLanguage::Chinese);
  EXPECT_FALSE(s->isLoadFromAssetBundle);
  // These two flags default to true, so a file that leaves them out turns them on rather than off.
  EXPECT_TRUE(s->IsNeedHotFix);
  EXPECT_TRUE(s->IsStaging);
  EXPECT_EQ(s->ResLoadFrom, WebResLoadFrom::LocalServer);
  EXPECT_EQ(s->DeployTarget, DeployTargetEnum::Oppo);
  EXPECT_EQ(s->channelName, "APP_STORE");
  EXPECT_TRUE(s->channels.empty());
}

TEST_F(ContentSettingsTest, AnUnknownLanguageNameMakesTheRecordUnreadable) {
  root.Write("settingasset.asset", R"({"Language": "Klingon"})");
  Start();
  engine::LogCapture log;
  // One bad field costs the whole record: the reader returns null instead of a record with a
  // default language.
  EXPECT_EQ(SettingReader::Record(), nullptr);
  EXPECT_EQ(log.Count("unknown language \"Klingon\""), 1);
}

TEST_F(ContentSettingsTest, TheShippedRecord) {
  engine::EngineConfig config;
  // The record is read from the source tree, not from the built assets that other tests load.
  config.assetsRoot = std::filesystem::path(TN_SOURCE_DIR) / "assets";
  engine::Engine e(config);
  engine::LogCapture log;
  auto s = SettingReader::Record();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(s->isLoadFromAssetBundle);
  EXPECT_EQ(s->Language, SystemLanguage::English);
  EXPECT_EQ(s->GameName, "TidyNest");
  EXPECT_EQ(s->channelName, "APP_STORE");
  // GetCurrent returns null when no channel matches DeployTarget, so this checks that the shipped
  // channel list has an entry for the shipped target.
  ASSERT_NE(s->GetCurrent(), nullptr);
  for (const std::string& url : {s->LocalBaseUrl, s->CDNBaseUrl, s->GetBaseUrl()})
    EXPECT_NE(url.find(".example"), std::string::npos) << url;
}

TEST(ContentSettingAsset, CopyRightStringOrder) {
  SettingAsset s;
  s.code1 = "c1";
  s.code2 = "c2";
  s.code3 = "c3";
  s.code4 = "c4";
  s.code5 = "c5";
  s.code6 = "c6";
  // The order is 6, 3, 2 on the first line and 1, 4, 5 on the second. The separators are written
  // even around empty codes, so without code3 two spaces remain between c6 and c2, and without
  // code5 the text ends in a space.
  EXPECT_EQ(s.GetCopyRightString(), "c6 c3 c2\nc1 c4 c5");
  s.code3 = "";
  s.code5 = "";
  EXPECT_EQ(s.GetCopyRightString(), "c6  c2\nc1 c4 ");
}

TEST(ContentSettingAsset, PingUrlByContentSource) {
  struct Case {
    int from;
    std::string expected;
  };
  // The sources are plain integers so that values outside the known ones, 3 and -1, can be cast
  // in; they give an empty string.
  const Case cases[] = {{0, "127.0.0.1"}, {1, "lan.example"}, {2, "cdn.example.com"}, {3, ""}, {-1, ""}};
  SettingAsset s;
  for (const Case& c : cases) {
    s.ResLoadFrom = static_cast<WebResLoadFrom>(c.from);
    EXPECT_EQ(s.PingUrl(), c.expected) << c.from;
  }
}

TEST(ContentSettingAsset, BaseUrlBySourceAndTarget) {
  engine::EngineConfig config;
  config.assetsRoot = "/content";
  engine::Engine e(config);
  struct Case {
    WebResLoadFrom from;
    DeployTargetEnum target;
    std::string expected;
  };
  const Case cases[] = {
      {WebResLoadFrom::LocalStreamingAssets, DeployTargetEnum::Oppo, "file:////content/"},
      {WebResLoadFrom::LocalStreamingAssets, DeployTargetEnum::InstantGame,
       "file:////content/../CustomCloudAssets/"},
      {WebResLoadFrom::CDNServer, DeployTargetEnum::Vivo, "https://cdn.test/game/0101/"},
      {WebResLoadFrom::CDNServer, DeployTargetEnum::InstantGame, "https://instant.test/CUS%252F"},
      {WebResLoadFrom::LocalServer, DeployTargetEnum::InstantGame, "http://lan.test/game/0101/"},
      {static_cast<WebResLoadFrom>(9), DeployTargetEnum::Oppo, "http://lan.test/game/0101/"},
  };
  SettingAsset s;
  s.LocalBaseUrl = "http://lan.test";
  s.CDNBaseUrl = "https://cdn.test";
  s.InstantGameCDN = "https://instant.test";
  s.RootFolder = "game";
  s.BuildTime = "0101";
  for (const Case& c : cases) {
    s.ResLoadFrom = c.from;
    s.DeployTarget = c.target;
    EXPECT_EQ(s.GetBaseUrl(), c.expected);
  }
}

TEST(ContentSettingAsset, CurrentChannelIsTheFirstOfTheDeployTarget) {
  SettingAsset s;
  H5ChannelAds vivo, wechatA, wechatB;
  vivo.channelType = DeployTargetEnum::Vivo;
  wechatA.channelType = DeployTargetEnum::Wechat;
  wechatA.appID = "first";
  wechatB.channelType = DeployTargetEnum::Wechat;
  wechatB.appID = "second";
  // Two entries share the Wechat target, so the result depends on list order: the search passes
  // vivo and stops at wechatA.
  s.channels = {vivo, wechatA, wechatB};
  s.DeployTarget = DeployTargetEnum::Wechat;
  ASSERT_NE(s.GetCurrent(), nullptr);
  EXPECT_EQ(s.GetCurrent()->appID, "first");

  // No entry has this target, so the lookup returns null and logs the reason.
  s.DeployTarget = DeployTargetEnum::Vanto;
  engine::LogCapture log;
  EXPECT_EQ(s.GetCurrent(), nullptr);
  EXPECT_TRUE(log.Contains("No channel info set for current deploy target"));
}

TEST_F(ContentSettingsTest, StreamingJsonOverlaysOnlyTheFieldsItHas) {
  root.Write("settingasset.asset", R"({"GameName": "Base", "channelName": "GOOGLE"})");
  Start();
  SettingReader::ResetToStreamingAssetJson();  // no file: nothing happens
  auto s = SettingReader::Record();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GameName, "Base");

  root.Write("StreamingAssets/settingasset.json",
             R"({"GameName": "Overlay", "isLoadFromAssetBundle": true})");
  SettingReader::ResetToStreamingAssetJson();
  // The pointer was taken before the overlay and still shows the new name, so the overlay writes
  // into the kept record instead of replacing it. Holders of the record see the change at once.
  EXPECT_EQ(s->GameName, "Overlay");
  EXPECT_TRUE(s->isLoadFromAssetBundle);
  EXPECT_EQ(s->channelName, "GOOGLE");

  // GameName is valid and stands before the bad IsStaging, yet it must not be applied: an overlay
  // that fails to read changes nothing and logs one line.
  root.Write("StreamingAssets/settingasset.json", R"({"GameName": "Broken", "IsStaging": "yes"})");
  engine::LogCapture log;
  SettingReader::ResetToStreamingAssetJson();
  EXPECT_EQ(s->GameName, "Overlay");
  EXPECT_EQ(log.lines().size(), 1u);
}

// A minimal record type whose hook only counts its own calls.
struct RuntimeRecord : BaseSettingAsset<RuntimeRecord> {
  int created = 0;
  void OnCreatedRuntime() override { ++created; }
};

TEST(ContentSettingAsset, RuntimeRecordHookRunsOnEveryRead) {
  // The instance is static and would carry over from earlier use, so the count is only predictable
  // after clearing it.
  RuntimeRecord::SetInstance(nullptr);
  auto first = RuntimeRecord::Instance();
  auto again = RuntimeRecord::Instance();
  EXPECT_EQ(first, again);
  EXPECT_EQ(first->created, 2);
  auto mine = std::make_shared<RuntimeRecord>();
  RuntimeRecord::SetInstance(mine);
  EXPECT_EQ(RuntimeRecord::Instance(), mine);
  // SetInstance does not run the hook itself; the single call comes from the one Instance() read
  // above.
  EXPECT_EQ(mine->created, 1);
  RuntimeRecord::SetInstance(nullptr);
}

}  // namespace
