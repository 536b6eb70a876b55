// The timed tasks and the level selection through the real binary, played by
// the auto-player's pointer input: a level countdown that runs out and is
// refilled by a video, a basket task won and one lost, a locked wardrobe
// opened by a video and its task won, displayed level 87 chosen in the level
// selection; and headless screenshots of the level-time offer, the task-time
// offer, the task announcement, the wardrobe lock and the level selection,
// region by region.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "e2e/config_server_process.h"
#include "e2e/game_process.h"
#include "engine/texture.h"
#include "game/stored_keys.h"

namespace {

using e2e::GameRun;
using e2e::RunGame;
using e2e::StoredInt;
using e2e::TempDir;

// Stored progress at level `level` of the first loop, the guidance done.
void StartAt(const std::filesystem::path& data, int level) {
  e2e::StoreInts(data, {{kPlayerLevel.key, level}, {kNoviceGuidance.key, 1}});
}

// The game time (seconds) the line holding `fragment` gives as "at X s", or -1.
double TimeOf(const GameRun& run, const std::string& fragment) {
  std::smatch m;
  const std::string line = run.LineWith(fragment);
  if (!std::regex_search(line, m, std::regex("at ([0-9.]+) s"))) return -1;
  return std::stod(m[1]);
}

class E2ETaskShot : public ::testing::Test {
 protected:
  static constexpr int W = 540, H = 1080;
  // The shot of a second run of `args` at `at` s (the runs are deterministic).
  std::shared_ptr<engine::Texture2D> Shot(const std::filesystem::path& data, const std::string& args,
                                          double at) {
    const std::filesystem::path png = data / "shot.png";
    const GameRun run =
        RunGame(data, args + " --screenshot " + png.string() + " --screenshot-at " + std::to_string(at));
    if (run.Has("No offscreen GLES 3 renderer")) return nullptr;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    auto shot = engine::Texture2D::FromFile(png.string());
    EXPECT_TRUE(shot && shot->width() == W && shot->height() == H);
    return shot;
  }
  // Pixels of the rectangle (x, y from the bottom left) that `test` accepts.
  static int Count(const engine::Texture2D& shot, int x0, int y0, int w, int h,
                   bool (*test)(engine::Color32)) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if (test(shot.GetPixel32(x, y))) ++n;
    return n;
  }
  static bool Cream(engine::Color32 c) { return c.r >= 247 && c.g >= 240 && c.b >= 230; }
  static bool Ink(engine::Color32 c) { return c.r < 130 && c.g < 110 && c.b < 100; }
  static bool Pale(engine::Color32 c) { return c.r >= 215 && c.g >= 205 && c.b >= 190; }
  static bool Blue(engine::Color32 c) { return c.b > c.r + 40 && c.b > 180; }
  static bool Green(engine::Color32 c) { return c.g > c.r + 30 && c.g > c.b + 10; }
  static bool Coral(engine::Color32 c) { return c.r > 200 && c.r > c.g + 60 && c.r > c.b + 50; }
};

TEST(E2ETasks, ACountdownThatRunsOutIsRefilledByAVideoAndTheLevelIsFinished) {
  TempDir data("countdown");
  e2e::ConfigServerProcess server(data.path(),
                                  R"({"data":{"countdownTimePerLevel":"{\"4\":4}","isOpenLog":0,)"
                                  R"("isOpenInterstitial":0,"isOpenRewardedVideo":1,"isOpenBanner":0}})");
  ASSERT_FALSE(server.url().empty()) << server.Stop();
  std::filesystem::create_directories(data.path() / "store");
  StartAt(data.path() / "store", 4);
  const GameRun run = RunGame(data.path() / "store", "--bot --config-url " + server.url());
  server.Stop();
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("Bot: played 1 level(s)")) << run.output;
  EXPECT_GE(run.Count("Bot: level4: the level countdown ran out"), 1) << run.output;
  // Each offer was taken through a rewarded video (code 9) and gave the budget back.
  EXPECT_GE(run.Count("CountDown: more time, 4 s"), run.Count("Bot: level4: the level countdown ran out"));
  EXPECT_EQ(StoredInt(data.path() / "store", kPlayerLevel.key), 5);
}

