// The level countdown through the real binary, played by the auto-player's
// pointer input: a budget so short that the time offer comes up in the
// middle of drags, and the game scene started on a data folder that never
// booted.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "e2e/game_process.h"
#include "game/stored_keys.h"

namespace {

using e2e::GameRun;
using e2e::RunGame;
using e2e::StoredInt;
using e2e::TempDir;

// Level 4 of the first loop, the guidance and the first rewards behind.
void StoreLevelFour(const std::filesystem::path& data) {
  e2e::StoreInts(
      data,
      {{kPlayerLevel.key, 4}, {kFirstAward.key, 1}, {kFirstGetMultiple.key, 1}, {kNoviceGuidance.key, 1}});
}

TEST(E2ECountdown, AFiveSecondBudgetCutsDragsThatAreTakenUpAgainAndTheLevelIsFinished) {
  TempDir data("countdown-cut");
  StoreLevelFour(data.path());
  e2e::StoreInts(data.path(), {{kLevelTime.For(4).key, 5}});
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot --max-seconds 900");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Offers came up while the bot played, one of them over a drag.
  EXPECT_GE(run.Count("Bot: level4: the level countdown ran out"), 3) << run.output;
  EXPECT_TRUE(run.Has("a popup cut the drag")) << run.output;
  EXPECT_FALSE(run.Has("placed no")) << "a cut drag was not played again:\n" << run.output;
  EXPECT_TRUE(run.Has("Bot: played 1 level(s)")) << run.output;
  EXPECT_EQ(StoredInt(data.path(), kPlayerLevel.key), 5);
}

// Revert mode under budgets so short that the offer comes up while the bot
// aims a stroke, drags or places items again: each stroke waits for the
// offer to be taken and goes on, and the level is finished.
class E2ECountdownRevert : public ::testing::TestWithParam<int> {};

TEST_P(E2ECountdownRevert, StrokesCutByTheOfferGoOnAndTheLevelIsFinished) {
  TempDir data("countdown-revert");
  StoreLevelFour(data.path());
  e2e::StoreInts(data.path(), {{kLevelTime.For(4).key, GetParam()}});
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot --bot-revert --max-seconds 900");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("Bot: level4: placing the")) << "revert mode was not played:\n" << run.output;
  EXPECT_FALSE(run.Has("placed no")) << run.output;
  EXPECT_FALSE(run.Has("is off the screen")) << run.output;
  EXPECT_EQ(StoredInt(data.path(), kPlayerLevel.key), 5);
}

INSTANTIATE_TEST_SUITE_P(Budgets, E2ECountdownRevert, ::testing::Values(3, 5, 8));

TEST(E2ECountdown, OnADataFolderThatNeverBootedTheLevelCountsDownFromTheDefaultBudget) {
  TempDir data("countdown-unbooted");
  StoreLevelFour(data.path());
  // Cut short in the middle of level 4: the count stands where it had come to.
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot --max-seconds 20");
  ASSERT_TRUE(run.Has("Time limit of 20")) << run.output;
  ASSERT_FALSE(run.Has("Bot: played 1 level(s)")) << "the level ended before the cut:\n" << run.output;
  const std::optional<int> left = StoredInt(data.path(), kCuntDownTime.key);
  ASSERT_TRUE(left.has_value()) << run.output;
  EXPECT_GT(*left, 80);
  EXPECT_LT(*left, 100);
}

}  // namespace
