// The settings panel in the game binary, reached as a player reaches it: the
// auto-player taps the settings button once its first level has started,
// taps toggles, closes the panel. Each toggle holds across a restart of the
// binary; the open panel, drawn headless, shows its card, title, toggles
// and the consent entry where its layout puts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "e2e/game_process.h"
#include "e2e/shot_regions.h"
#include "engine/texture.h"
#include "game/stored_keys.h"
#include "platform/sound/sound_keys.h"

namespace {

using e2e::GameRun;
using e2e::RunGame;
using e2e::StoredInt;
using e2e::TempDir;

struct ToggleCase {
  const char* name;
  const char* storedKey;  // 1 once the toggle is off
  const char* onLine;     // what the next run's panel shows
  friend void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }
};

class SettingsToggleRestart : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(SettingsToggleRestart, AToggleTurnedOffStaysOffInTheNextRunAndBackOnAfterThat) {
  const ToggleCase& c = GetParam();
  TempDir data("settings");
  GameRun first = RunGame(data.path(), std::string("--bot --bot-settings=") + c.name);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_TRUE(first.Has("Bot: settings open: vibrate on, sound on, music on")) << first.output;
  EXPECT_EQ(StoredInt(data.path(), c.storedKey), 1);

  GameRun second = RunGame(data.path(), std::string("--bot --bot-settings=") + c.name);
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_TRUE(second.Has(std::string("Bot: settings open: ") + c.onLine)) << second.output;
  EXPECT_TRUE(second.Has("Bot: settings after " + std::string(c.name) + ": vibrate on, sound on, music on"))
      << second.output;
  EXPECT_EQ(StoredInt(data.path(), c.storedKey), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Toggles, SettingsToggleRestart,
    ::testing::Values(ToggleCase{"vibrate", kVibrateOff.key, "vibrate off, sound on, music on"},
                      ToggleCase{"sound", kSound2DMuteSoundEffect.key, "vibrate on, sound off, music on"},
                      ToggleCase{"music", kSound2DMuteBackground.key, "vibrate on, sound on, music off"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the picture

using engine::Color32;

using e2e::Share;

bool Cream(Color32 c) { return c.r > 240 && c.g > 230 && c.b > 210 && c.r - c.b < 40; }
bool Coral(Color32 c) { return c.r > 220 && c.g > 110 && c.g < 170 && c.b > 90 && c.b < 150; }
bool Pink(Color32 c) { return c.r > 210 && c.r - c.g > 50 && c.b > 140; }
bool Lavender(Color32 c) { return c.b > 200 && c.b - c.g > 25 && c.r > 170 && c.r < 225; }
bool Grey(Color32 c) {
  return std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 25 && c.r > 160 && c.r < 225;
}
bool Sky(Color32 c) { return c.b > 200 && c.b - c.r > 40; }
bool Green(Color32 c) { return c.g > 170 && c.g - c.r > 40 && c.g - c.b > 40; }
bool White(Color32 c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool Ink(Color32 c) { return c.r < 130 && c.g < 110 && c.b < 100; }

TEST(SettingsPanelPicture, TheOpenPanelShowsItsCardTitleTogglesAndButtonsWhereItsLayoutPutsThem) {
  TempDir data("settings-shot");
  const std::filesystem::path png = data.path() / "settings.png";
  // The panel stays open with sound turned off; the run ends at 30 s with the picture.
  GameRun run = RunGame(data.path(),
                        "--bot --bot-settings=sound,hold --max-seconds 30 --size 540x1080 "
                        "--screenshot '" +
                            png.string() + "'");
  ASSERT_EQ(run.exitCode, 3) << run.output;
  ASSERT_TRUE(run.Has("Bot: keeps the settings panel open")) << run.output;
  const std::shared_ptr<engine::Texture2D> shot = engine::Texture2D::FromFile(png.string());
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 540);
  ASSERT_EQ(shot->height(), 1080);
  const engine::Texture2D& s = *shot;

  // Ads are removed from the first game-scene start on: the layout without
  // ads, its card cream, centred, 430 x 430 pixels (1080-unit layout at half size).
  EXPECT_GT(Share(s, 90, 670, 450, 740, Cream), 0.6) << "no card below the buttons";
  EXPECT_GT(Share(s, 70, 385, 90, 745, Cream), 0.8) << "the card's left edge is not where it should be";
  EXPECT_LT(Share(s, 20, 850, 40, 900, Cream), 0.1) << "the card reaches too far down";
  // The title plate at the top edge, with white letters on coral.
  EXPECT_GT(Share(s, 140, 305, 400, 355, Coral), 0.35) << "no title plate";
  EXPECT_GT(Share(s, 190, 315, 350, 345, White), 0.12) << "no title letters";
  // The toggles in a row: vibration on (pink), sound off (grey), music on (lavender).
  EXPECT_GT(Share(s, 110, 499, 170, 512, Pink), 0.4) << "the vibration toggle is not on";
  EXPECT_GT(Share(s, 240, 499, 300, 512, Grey), 0.4) << "the sound toggle is not off";
  EXPECT_GT(Share(s, 370, 499, 430, 512, Lavender), 0.4) << "the music toggle is not on";
  // Their labels are readable: dark letters under each.
  for (int cx : {140, 270, 400})
    EXPECT_GT(Share(s, cx - 50, 535, cx + 50, 555, Ink), 0.12) << "no label under the toggle at " << cx;
  // The consent entry: sky blue with white letters; no remove-ads button.
  EXPECT_GT(Share(s, 130, 600, 170, 650, Sky), 0.6) << "no consent button";
  EXPECT_GT(Share(s, 200, 615, 340, 635, White), 0.12) << "no letters on the consent button";
  EXPECT_LT(Share(s, 90, 660, 450, 760, Green), 0.01) << "a remove-ads button in the layout without ads";
  // The backdrop dims the game around the card.
  EXPECT_GT(Share(s, 0, 820, 540, 900, [](Color32 c) { return c.r < 200; }), 0.9) << "the game is not dimmed";
}

}  // namespace
