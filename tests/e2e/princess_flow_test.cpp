// The princess offer from the outside: level 3 offers its bonus level when
// it starts; the auto-player refuses it through the refuse button, and after
// a restart of level 3 in the same run no offer shows. The headless
// screenshot of the offer: the panel in the middle, its pink ribbon with the
// title, the finished room's preview and the green play button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "e2e/game_process.h"
#include "e2e/shot_regions.h"
#include "engine/texture.h"
#include "game/stored_keys.h"

using e2e::GameRun;
using e2e::RunGame;
using e2e::StoredInt;
using e2e::TempDir;

namespace {

TEST(E2EPrincess, RefusedAtLevelThreeAndNotOfferedAgainAfterARestart) {
  TempDir data("princess-refuse");
  e2e::StoreInts(data.path(), {{kPlayerLevel.key, 3}});
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot --bot-restart");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.Count("Bot: level3: the princess offer shows"), 1) << run.output;
  EXPECT_EQ(run.Count("Bot: level3: refused the princess offer"), 1) << run.output;
  EXPECT_TRUE(run.Has("Bot: level3: pressing Restart after the first stroke")) << run.output;
  EXPECT_EQ(run.Count("Bot: level3 waits for a tap to start"), 2) << run.output;
  EXPECT_EQ(StoredInt(data.path(), kPrincessLevelTaken.For(3).key).value_or(0), 0);
  EXPECT_EQ(StoredInt(data.path(), kPlayerLevel.key), 4);
}

TEST(E2EPrincess, AcceptedAtLevelThreeTheBonusLevelIsPlayedThenLevelThreeWithoutAnOffer) {
  TempDir data("princess-accept");
  e2e::StoreInts(data.path(), {{kPlayerLevel.key, 3}});
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot --bot-princess");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const size_t accepted = run.output.find("Bot: level3: accepted the princess offer");
  const size_t bonus = run.output.find("Bot: level1 started: title \"BONUS LEVEL\"");
  const size_t back = run.output.find("Bot: level3 started: title \"LEVEL 3\"");
  ASSERT_NE(accepted, std::string::npos) << run.output;
  ASSERT_NE(bonus, std::string::npos) << run.output;
  ASSERT_NE(back, std::string::npos) << run.output;
  EXPECT_LT(accepted, bonus);
  EXPECT_LT(bonus, back);
  EXPECT_TRUE(run.Has("Bot: played level1 (1 of 2), stars 111")) << run.output;
  EXPECT_EQ(run.Count("the princess offer shows"), 1) << "no second offer for level 3 in this loop";
  EXPECT_EQ(StoredInt(data.path(), kPrincessLevelTaken.For(3).key), 1);
  // The bonus level does not advance the stored level; level 3 does.
  EXPECT_EQ(StoredInt(data.path(), kPlayerLevel.key), 4);
}

TEST(E2EPrincess, LevelFourOffersNothing) {
  TempDir data("princess-none");
  e2e::StoreInts(data.path(), {{kPlayerLevel.key, 4}});
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_FALSE(run.Has("princess offer")) << run.output;
}

using e2e::Count;

TEST(E2EPrincess, TheOfferShowsItsPanelTitleRoomAndPlayButton) {
  TempDir first("princess-times");
  e2e::StoreInts(first.path(), {{kPlayerLevel.key, 3}});
  const GameRun plain = RunGame(first.path(), "--scene GameScene --bot");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(plain.output, m, std::regex("the princess offer shows at ([0-9.]+) s")))
      << plain.output;
  const double at = std::stod(m[1]);

