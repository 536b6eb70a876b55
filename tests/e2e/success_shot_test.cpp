// A headless screenshot of the success screen at 540x1080, region by
// region: the card and its buttons, each button inside the card's border.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "e2e/game_process.h"
#include "engine/texture.h"
#include "game/stored_keys.h"

namespace {

using e2e::GameRun;
using e2e::RunGame;
using e2e::TempDir;

constexpr int W = 540, H = 1080;

// Level 4, past the first rewards: the screen offers the plain reward.
void StoreLevelFour(const std::filesystem::path& data) {
  e2e::StoreInts(
      data,
      {{kPlayerLevel.key, 4}, {kFirstAward.key, 1}, {kFirstGetMultiple.key, 1}, {kNoviceGuidance.key, 1}});
}

bool Cream(engine::Color32 c) { return c.r >= 240 && c.g >= 232 && c.b >= 220; }
bool Gold(engine::Color32 c) { return c.r > 220 && c.g > 160 && c.b < 150 && c.r > c.b + 90; }
bool Green(engine::Color32 c) { return c.g > c.r + 30 && c.g > c.b + 10; }

// The lowest row (y from the bottom) of column x that `test` accepts from
// row y0 up, or -1.
int LowestRow(const engine::Texture2D& shot, int x, int y0, bool (*test)(engine::Color32)) {
  for (int y = y0; y < H; ++y)
    if (test(shot.GetPixel32(x, y))) return y;
  return -1;
}

TEST(E2ESuccessShot, TheRewardButtonsLieInsideTheCard) {
  TempDir data("success-shot");
  StoreLevelFour(data.path());
  const GameRun first = RunGame(data.path(), "--bot --size 540x1080");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  std::smatch m;
  const std::string line = first.LineWith("Bot: level4: took the plain reward at");
  ASSERT_TRUE(std::regex_search(line, m, std::regex("at ([0-9.]+) s"))) << first.output;
  // Just before the tap: the screen has settled, the buttons stand still.
  const double at = std::stod(m[1]) - 0.1;

  TempDir again("success-shot-2");
  StoreLevelFour(again.path());
  const std::filesystem::path png = again.path() / "shot.png";
  const GameRun run = RunGame(again.path(), "--bot --size 540x1080 --screenshot " + png.string() +
                                                " --screenshot-at " + std::to_string(at));
  if (run.Has("No offscreen GLES 3 renderer")) GTEST_SKIP() << "EGL surfaceless GLES 3 is unavailable here";
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto shot = engine::Texture2D::FromFile(png.string());
  ASSERT_TRUE(shot && shot->width() == W && shot->height() == H);

  // The card's bottom edge, left of the buttons: the lowest cream row.
  const int cardBottom = LowestRow(*shot, 100, 0, &Cream);
  ASSERT_GT(cardBottom, 0) << "no card";
  // The plain reward's gold button, and the video reward's green one above it.
  const int getBottom = LowestRow(*shot, 270, 0, &Gold);
  ASSERT_GT(getBottom, cardBottom) << "the GET button is not above the card's bottom edge";
  const int rvBottom = LowestRow(*shot, 270, getBottom, &Green);
  EXPECT_GT(rvBottom, getBottom) << "the video reward button";
  // Below the GET button (and its outline and shadow) lies the card's cream,
  // clear of its border.
  for (int y = cardBottom + 4; y < getBottom - 8; ++y) {
    if (!Cream(shot->GetPixel32(270, y))) {
      ADD_FAILURE() << "row " << y << " under the GET button (" << getBottom << ") is not the card";
      break;
    }
  }
  EXPECT_GE(getBottom - cardBottom, 12)
      << "the GET button sits on the card's border: " << cardBottom << " " << getBottom;
}

}  // namespace