TEST(E2ETasks, TheBasketTaskOfLevelEightIsWonByEmptyingItsBasket) {
  TempDir data("basket-task");
  StartAt(data.path(), 8);
  const GameRun run = RunGame(data.path(), "--bot");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("Bot: level8: a time challenge is announced")) << run.output;
  EXPECT_TRUE(run.Has("GameManager: the timed task of level 8 is won")) << run.output;
  EXPECT_EQ(StoredInt(data.path(), kWardrobeTask.For(8).key), 1);
  EXPECT_FALSE(run.Has("the task countdown ran out")) << run.output;
}

// The cash the run ends with, counting what the skins store took back in:
// the cash label when level `next` loaded plus what was spent there.
int CashEarned(const GameRun& run, int next) {
  std::smatch m;
  const std::string line = run.LineWith("Bot: level" + std::to_string(next) + " loaded");
  if (!std::regex_search(line, m, std::regex("cash \"([0-9]+)\""))) return -1;
  return std::stoi(m[1]) + run.SpentInSkinsStore();
}

TEST(E2ETasks, TheBasketTaskOfLevelEightRunsOutIsDeclinedAndTheLevelIsStillFinishedWithoutTheAward) {
  TempDir won("basket-task-won");
  StartAt(won.path(), 8);
  const GameRun winning = RunGame(won.path(), "--bot");
  ASSERT_EQ(winning.exitCode, 0) << winning.output;

  TempDir lost("basket-task-lost");
  StartAt(lost.path(), 8);
  const GameRun run = RunGame(lost.path(), "--bot --bot-lose-task");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("Bot: level8: a time challenge is announced")) << run.output;
  EXPECT_TRUE(run.Has("Bot: level8: the task countdown ran out")) << run.output;
  EXPECT_TRUE(run.Has("Bot: pressed CloseTaskTime")) << run.output;
  EXPECT_TRUE(run.Has("GameManager: the timed task of level 8 is lost")) << run.output;
  EXPECT_FALSE(run.Has("is won")) << run.output;
  EXPECT_EQ(StoredInt(lost.path(), kWardrobeTask.For(8).key), 0);
  // The baskets took input again: the level was filled to its end.
  EXPECT_TRUE(run.Has("Bot: played level8 (1 of 1), stars 111")) << run.output;
  EXPECT_EQ(StoredInt(lost.path(), kPlayerLevel.key), 9);
  // The same level won pays the task's 200 on top; lost, nothing.
  const int withAward = CashEarned(winning, 9), without = CashEarned(run, 9);
  ASSERT_GE(without, 0) << run.output;
  EXPECT_EQ(withAward - without, 200) << winning.output << run.output;
}

TEST(E2ETasks, TheLockedWardrobeOfLevelTwelveOpensThroughAVideoAndItsTaskIsWon) {
  TempDir data("wardrobe-lock");
  StartAt(data.path(), 12);
  const GameRun run = RunGame(data.path(), "--bot --ads=instant");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("Bot: level12: wardrobe 5 is locked; tapping it for its video")) << run.output;
  EXPECT_EQ(run.Count("GameManager: the locked wardrobe 5 of level 12 asks for a video"), 1) << run.output;
  EXPECT_TRUE(run.Has("激励视频广告获得奖励")) << run.output;
  EXPECT_TRUE(run.Has("Bot: level12: a time challenge is announced")) << run.output;
  EXPECT_TRUE(run.Has("GameManager: the timed task of level 12 is won")) << run.output;
  EXPECT_EQ(StoredInt(data.path(), kWardrobeTask.For(12).key), 1);
  EXPECT_TRUE(run.Has("Bot: played level12 (1 of 1), stars 111")) << run.output;
  EXPECT_EQ(StoredInt(data.path(), kPlayerLevel.key), 13);
}

