// The game played by the auto-player from the outside: the binary runs
// headless with a fresh data folder, the auto-player taps and drags through
// synthetic pointer input, and the tests read what the run logged (the
// auto-player names the title, cash and stars it sees when a level starts
// and when the next one has loaded) and what the store holds afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "e2e/game_process.h"
#include "game/stored_keys.h"

using e2e::GameRun;
using e2e::RunGame;
using e2e::StoredInt;
using e2e::TempDir;

namespace {

constexpr int kWelcomeCash = 200;

// The cash text the auto-player saw on the HUD of the loaded next level.
std::optional<int> HudCash(const GameRun& run, const std::string& level) {
  const std::string line = run.LineWith("Bot: " + level + " loaded:");
  std::smatch m;
  if (!std::regex_search(line, m, std::regex("cash \"([0-9]+)\""))) return std::nullopt;
  return std::stoi(m[1]);
}

TEST(E2EGameFlow, AFreshStartPlaysLevelOneToTheSuccessScreenAndIntoLevelTwo) {
  TempDir data("fresh");
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot");
  ASSERT_EQ(run.exitCode, 0) << run.output;

  // The first start of a run waits for the tap; the title is the first level's.
  EXPECT_TRUE(run.Has("Bot: level1 waits for a tap to start")) << run.output;
  EXPECT_TRUE(run.Has("Bot: level1 started: title \"LEVEL 1\", cash \"200\", stars 000")) << run.output;
  // The first success screen ever only offers the multiplied reward, free.
  EXPECT_TRUE(run.Has("Bot: level1: took the multiplied reward")) << run.output;
  EXPECT_EQ(StoredInt(data.path(), kFirstGetMultiple.key), 1);

  // Level 2 is stored and shown, with its stars dark again.
  EXPECT_EQ(StoredInt(data.path(), kPlayerLevel.key), 2);
  EXPECT_EQ(StoredInt(data.path(), kPlayerLoop.key).value_or(0), 0);
  EXPECT_TRUE(run.Has("Bot: level2 loaded: title \"LEVEL 2\"")) << run.output;
  EXPECT_NE(run.LineWith("Bot: level2 loaded:").find("stars 000"), std::string::npos) << run.output;

  // A full level: rate 1, three stars, 100 times the multiplier on top of
  // the welcome award, and the HUD shows what is stored.
  EXPECT_EQ(StoredInt(data.path(), kProgress.key), 100);
  EXPECT_EQ(StoredInt(data.path(), "start1"), 2);
  const int cash = StoredInt(data.path(), kPlayerCash.key).value_or(-1);
  const int reward = cash - kWelcomeCash + run.SpentInSkinsStore();
  EXPECT_TRUE(reward == 200 || reward == 300 || reward == 500) << "cash " << cash;
  EXPECT_EQ(HudCash(run, "level2"), cash) << run.output;
}

// The stars on the HUD bar light one by one as the placed share passes 55 %,
// 80 % and 100 % (at most one changes per placement), over several levels.
TEST(E2EGameFlow, StarsLightInTurnAsTheLevelFills) {
  TempDir data("stars");
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot=2");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const std::string level : {"level1", "level2"}) {
    SCOPED_TRACE(level);
    std::vector<std::pair<std::string, double>> changes;
    const std::regex change("Bot: " + level + ": stars ([01]{3}) at ([0-9.]+)");
    for (std::sregex_iterator m(run.output.begin(), run.output.end(), change), end; m != end; ++m)
      changes.emplace_back((*m)[1], std::stod((*m)[2]));
    ASSERT_EQ(changes.size(), 3u) << run.output;
    const char* order[] = {"100", "110", "111"};
    const double threshold[] = {0.55, 0.8, 1.0};
    for (size_t i = 0; i < changes.size(); ++i) {
      EXPECT_EQ(changes[i].first, order[i]);
      EXPECT_GE(changes[i].second + 1e-4, threshold[i]) << changes[i].first;
    }
  }
}

