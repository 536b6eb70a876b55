// The game binary started the way a player starts it: from a fresh data
// folder through the boot scene, the loading screen and the consent check
// into level 1, offline and against the reference configuration server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "e2e/config_server_process.h"
#include "e2e/game_process.h"
#include "game/stored_keys.h"
#include "platform/ads/ad_keys.h"
#include "platform/consent/consent_keys.h"

namespace {

using e2e::GameRun;
using e2e::RunGame;
using e2e::StoredInt;
using e2e::TempDir;

constexpr const char* kSwitches[] = {kIsOpenLog.key, kIsOpenInterstitial.key, kIsOpenRewardedVideo.key,
                                     kIsOpenBanner.key};

std::string LevelTime(int n) { return kLevelTime.For(n).key; }

// (eventCode, currentGameLevel) of every line of the data folder's analytics.jsonl.
std::vector<std::pair<int, int>> Records(const std::filesystem::path& dataDir) {
  std::vector<std::pair<int, int>> out;
  std::ifstream in(dataDir / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json r = nlohmann::json::parse(line, nullptr, false);
    out.emplace_back(r.is_object() ? r.value("eventCode", -1) : -1,
                     r.is_object() ? r.value("currentGameLevel", -1) : -1);
  }
  return out;
}

TEST(E2EBoot, OfflineTheGameStartsWithTheDefaultsAndTheBotPlaysTwoLevels) {
  TempDir data("boot-offline");
  const GameRun run = RunGame(data.path(), "--bot=2 --ads=instant");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("request error: no configuration server")) << run.output;
  EXPECT_FALSE(run.Has("The configuration server gave no usable answer")) << "no server was asked for";
  EXPECT_EQ(run.Count("Loading: opening GameScene"), 1) << run.output;
  for (const char* key : kSwitches) EXPECT_EQ(StoredInt(data.path(), key), 1) << key;
  for (int n = 1; n <= 120; ++n) EXPECT_EQ(StoredInt(data.path(), LevelTime(n)), 100) << n;
  EXPECT_EQ(StoredInt(data.path(), kIsStart.key), 1);
  EXPECT_EQ(StoredInt(data.path(), ConsentKeys::kIsChecked), 1)
      << "the consent check answered (test mode: consent)";
  EXPECT_EQ(e2e::StoredProgress(data.path()), 3) << "two levels played";
  // App open, loading start and end, level 1's start and the game start come first.
  const std::vector<std::pair<int, int>> records = Records(data.path());
  ASSERT_GE(records.size(), 5u);
  using Records5 = std::vector<std::pair<int, int>>;
  const Records5 first(records.begin(), records.begin() + 5);
  const Records5 expected = {{2000, 0}, {2017, 0}, {2018, 0}, {2008, 1}, {2019, 1}};
  EXPECT_EQ(first, expected);
  // Each record in its wire form: every key in order, nulls, doubles with ".0".
  std::ifstream in(data.path() / "analytics.jsonl");
  std::string appOpen;
  std::getline(in, appOpen);
  EXPECT_EQ(
      appOpen,
      R"({"eventCode":2000,"currentGameLevel":0,"currentGameLevelCompleteness":0.0,"currentGameLevelTimeConsuming":0,"currentGameLevelSkip":0,"adFormat":null,"engineAdPlacementId":null,"engineAdPlacementName":null,"adPrice":0.0,"adNetworkId":null,"adNetworkPlacementId":null,"virtualCurrency":0.0,"virtualPropsCode":null,"currentBundle":"","adNetworkName":"","maxSdkName":"AppLovinMAX","gameVersionCode":"","gameName":"Lumora_GooglePlay"})");
}

TEST(E2EBoot, OfflineWithEveryVideoFailingTheAutoPlayerStillFinishesThreeLevels) {
  TempDir data("boot-never");
  // The complete button asks for a video (the offline defaults open the gate);
  // every load fails, so the bot ends each level another way.
  const GameRun run = RunGame(data.path(), "--bot=3 --bot-finish=complete --ads=never");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(StoredInt(data.path(), kIsOpenRewardedVideo.key), 1);
  EXPECT_EQ(e2e::StoredProgress(data.path()), 4) << "three levels played";
  int rewards = 0;
  for (const auto& [code, level] : Records(data.path())) rewards += code == 22007;
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(run.Has("激励视频广告获得奖励")) << run.output;
}

TEST(E2EBoot, WithTheReferenceServerOnlyTheLevelsItMapsAreStoredAndItSeesTheRequest) {
  TempDir data("boot-server");
  e2e::ConfigServerProcess server(
      data.path(),
      R"({"code":0,"data":{"countdownTimePerLevel":"{\"1\":40,\"2\":50}","isOpenLog":0,"isOpenInterstitial":0,"isOpenRewardedVideo":0,"isOpenBanner":0}})");
  ASSERT_FALSE(server.url().empty()) << server.Stop();
  const GameRun run = RunGame(data.path() / "store", "--bot --config-url " + server.url());
  const std::string printed = server.Stop();
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(
      printed.find(
          R"(POST /demand/getConfig {"gamePackage":"com.tidynest.game","gameName":"Lumora","version":"1.1.7","countdownTimePerLevel":null})"),
      std::string::npos)
      << printed;
  EXPECT_FALSE(run.Has("request error")) << run.output;
  EXPECT_EQ(StoredInt(data.path() / "store", LevelTime(1)), 40);
  EXPECT_EQ(StoredInt(data.path() / "store", LevelTime(2)), 50);
  for (int n = 3; n <= 120; ++n) EXPECT_FALSE(StoredInt(data.path() / "store", LevelTime(n))) << n;
  for (const char* key : kSwitches) EXPECT_EQ(StoredInt(data.path() / "store", key), 0) << key;
  EXPECT_EQ(e2e::StoredProgress(data.path() / "store"), 2);
  // With reporting off only the one record sent whatever the switch says may be there.
  EXPECT_LE(Records(data.path() / "store").size(), 1u);
}

TEST(E2EBoot, AMalformedReplyGivesTheDefaultsAndTheGameStillOpens) {
  TempDir data("boot-malformed");
  e2e::ConfigServerProcess server(data.path(), R"({"data":{"countdownTimePerLevel":"{\"1\":-5}")");
  ASSERT_FALSE(server.url().empty()) << server.Stop();
  std::filesystem::create_directories(data.path() / "store");
  e2e::StoreInts(data.path() / "store", {{kPlayerLevel.key, 2}, {kPlayerCash.key, 555}});
  const GameRun run = RunGame(data.path() / "store", "--bot --config-url " + server.url());
  server.Stop();
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("request error: unreadable reply from " + server.url() +
                      "/demand/getConfig: the reply is not JSON"))
      << run.output;
  // Said on the console too, since a server was asked for.
  EXPECT_TRUE(run.Has("[warning] The configuration server gave no usable answer (unreadable reply"))
      << run.output;
  for (const char* key : kSwitches) EXPECT_EQ(StoredInt(data.path() / "store", key), 1) << key;
  EXPECT_EQ(StoredInt(data.path() / "store", LevelTime(1)), 100);
  EXPECT_EQ(e2e::StoredProgress(data.path() / "store"), 3) << "level 2 played from where it was";
}

}  // namespace