TEST(E2ETasks, DisplayedLevelEightySevenChosenInTheLevelSelectionIsLoopThreeLevelThree) {
  TempDir data("select-87");
  StartAt(data.path(), 4);
  const GameRun run = RunGame(data.path(), "--bot --bot-select-level 87");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("Bot: the level selection shows page 8")) << run.output;
  EXPECT_TRUE(run.Has("Bot: the level selection opened LEVEL 87")) << run.output;
  EXPECT_EQ(StoredInt(data.path(), kPlayerLoop.key), 3);
  EXPECT_EQ(StoredInt(data.path(), kPlayerLevel.key), 3);
  EXPECT_EQ(StoredInt(data.path(), kCurrentV.key), 87);
}

TEST_F(E2ETaskShot, TheLevelSelectionShowsPageEightsTilesOnItsCard) {
  TempDir data("select-shot");
  StartAt(data.path(), 4);
  const GameRun first = RunGame(data.path(), "--bot --bot-select-level 87");
  const double at = TimeOf(first, "the level selection shows page 8 at");
  ASSERT_GT(at, 0) << first.output;
  TempDir again("select-shot-2");
  StartAt(again.path(), 4);
  const auto shot = Shot(again.path(), "--bot --bot-select-level 87", at + 0.5);
  if (!shot) GTEST_SKIP() << "EGL surfaceless GLES 3 is unavailable here";
  // The card's left margin, beside the tiles.
  EXPECT_EQ(Count(*shot, 65, 300, 30, 480, &Cream), 30 * 480);
  // Twelve blue tiles in four rows of three, each with its number in ink.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) {
      const int cx = 155 + 115 * col, cy = 682 - 115 * row;
      EXPECT_GT(Count(*shot, cx - 35, cy + 10, 20, 12, &Blue), 20 * 12 * 9 / 10) << row << "," << col;
      EXPECT_GT(Count(*shot, cx - 25, cy - 6, 50, 24, &Ink), 40) << "label of " << row << "," << col;
      EXPECT_GT(Count(*shot, cx - 10, cy - 48, 20, 12, &Green), 60) << "video mark of " << row << "," << col;
    }
  // The page label between the two arrow buttons.
  EXPECT_GT(Count(*shot, 235, 250, 70, 22, &Ink), 40);
  EXPECT_GT(Count(*shot, 105, 220, 30, 24, &Green), 300);
  EXPECT_GT(Count(*shot, 405, 220, 30, 24, &Green), 300);
}

TEST_F(E2ETaskShot, TheLevelTimeOfferShowsItsClockAndTakeButton) {
  TempDir data("offer-shot");
  e2e::ConfigServerProcess server(data.path(),
                                  R"({"data":{"countdownTimePerLevel":"{\"4\":4}","isOpenLog":0,)"
                                  R"("isOpenInterstitial":0,"isOpenRewardedVideo":1,"isOpenBanner":0}})");
  ASSERT_FALSE(server.url().empty()) << server.Stop();
  const std::string args = "--bot --config-url " + server.url();
  std::filesystem::create_directories(data.path() / "a");
  StartAt(data.path() / "a", 4);
  const GameRun first = RunGame(data.path() / "a", args);
  const double at = TimeOf(first, "the level countdown ran out at");
  ASSERT_GT(at, 0) << first.output;
  std::filesystem::create_directories(data.path() / "b");
  StartAt(data.path() / "b", 4);
  const auto shot = Shot(data.path() / "b", args, at + 0.6);
  server.Stop();
  if (!shot) GTEST_SKIP() << "EGL surfaceless GLES 3 is unavailable here";
  // The card round the clock, the coral title and clock above, "+4" in ink on its face.
  EXPECT_GT(Count(*shot, 75, 340, 20, 360, &Cream), 20 * 360 * 9 / 10);
  EXPECT_GT(Count(*shot, 150, 730, 240, 40, &Coral), 800) << "the title";
  EXPECT_GT(Count(*shot, 230, 550, 80, 50, &Ink), 150) << "the seconds on offer";
  // The green take button below.
  EXPECT_GT(Count(*shot, 180, 345, 180, 30, &Green), 180 * 30 / 2);
}

