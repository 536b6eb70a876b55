// The dressing level (level 14 of the sequence) in the real binary: the
// auto-player selects a basket and drags across the mannequins through
// synthetic pointer input, the level ends with its success screen once all
// of them are dressed, and the headless picture shows the forms undressed at
// the start and dressed at the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "e2e/game_process.h"
#include "engine/texture.h"
#include "game/stored_keys.h"

using e2e::GameRun;
using e2e::RunGame;
using e2e::StoredInt;
using e2e::TempDir;

namespace {

constexpr int kDressingLevel = 14;

void StoreDressingLevel(const std::filesystem::path& data) {
  e2e::StoreInts(data, {{kPlayerLevel.key, kDressingLevel},
                        {kPlayerLoop.key, 0},
                        {kFirstAward.key, 1},
                        {kFirstGetMultiple.key, 1},
                        {kPlayerCash.key, 1000}});
}

TEST(E2EDressingLevel, IsPlayedByPointerInputToItsSuccessScreenAndIntoTheNextLevel) {
  TempDir data("dressing");
  StoreDressingLevel(data.path());
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot");
  ASSERT_EQ(run.exitCode, 0) << run.output;

  EXPECT_TRUE(run.Has("Bot: level14 started: title \"LEVEL 14\", cash \"1000\", stars 000")) << run.output;
  // One stroke per basket dresses the three forms in turn.
  EXPECT_TRUE(run.Has("Bot: level14: 3 of 6 pieces worn after basket Underwear")) << run.output;
  EXPECT_TRUE(run.Has("Bot: level14: 6 of 6 pieces worn after basket Underpants")) << run.output;
  // The stars light as the share of pieces worn passes 55 % and 80 %, and
  // the last piece lights the third.
  EXPECT_TRUE(run.Has("Bot: level14: stars 111 at 1")) << run.output;

  // The success screen pays the full reward and the next level follows.
  EXPECT_TRUE(run.Has("Bot: level14: took the plain reward")) << run.output;
  EXPECT_EQ(StoredInt(data.path(), kProgress.key), 100);
  EXPECT_EQ(StoredInt(data.path(), kStarRecord.For(kDressingLevel).key), 2);
  // (less what the auto-player then spent in the skins store)
  EXPECT_EQ(StoredInt(data.path(), kPlayerCash.key), 1100 - run.SpentInSkinsStore());
  EXPECT_EQ(StoredInt(data.path(), kPlayerLevel.key), kDressingLevel + 1);
  EXPECT_TRUE(run.Has("Bot: level15 loaded: title \"LEVEL 15\"")) << run.output;
}

// Reached after another level's success screen, the dressing level starts by
// itself, as every level does then.
TEST(E2EDressingLevel, AfterTheLevelBeforeItStartsByItself) {
  TempDir data("dressing-chain");
  e2e::StoreInts(data.path(),
                 {{kPlayerLevel.key, kDressingLevel - 1}, {kFirstAward.key, 1}, {kFirstGetMultiple.key, 1}});
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot=2");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("Bot: level14 started by itself")) << run.output;
  EXPECT_TRUE(run.Has("Bot: played level14 (2 of 2), stars 111")) << run.output;
  EXPECT_EQ(StoredInt(data.path(), kPlayerLevel.key), kDressingLevel + 1);
}

// ---------------------------------------------------------------- the picture

struct Rgb {
  int r, g, b;
};

Rgb At(const engine::Texture2D& shot, int x, int yFromTop) {
  const engine::Color32 c = shot.GetPixel32(x, shot.height() - 1 - yFromTop);
  return {c.r, c.g, c.b};
}

int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

std::string Text(Rgb c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

std::shared_ptr<engine::Texture2D> ShotAt(const std::string& seconds, const std::string& tag) {
  TempDir data("dressing-shot-" + tag);
  StoreDressingLevel(data.path());
  const std::filesystem::path png = data.path() / "shot.png";
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot --size 540x1080 --screenshot " +
                                               png.string() + " --screenshot-at " + seconds);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  return engine::Texture2D::FromFile(png.string());
}

// Where the forms stand in a 540 x 1080 picture: three across the upper half
// (a little left of each middle: a cup of the bra), chest and hip height
// (pixels from the top).
constexpr int kFormX[] = {83, 245, 407};
constexpr int kChestY = 345;
constexpr int kHipY = 425;

TEST(E2EDressingLevel, TheScreenShowsThreeFormsOverTheBasketRowAndTheirPiecesOnceWorn) {
  const std::shared_ptr<engine::Texture2D> before = ShotAt("0.5", "before");
  const std::shared_ptr<engine::Texture2D> after = ShotAt("3", "after");
  ASSERT_TRUE(before && after);
  ASSERT_EQ(before->width(), 540);
  ASSERT_EQ(before->height(), 1080);

  // The wall above and between the forms.
  const Rgb wall = At(*before, 270, 180);
  EXPECT_GT(wall.r, wall.b + 10) << "a pink wall " << Text(wall);
  EXPECT_LT(Distance(At(*before, 190, 380), wall), 20) << "the wall between forms 1 and 2";
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("form " + std::to_string(i + 1));
    // Undressed: the pale linen of the form, unlike the wall.
    const Rgb chest = At(*before, kFormX[i], kChestY);
    EXPECT_GT(chest.g, 190) << Text(chest);
    EXPECT_GT(Distance(chest, wall), 25) << Text(chest) << " against the wall " << Text(wall);
    // Dressed: a piece over the chest and over the hips.
    EXPECT_GT(Distance(At(*after, kFormX[i], kChestY), chest), 40)
        << Text(At(*after, kFormX[i], kChestY)) << " over " << Text(chest);
    EXPECT_GT(Distance(At(*after, kFormX[i], kHipY), At(*before, kFormX[i], kHipY)), 40)
        << Text(At(*after, kFormX[i], kHipY)) << " over " << Text(At(*before, kFormX[i], kHipY));
  }
  // The basket row at the bottom: the baskets' frames stand out of the
  // light ground under the room.
  const Rgb ground = At(*before, 40, 1040);
  int basket = 0;
  for (int y = 900; y < 1060; y += 4)
    for (int x = 120; x < 420; x += 4) basket += Distance(At(*before, x, y), ground) > 60;
  EXPECT_GT(basket, 200) << "no basket row over the ground " << Text(ground);
}

}  // namespace
