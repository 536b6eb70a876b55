// Revert mode played from the outside: in level 3 (the first without
// guidance, whose lesson has a revert step of its own) the auto-player fills
// until the first star lights, presses revert, drags over the items it
// placed last until that star goes out, leaves revert mode, places them
// again and finishes the level. The stars on the HUD bar must follow the
// placed share both ways, and the level must still end full.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "e2e/game_process.h"
#include "game/stored_keys.h"

using e2e::GameRun;
using e2e::RunGame;
using e2e::StoredInt;
using e2e::TempDir;

namespace {

struct StarChange {
  std::string stars;  // "100": the first lit
  double placed = 0;  // the placed share when they changed
  size_t at = 0;      // where the run logged it
};

std::vector<StarChange> StarChanges(const GameRun& run, const std::string& level) {
  std::vector<StarChange> changes;
  const std::regex change("Bot: " + level + ": stars ([01]{3}) at ([0-9.]+)");
  for (std::sregex_iterator m(run.output.begin(), run.output.end(), change), end; m != end; ++m)
    changes.push_back({(*m)[1], std::stod((*m)[2]), static_cast<size_t>(m->position())});
  return changes;
}

size_t Where(const GameRun& run, const std::string& fragment) { return run.output.find(fragment); }

TEST(E2ERevert, TheFirstStarGoesOutWhenItemsAreSentBackAndLightsAgainWhenTheyReturn) {
  TempDir data("revert");
  e2e::StoreInts(data.path(), {{kPlayerLevel.key, 3}, {kFirstAward.key, 1}});
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot --bot-revert");
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const std::vector<StarChange> changes = StarChanges(run, "level3");
  std::vector<std::string> order;
  for (const StarChange& c : changes) order.push_back(c.stars);
  ASSERT_EQ(order, (std::vector<std::string>{"100", "000", "100", "110", "111"})) << run.output;
  EXPECT_GE(changes[0].placed + 1e-4, 0.55);
  EXPECT_LT(changes[1].placed, 0.55);
  EXPECT_GE(changes[2].placed + 1e-4, 0.55);
  EXPECT_GE(changes[4].placed + 1e-4, 1.0);

  // The star went out by the drag in revert mode, with the next button, and
  // came back once the items were placed again.
  const size_t into = Where(run, "Bot: level3: the first star is lit at");
  const size_t shown = Where(run, "Bot: level3: the Next button shows");
  const size_t sent = Where(run, "Bot: level3: sent back ");
  const size_t hidden = Where(run, "Bot: level3: the Next button is hidden");
  const size_t again = Where(run, "Bot: level3: placing the ");
  for (size_t at : {into, shown, sent, hidden, again}) ASSERT_NE(at, std::string::npos) << run.output;
  EXPECT_LT(changes[0].at, into);
  EXPECT_LT(into, shown);
  EXPECT_LT(shown, changes[1].at);
  EXPECT_LT(changes[1].at, sent);
  EXPECT_LT(sent, hidden);
  EXPECT_LT(hidden, again);
  EXPECT_LT(again, changes[2].at);
  EXPECT_EQ(run.Count("Bot: pressed Revert at"), 2) << run.output;
  EXPECT_FALSE(run.Has("sent nothing back")) << run.output;
  EXPECT_FALSE(run.Has("out of reach in revert mode")) << run.output;
  EXPECT_FALSE(run.Has(" placed no ")) << run.output;

  // Placed again, every item counts: a full level with three stars, into level 4.
  EXPECT_EQ(StoredInt(data.path(), kProgress.key), 100);
  EXPECT_EQ(StoredInt(data.path(), kStarRecord.For(3).key), 2);
  EXPECT_EQ(StoredInt(data.path(), kPlayerLevel.key), 4);
  EXPECT_TRUE(run.Has("Bot: level4 loaded: title \"LEVEL 4\"")) << run.output;
}

}  // namespace