  TempDir again("princess-shot"), shots("princess-png");
  const std::string png = (shots.path() / "offer.png").string();
  e2e::StoreInts(again.path(), {{kPlayerLevel.key, 3}});
  const GameRun run = RunGame(again.path(), "--scene GameScene --bot --screenshot '" + png +
                                                "' --screenshot-at " + std::to_string(at + 0.2));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::shared_ptr<engine::Texture2D> shot = engine::Texture2D::FromFile(png);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 540);
  ASSERT_EQ(shot->height(), 1080);
  if (const char* dir = std::getenv("TN_SHOT_DIR")) {
    const std::vector<uint8_t> bytes = shot->EncodeToPNG();
    std::ofstream(std::string(dir) + "/princess_offer.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The panel (a 860 x 1180 card, 40 up from the middle of the 1080 x 2160 HUD): cream inside.
  auto cream = [](engine::Color32 c) { return c.r > 245 && c.g > 238 && c.b > 222; };
  EXPECT_GT(Count(*shot, 80, 300, 120, 320, cream), 500) << "the card's left margin";
  // The ribbon behind the title: pink, with the white title letters on it.
  auto pink = [](engine::Color32 c) { return c.r > 220 && c.g < 190 && c.b > 150 && c.r - c.g > 40; };
  auto white = [](engine::Color32 c) { return c.r > 245 && c.g > 245 && c.b > 245; };
  EXPECT_GT(Count(*shot, 150, 190, 390, 240, pink), 2000) << "the ribbon";
  EXPECT_GT(Count(*shot, 180, 200, 360, 230, white), 300) << "the title's letters";
  // The preview picture in its frame: many colours, not the card's cream.
  EXPECT_LT(Count(*shot, 150, 380, 390, 600, cream), 240 * 220 / 2) << "the room's picture";
  // The play button, green, below the picture.
  auto green = [](engine::Color32 c) { return c.g > 150 && c.g > c.r + 30 && c.g > c.b + 30; };
  EXPECT_GT(Count(*shot, 190, 680, 350, 730, green), 3000) << "the play button";
  // Around the card the game is dimmed by the backdrop.
  auto dimmed = [](engine::Color32 c) { return c.r < 200 && c.g < 190 && c.b < 210; };
  EXPECT_GT(Count(*shot, 0, 900, 540, 1000, dimmed), 540 * 100 * 9 / 10) << "the backdrop";
}

TEST(E2EPrincess, ThePrincessSceneShowsItsBonusTitleOverTheLayout) {
  TempDir first("princess-scene-times");
  e2e::StoreInts(first.path(), {{kPlayerLevel.key, 3}});
  const GameRun plain = RunGame(first.path(), "--scene GameScene --bot --bot-princess");
  std::smatch m;
  ASSERT_TRUE(
      std::regex_search(plain.output, m, std::regex("accepted the princess offer at .* at ([0-9.]+) s")))
      << plain.output;
  const double at = std::stod(m[1]);

  TempDir again("princess-scene-shot"), shots("princess-scene-png");
  const std::string png = (shots.path() / "scene.png").string();
  e2e::StoreInts(again.path(), {{kPlayerLevel.key, 3}});
  // Past the fade (1 s to black, 1 s back) into the princess scene.
  const GameRun run = RunGame(again.path(), "--scene GameScene --bot --bot-princess --screenshot '" + png +
                                                "' --screenshot-at " + std::to_string(at + 3.5));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::shared_ptr<engine::Texture2D> shot = engine::Texture2D::FromFile(png);
  ASSERT_TRUE(shot);
  if (const char* dir = std::getenv("TN_SHOT_DIR")) {
    const std::vector<uint8_t> bytes = shot->EncodeToPNG();
    std::ofstream(std::string(dir) + "/princess_scene.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The title plate at the top middle (320 x 100 HUD units, 100 down): dark
  // letters of "BONUS LEVEL" on white, wider than "LEVEL 3" would be.
  auto ink = [](engine::Color32 c) { return c.r < 120 && c.g < 110 && c.b < 110; };
  EXPECT_GT(Count(*shot, 200, 35, 340, 65, ink), 150) << "the title's letters";
  EXPECT_GT(Count(*shot, 200, 35, 225, 65, ink), 10) << "the title reaches far left: BONUS LEVEL";
  // The closet of the layout below: wood and painted insides, not the wall alone.
  auto wood = [](engine::Color32 c) { return c.r > 150 && c.r < 230 && c.g > 100 && c.g < 180 && c.b < 130; };
  EXPECT_GT(Count(*shot, 40, 150, 500, 750, wood), 5000) << "the closet";
}

}  // namespace
