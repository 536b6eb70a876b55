// The level countdown through the real binary, played by the auto-player's
// pointer input: a budget so short that the time offer comes up in the
// middle of drags, and the game scene started on a data folder that never
// booted.
#include <gtest/gtest.h>

#include <filesystem>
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
  e2e::StoreInts(data.path(), {{"leveTime4", 5}});
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot --max-seconds 900");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Offers came up while the bot played, one of them over a drag.
  EXPECT_GE(run.Count("Bot: level4: the level countdown ran out"), 3) << run.output;
  EXPECT_TRUE(run.Has("a popup cut the drag")) << run.output;
  EXPECT_FALSE(run.Has("placed no")) << "a cut drag was not played again:\n" << run.output;
  EXPECT_TRUE(run.Has("Bot: played 1 level(s)")) << run.output;
  EXPECT_EQ(StoredInt(data.path(), kPlayerLevel.key), 5);
}

}  // namespace
