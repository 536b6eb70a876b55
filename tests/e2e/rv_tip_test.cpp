// The rewarded-video tip in the game binary, reached as a player reaches it:
// with every video failing (--ads never) the auto-player taps the video
// reward of its second success screen; the tip says no video can come, the
// plain reward is taken and the run goes on. Drawn headless half a second
// later, the tip shows its dark bubble, its camera and its two lines.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "e2e/game_process.h"
#include "e2e/shot_regions.h"
#include "engine/texture.h"

namespace {

using engine::Color32;

using e2e::Share;

bool Dark(Color32 c) { return c.r < 100 && c.g < 80 && c.b < 120; }
bool White(Color32 c) { return c.r > 220 && c.g > 220 && c.b > 220; }
bool Coral(Color32 c) { return c.r > 200 && c.g > 100 && c.g < 170 && c.b > 90 && c.b < 160; }

TEST(RvTipFlow, AVideoRewardWithNoVideoToComeShowsTheTipAndTheRunGoesOn) {
  e2e::TempDir data("rv-tip");
  const e2e::GameRun run = e2e::RunGame(data.path(), "--bot=2 --ads never --bot-video-tip");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("RVTip: No video right now. Please try again later.")) << run.output;
  EXPECT_EQ(run.Count("Bot: the video tip says \"No video right now. Please try again later.\""), 1)
      << run.output;
  EXPECT_TRUE(run.Has("Bot: level2: took the plain reward")) << run.output;
  EXPECT_TRUE(run.Has("Bot: played 2 level(s)")) << run.output;

  // The same run again (deterministic), drawn half a second after the tip came.
  std::smatch at;
  const std::string line = run.LineWith("Bot: the video tip says");
  ASSERT_TRUE(std::regex_search(line, at, std::regex(" at ([0-9.]+) s"))) << line;
  const double shownAt = std::stod(at[1].str());
  e2e::TempDir again("rv-tip-shot");
  const std::filesystem::path png = again.path() / "tip.png";
  const e2e::GameRun shotRun =
      e2e::RunGame(again.path(), "--bot=2 --ads never --bot-video-tip --size 540x1080 --screenshot '" +
                                     png.string() + "' --screenshot-at " + std::to_string(shownAt + 0.5));
  ASSERT_EQ(shotRun.exitCode, 0) << shotRun.output;
  ASSERT_EQ(shotRun.LineWith("Bot: the video tip says"), line);
  const std::shared_ptr<engine::Texture2D> shot = engine::Texture2D::FromFile(png.string());
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 540);
  ASSERT_EQ(shot->height(), 1080);
  const engine::Texture2D& s = *shot;

  // The bubble: dark, across the lower part of the screen below the success card.
  EXPECT_GT(Share(s, 140, 845, 460, 858, Dark), 0.8) << "no bubble";
  EXPECT_LT(Share(s, 140, 815, 460, 830, Dark), 0.05) << "the bubble reaches too far up";
  EXPECT_LT(Share(s, 140, 930, 460, 945, Dark), 0.05) << "the bubble reaches too far down";
  // Its camera on the left and its two lines of white letters.
  EXPECT_GT(Share(s, 85, 860, 125, 900, Coral), 0.3) << "no camera";
  EXPECT_GT(Share(s, 150, 860, 450, 878, White), 0.08) << "no first line";
  EXPECT_GT(Share(s, 240, 882, 340, 898, White), 0.08) << "no second line";
}

}  // namespace
