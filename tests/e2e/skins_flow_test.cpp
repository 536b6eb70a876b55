// Skins from the outside: the auto-player buys in the skins store after a
// level and the next level's basket wears the skin; a skin unlocked in the
// collection (opened from the HUD, through pointer input) is handed over by
// the store for free.
#include <gtest/gtest.h>

#include "e2e/game_process.h"
#include "game/stored_keys.h"

using e2e::GameRun;
using e2e::RunGame;
using e2e::StoredInt;
using e2e::TempDir;

namespace {

// Level 1 offers "Shirt_1" (game-wide index 4) for 2 x 120 cash; level 2
// has a Shirt basket.
constexpr int kShirtIndex = 4;

TEST(E2ESkins, ASkinBoughtInTheStoreShowsOnTheNextLevelsBasket) {
  TempDir data("skins-bought");
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot=2");
  ASSERT_EQ(run.exitCode, 0) << run.output;

  EXPECT_TRUE(run.Has("Bot: level1: the skins store offers 3 skins")) << run.output;
  EXPECT_TRUE(run.Has("Bot: level1: bought the skin Shirt_1 for 240")) << run.output;
  EXPECT_TRUE(run.Has("Bot: level1: left the skins store")) << run.output;
  EXPECT_EQ(StoredInt(data.path(), kSkinOwned.For("Shirt", "1").key), 1);
  EXPECT_EQ(StoredInt(data.path(), kSkinIndexOwned.For(kShirtIndex).key), 1);
  EXPECT_FALSE(StoredInt(data.path(), kSkinIndexUnlocked.For(kShirtIndex).key).has_value())
      << "bought in the store, not unlocked in the collection";
  EXPECT_TRUE(run.Has("Bot: level2: the Shirt basket wears the new skin Shirt_1")) << run.output;
  // Bought once: one line, one payment.
  EXPECT_EQ(run.Count("bought the skin Shirt_1"), 1) << run.output;
  // The basket moved to the middle of the row and still was played through.
  EXPECT_TRUE(run.Has("Bot: played level2 (2 of 2), stars 111")) << run.output;
}

TEST(E2ESkins, ASkinUnlockedInTheCollectionIsHandedOverByTheStore) {
  TempDir data("skins-collection");
  // 300 cash before level 1: the collection's first slot (200) is paid for
  // cash, the Shirt's slot (300) was unlocked there before.
  e2e::StoreInts(data.path(), {{kFirstAward.key, 1},
                               {kPlayerCash.key, 300},
                               {kSkinIndexOwned.For(kShirtIndex).key, 1},
                               {kSkinIndexUnlocked.For(kShirtIndex).key, 1}});
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot=2 --bot-collection");
  ASSERT_EQ(run.exitCode, 0) << run.output;

  EXPECT_TRUE(run.Has("Bot: level1: opened the skin collection")) << run.output;
  EXPECT_TRUE(run.Has("Bot: level1: unlocked collection slot 1 for 200, cash left 100")) << run.output;
  EXPECT_TRUE(run.Has("Bot: level1: closed the skin collection")) << run.output;
  EXPECT_EQ(StoredInt(data.path(), kSkinIndexOwned.For(1).key), 1);
  EXPECT_EQ(StoredInt(data.path(), kSkinIndexUnlocked.For(1).key), 1);

  // The store hands the Shirt over without a purchase, and level 2 wears it.
  EXPECT_FALSE(run.Has("bought the skin Shirt_1")) << run.output;
  EXPECT_EQ(StoredInt(data.path(), kSkinOwned.For("Shirt", "1").key), 1);
  EXPECT_TRUE(run.Has("Bot: level2: the Shirt basket wears the new skin Shirt_1")) << run.output;
}

}  // namespace
