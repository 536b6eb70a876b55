// The hidden debug panel in the game binary: the auto-player taps the
// screen's corners and edges clockwise from the top left, types a level into
// the panel and the game fades into that level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "e2e/game_process.h"
#include "e2e/shot_regions.h"
#include "engine/texture.h"
#include "game/stored_keys.h"

namespace {

TEST(DebugPanelGesture, TheCornerTapsOpenThePanelAndTheLevelTypedThereIsPlayedAndStored) {
  e2e::TempDir data("debug-panel");
  const e2e::GameRun run = e2e::RunGame(data.path(), "--bot --bot-debug=7");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("Bot: debug panel open, device id \"")) << run.output;
  EXPECT_TRUE(run.Has("DebugPanel: level 7")) << run.output;
  EXPECT_TRUE(run.Has("Bot: the debug panel opened LEVEL 7")) << run.output;
  EXPECT_EQ(e2e::StoredInt(data.path(), kPlayerLevel.key), 7);
}

using engine::Color32;

using e2e::Share;

bool Cream(Color32 c) { return c.r > 240 && c.g > 230 && c.b > 210 && c.r - c.b < 40; }
bool Coral(Color32 c) { return c.r > 220 && c.g > 110 && c.g < 170 && c.b > 90 && c.b < 150; }
bool White(Color32 c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool Ink(Color32 c) { return c.r < 130 && c.g < 110 && c.b < 100; }

TEST(DebugPanelPicture, TheOpenPanelShowsItsTitleTheDeviceIdAndTheLevelTypedInItsField) {
  e2e::TempDir data("debug-shot");
  const std::filesystem::path png = data.path() / "debug.png";
  const e2e::GameRun run = e2e::RunGame(data.path(),
                                        "--bot --bot-debug=7 --bot-debug-hold --max-seconds 30 "
                                        "--size 540x1080 --screenshot '" +
                                            png.string() + "'");
  ASSERT_EQ(run.exitCode, 3) << run.output;
  ASSERT_TRUE(run.Has("Bot: keeps the debug panel open")) << run.output;
  const std::shared_ptr<engine::Texture2D> shot = engine::Texture2D::FromFile(png.string());
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 540);
  ASSERT_EQ(shot->height(), 1080);
  const engine::Texture2D& s = *shot;

  // The card: cream, centred, 430 x 380 pixels, above the whole game (its own canvas).
  EXPECT_GT(Share(s, 90, 620, 450, 700, Cream), 0.9) << "no card below the field";
  EXPECT_GT(Share(s, 70, 400, 90, 710, Cream), 0.8) << "the card's left edge is not where it should be";
  EXPECT_LT(Share(s, 20, 760, 60, 900, Cream), 0.05) << "the card reaches too far down";
  // The title plate with white letters.
  EXPECT_GT(Share(s, 140, 330, 400, 380, Coral), 0.35) << "no title plate";
  EXPECT_GT(Share(s, 200, 340, 340, 370, White), 0.12) << "no title letters";
  // The device id's label and the id itself are readable.
  EXPECT_GT(Share(s, 210, 445, 330, 465, Ink), 0.1) << "no device id label";
  EXPECT_GT(Share(s, 230, 482, 310, 498, Ink), 0.05) << "no device id";
  // The level field: white with a dark rim, the typed 7 in its middle.
  EXPECT_GT(Share(s, 140, 555, 250, 585, White), 0.7) << "no level field";
  EXPECT_GT(Share(s, 262, 558, 278, 582, Ink), 0.1) << "the typed level does not show";
  // The game behind is dimmed.
  EXPECT_GT(Share(s, 0, 820, 540, 900, [](Color32 c) { return c.r < 200; }), 0.9) << "the game is not dimmed";
}

}  // namespace
