// The analytics records and milestones as the desktop host keeps them
// (analytics.jsonl and milestones.txt in the data folder) and the ads it
// shows, from runs of the real binary with the auto-player.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "e2e/game_process.h"
#include "game/stored_keys.h"

using e2e::GameRun;
using e2e::RunGame;
using e2e::StoreInts;
using e2e::TempDir;

namespace {

// The order counts: the keys of each record are compared with this list position by position, so a
// key that is added, dropped or moved in the records has to change here too.
const std::vector<std::string> kKeys = {"eventCode",
                                        "currentGameLevel",
                                        "currentGameLevelCompleteness",
                                        "currentGameLevelTimeConsuming",
                                        "currentGameLevelSkip",
                                        "adFormat",
                                        "engineAdPlacementId",
                                        "engineAdPlacementName",
                                        "adPrice",
                                        "adNetworkId",
                                        "adNetworkPlacementId",
                                        "virtualCurrency",
                                        "virtualPropsCode",
                                        "currentBundle",
                                        "adNetworkName",
                                        "maxSdkName",
                                        "gameVersionCode",
                                        "gameName"};

// A missing file gives an empty list, as the first getline on an unopened stream fails; callers
// cannot tell it from an empty file.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The records of a run, each checked for the wire form: one compact object
// per line, every key in order, doubles with their decimal point.
std::vector<nlohmann::ordered_json> Records(const std::filesystem::path& dataDir) {
  std::vector<nlohmann::ordered_json> out;
  for (const std::string& line : Lines(dataDir / "analytics.jsonl")) {
    // Parsing with exceptions off returns a discarded value for a broken line. That line fails the
    // test and is skipped, so the remaining records are still checked.
    const auto j = nlohmann::ordered_json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << line;
    if (j.is_discarded()) continue;
    std::vector<std::string> keys;
    // ordered_json keeps the keys as they stand in the line; the plain json type would sort them
    // and hide a wrong order.
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, kKeys) << line;
    EXPECT_EQ(line.find(' '), std::string::npos) << line;
    // Checked in the raw text, because after parsing 100 and 100.0 compare as equal.
    for (const char* d : {"\"currentGameLevelCompleteness\":", "\"adPrice\":", "\"virtualCurrency\":"}) {
      const size_t at = line.find(d) + std::strlen(d);
      // Cuts from behind the colon to the next comma: "adPrice":6.25,"adNetworkId" gives 6.25.
      // This needs a key after the value, which holds as none of the three is last in kKeys.
      const std::string value = line.substr(at, line.find(',', at) - at);
      // A decimal point or an exponent marks a double: 100.0 and 1E10 pass, 100 does not.
      EXPECT_TRUE(value.find('.') != std::string::npos || value.find('E') != std::string::npos) << line;
    }
    out.push_back(j);
  }
  return out;
}

// Keeps the order of the records, which the checks on the first two codes depend on.
std::vector<int> Codes(const std::vector<nlohmann::ordered_json>& records) {
  std::vector<int> out;
  for (const auto& r : records) out.push_back(r["eventCode"]);
  return out;
}

int Count(const std::vector<int>& codes, int code) {
  return static_cast<int>(std::count(codes.begin(), codes.end(), code));
}

// Has to run before RunGame, so that the started process finds the log and the ad switches turned
// on in its data folder.
void SwitchesOn(const std::filesystem::path& dataDir) {
  StoreInts(dataDir, {{kIsOpenLog.key, 1},
                      {kIsOpenRewardedVideo.key, 1},
                      {kIsOpenInterstitial.key, 1},
                      {kIsOpenBanner.key, 1}});
}