TEST(E2EGameFlow, FinishingLevelThirtyGoesToLevelThreeOfTheNextLoop) {
  TempDir data("loop");
  e2e::StoreInts(data.path(), {{kPlayerLevel.key, 30},
                               {kPlayerLoop.key, 0},
                               {kFirstAward.key, 1},
                               {kFirstGetMultiple.key, 1},
                               {kPlayerCash.key, 1000}});
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("Bot: level30 started: title \"LEVEL 30\"")) << run.output;
  // Not the first success screen: the plain reward, 100 for a full level.
  EXPECT_TRUE(run.Has("Bot: level30: took the plain reward")) << run.output;
  EXPECT_EQ(StoredInt(data.path(), kPlayerCash.key), 1100);
  EXPECT_EQ(StoredInt(data.path(), kPlayerLevel.key), 3);
  EXPECT_EQ(StoredInt(data.path(), kPlayerLoop.key), 1);
  EXPECT_TRUE(run.Has("Bot: level3 loaded: title \"LEVEL 31\"")) << run.output;
  EXPECT_EQ(StoredInt(data.path(), "start30"), 2);
}

// Ending a level early by a HUD button: the level is left where the button
// first shows, and the success screen pays for the rate the button gives.
struct ButtonCase {
  std::string mode;    // --bot-finish
  std::string button;  // what the auto-player presses
  double from, to;     // where the placed share must lie when it presses
  bool fullRate;       // the complete button counts as a full level
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.mode; }

class E2EFinishButton : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(E2EFinishButton, EndsTheLevelWithTheRateOfTheButton) {
  const ButtonCase& c = GetParam();
  TempDir data("button-" + c.mode);
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot --bot-finish=" + c.mode);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string line = run.LineWith("Bot: level1: pressing " + c.button + " at ");
  ASSERT_FALSE(line.empty()) << run.output;
  const double placed = std::stod(line.substr(line.find(" at ") + 4));
  EXPECT_GE(placed, c.from);
  EXPECT_LT(placed, c.to);

  const int percent = c.fullRate ? 100 : static_cast<int>(std::floor(100 * placed + 1e-4));
  EXPECT_EQ(StoredInt(data.path(), kProgress.key), percent) << "placed " << placed;
  const int highestStar = percent >= 100 ? 2 : percent >= 80 ? 1 : 0;
  EXPECT_EQ(StoredInt(data.path(), "start1"), highestStar);
  EXPECT_EQ(StoredInt(data.path(), kPlayerLevel.key), 2);
  const int reward =
      StoredInt(data.path(), kPlayerCash.key).value_or(0) - kWelcomeCash + run.SpentInSkinsStore();
  // The first reward is multiplied (2, 3 or 5 times the plain one).
  EXPECT_TRUE(reward == 2 * percent || reward == 3 * percent || reward == 5 * percent) << reward;
}

INSTANTIATE_TEST_SUITE_P(Buttons, E2EFinishButton,
                         ::testing::Values(ButtonCase{"complete", "Complete", 0.75, 1.0, true},
                                           ButtonCase{"next", "Next", 0.55, 0.75, false}),
                         [](const auto& info) { return info.param.mode; });

// Level 3: the guided first levels do not offer restart.
TEST(E2EGameFlow, AfterRestartTheLevelWaitsForATapAndIsPlayedAgain) {
  TempDir data("restart");
  e2e::StoreInts(data.path(), {{kPlayerLevel.key, 3}});
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot --bot-restart");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("Bot: level3: pressing Restart after the first stroke")) << run.output;
  // Once for the first start of the run, once after the restart.
  EXPECT_EQ(run.Count("Bot: level3 waits for a tap to start"), 2) << run.output;
  EXPECT_FALSE(run.Has("Bot: level3 started by itself")) << run.output;
  // The restart does not advance the level; finishing it does.
  EXPECT_EQ(StoredInt(data.path(), kPlayerLevel.key), 4);
  EXPECT_EQ(run.Count("Bot: level3 started: title \"LEVEL 3\", cash \"200\", stars 000"), 2) << run.output;
}

TEST(E2EGameFlow, AfterTheSuccessScreenTheNextLevelStartsByItself) {
  TempDir data("chain");
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot=2");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("Bot: level2 started by itself")) << run.output;
  EXPECT_FALSE(run.Has("Bot: level2 waits for a tap to start")) << run.output;
  EXPECT_TRUE(run.Has("Bot: level2: took the plain reward")) << run.output;
  EXPECT_EQ(StoredInt(data.path(), kPlayerLevel.key), 3);
}

}  // namespace