TEST_F(E2ETaskShot, TheTaskTimeOfferShowsItsClockTheSecondsAndBothButtons) {
  TempDir data("task-offer-shot");
  StartAt(data.path(), 8);
  const GameRun first = RunGame(data.path(), "--bot --bot-lose-task");
  const double at = TimeOf(first, "the task countdown ran out at");
  ASSERT_GT(at, 0) << first.output;
  TempDir again("task-offer-shot-2");
  StartAt(again.path(), 8);
  // Half a second into the offer: it still gives +15.
  const auto shot = Shot(again.path(), "--bot --bot-lose-task", at + 0.5);
  if (!shot) GTEST_SKIP() << "EGL surfaceless GLES 3 is unavailable here";
  EXPECT_GT(Count(*shot, 75, 350, 20, 380, &Cream), 20 * 380 * 9 / 10) << "the card";
  EXPECT_GT(Count(*shot, 150, 745, 240, 30, &Coral), 600) << "the title";
  EXPECT_GT(Count(*shot, 230, 580, 80, 45, &Ink), 150) << "the seconds on offer";
  EXPECT_GT(Count(*shot, 180, 375, 180, 30, &Green), 180 * 30 / 2) << "the take button";
  EXPECT_GT(Count(*shot, 435, 760, 40, 40, &Coral), 300) << "the decline button";
  // Outside the card the level shows through the dimmed backdrop: no cream.
  EXPECT_EQ(Count(*shot, 10, 850, 520, 20, &Cream), 0);
}

TEST_F(E2ETaskShot, TheLockedWardrobeShowsItsStrapsAndPadlockUntilTheVideo) {
  TempDir data("lock-shot");
  StartAt(data.path(), 12);
  const GameRun first = RunGame(data.path(), "--bot");
  const double at = TimeOf(first, "wardrobe 5 is locked; tapping it for its video at");
  ASSERT_GT(at, 0) << first.output;
  TempDir again("lock-shot-2");
  StartAt(again.path(), 12);
  // The closet view just before the tap.
  const auto shot = Shot(again.path(), "--bot", at - 0.2);
  if (!shot) GTEST_SKIP() << "EGL surfaceless GLES 3 is unavailable here";
  auto brass = [](engine::Color32 c) { return c.r > 190 && c.g > 140 && c.b < 120 && c.r > c.b + 80; };
  auto strap = [](engine::Color32 c) {
    return std::abs(c.r - c.g) < 18 && std::abs(c.g - c.b) < 25 && c.r > 140 && c.r < 230;
  };
  EXPECT_GT(Count(*shot, 372, 595, 36, 25, brass), 36 * 25 * 2 / 3) << "the padlock";
  EXPECT_GT(Count(*shot, 305, 640, 35, 35, strap), 250) << "a strap, top left";
  EXPECT_GT(Count(*shot, 440, 560, 35, 35, strap), 250) << "a strap, bottom right";
  // The wardrobe beside it (folded shirts) has no straps.
  EXPECT_LT(Count(*shot, 80, 560, 200, 90, strap), 150) << "the open wardrobe beside it";
}

TEST_F(E2ETaskShot, TheTaskAnnouncementShowsTheBasketAndTheAward) {
  TempDir data("challenge-shot");
  StartAt(data.path(), 8);
  const GameRun first = RunGame(data.path(), "--bot");
  const double at = TimeOf(first, "a time challenge is announced at");
  ASSERT_GT(at, 0) << first.output;
  TempDir again("challenge-shot-2");
  StartAt(again.path(), 8);
  const auto shot = Shot(again.path(), "--bot", at + 1);
  if (!shot) GTEST_SKIP() << "EGL surfaceless GLES 3 is unavailable here";
  EXPECT_GT(Count(*shot, 75, 350, 20, 300, &Cream), 20 * 300 * 9 / 10);
  EXPECT_GT(Count(*shot, 150, 720, 240, 30, &Coral), 600) << "the title";
  EXPECT_GT(Count(*shot, 100, 490, 340, 30, &Ink), 200) << "the hint";
  // The award's figure in dark ink on its pale cash pill, like the HUD's cash.
  EXPECT_GT(Count(*shot, 335, 410, 25, 20, &Pale), 25 * 20 * 9 / 10) << "the pill beside the figure";
  EXPECT_GT(Count(*shot, 258, 405, 64, 30, &Ink), 150) << "the award's figure";
}

}  // namespace