TEST(E2EAnalytics, ThreeLevelsLeaveTheirRecordsAndMilestones) {
  TempDir data("analytics");
  SwitchesOn(data.path());
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot=3 --ads=instant");
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const auto records = Records(data.path());
  const std::vector<int> codes = Codes(records);
  // Guards the reads by index below, which would be out of range in a shorter list.
  ASSERT_GE(records.size(), 4u);
  // Level 1 starts and the run's first tap starts the game.
  EXPECT_EQ(codes[0], 2008);
  EXPECT_EQ(records[0]["currentGameLevel"], 1);
  EXPECT_EQ(codes[1], 2019);
  // Three level ends, the first two (tutorial levels) without a completeness.
  std::vector<nlohmann::ordered_json> ends;
  for (const auto& r : records)
    if (r["eventCode"] == 2007) ends.push_back(r);
  ASSERT_EQ(ends.size(), 3u);
  // A level without a completeness carries -100.0 in that field; the key is not left out, since
  // Records expects the full set in each line.
  EXPECT_EQ(ends[0]["currentGameLevelCompleteness"], -100.0);
  EXPECT_EQ(ends[1]["currentGameLevelCompleteness"], -100.0);
  EXPECT_EQ(ends[2]["currentGameLevelCompleteness"], 100.0);
  EXPECT_EQ(ends[2]["currentGameLevel"], 3);
  // Level 3 is a princess-offer level: no level-start record of its own.
  EXPECT_EQ(Count(codes, 2008), 3) << "levels 1, 2 and 4";
  // Every success screen pays cash and shows an interstitial with its three records.
  EXPECT_EQ(Count(codes, 2006), 3);
  EXPECT_EQ(Count(codes, 20002), 3);
  EXPECT_EQ(Count(codes, 20005), 3);
  EXPECT_EQ(Count(codes, 24003), 3);
  for (const auto& r : records)
    if (r["eventCode"] == 20005) {
      EXPECT_EQ(r["adPrice"], 6.25);
      EXPECT_EQ(r["adNetworkPlacementId"], "test-interstitial");
    }

  const std::vector<std::string> milestones = Lines(data.path() / "milestones.txt");
  EXPECT_NE(std::find(milestones.begin(), milestones.end(), "gameLevels1"), milestones.end());
  EXPECT_NE(std::find(milestones.begin(), milestones.end(), "gameLevels2"), milestones.end());
  EXPECT_NE(std::find(milestones.begin(), milestones.end(), "gamePass3"), milestones.end());
  // The stored number of passes has to agree with the gamePass3 milestone written in the same run.
  EXPECT_EQ(e2e::StoredInt(data.path(), kGamePass.key), 3);
}

TEST(E2EAnalytics, RefusedConsentKeepsEveryRecordAndMilestoneIn) {
  TempDir data("consent");
  // With all switches on, the empty files below can be put down to the refused consent and not to
  // a log that was off.
  SwitchesOn(data.path());
  StoreInts(data.path(), {{kAnalyticsConsent.key, 1}});
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot=2 --ads=instant");
  // A clean exit shows that the two levels were played, so the files are not empty merely because
  // the run broke off early.
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Lines(data.path() / "analytics.jsonl").empty());
  EXPECT_TRUE(Lines(data.path() / "milestones.txt").empty());
}

TEST(E2EAds, CompletingByVideoRewardsThroughTheHostInEachMode) {
  // Each mode gets a data folder and a run of its own, so the counts below cover two levels and
  // not four.
  for (const char* mode : {"instant", "overlay"}) {
    SCOPED_TRACE(mode);
    TempDir data("video");
    SwitchesOn(data.path());
    const GameRun run =
        RunGame(data.path(), std::string("--scene GameScene --bot=2 --bot-finish=complete --ads=") + mode);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<int> codes = Codes(Records(data.path()));
    EXPECT_EQ(Count(codes, 22007), 2) << "one reward per level";
    EXPECT_EQ(Count(codes, 22005), 2);
    EXPECT_EQ(e2e::StoredInt(data.path(), kAdType.key), 6);
    // Play begins at level 1, so two completed levels leave 3 as the stored one.
    EXPECT_EQ(e2e::StoredInt(data.path(), kPlayerLevel.key), 3);
    // In overlay mode the auto-player logs each ad it closes: one video and one interstitial per
    // level, so two of each.
    if (std::string(mode) == "overlay") {
      EXPECT_EQ(run.Count("Bot: closed the test video"), 2) << run.output;
      EXPECT_EQ(run.Count("Bot: closed the test interstitial"), 2) << run.output;
    }
  }
}

TEST(E2EAds, WithoutAnyVideoTheAutoPlayerStillFinishes) {
  TempDir data("never");
  SwitchesOn(data.path());
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot=3 --bot-finish=complete --ads=never");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Three levels from level 1 lead to 4, the same progress as with videos available.
  EXPECT_EQ(e2e::StoredInt(data.path(), kPlayerLevel.key), 4);
  const std::vector<int> codes = Codes(Records(data.path()));
  // No reward is recorded although the auto-player was told to complete by video, so the levels
  // were finished without one.
  EXPECT_EQ(Count(codes, 22007), 0);
  EXPECT_EQ(Count(codes, 20001), 3) << "every interstitial load fails";
  EXPECT_FALSE(run.Has("Bot: closed the test video")) << run.output;
}

}  // namespace
