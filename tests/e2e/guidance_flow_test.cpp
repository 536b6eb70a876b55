// The guided first levels played from the outside: from a fresh data folder
// the auto-player does what the guide's hand shows, through pointer input at
// the fingertip, through the ten steps of level 1 and the swipe of level 2;
// then the headless screenshots of the hand: over the first wardrobe
// (level 1, Step1) and, mirrored, over the finish button (Step4).
#include <gtest/gtest.h>

#include <algorithm>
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

constexpr int kWidth = 540, kHeight = 1080;  // the default --size

// Where and when the hand showed a step, as the auto-player logged it:
// screen point (y from the bottom) and the run's clock.
struct HandSeen {
  float x = 0, y = 0;
  double at = -1;
};

HandSeen SeenAt(const GameRun& run, const std::string& level, const std::string& step) {
  const std::regex line("Bot: " + level + ": " + step +
                        ": (?:the hand taps|pressed where the hand presses,) at \\(([0-9]+), ([0-9]+)\\) at "
                        "([0-9.]+) s");
  std::smatch m;
  HandSeen seen;
  if (std::regex_search(run.output, m, line)) seen = {std::stof(m[1]), std::stof(m[2]), std::stod(m[3])};
  return seen;
}

size_t Where(const GameRun& run, const std::string& fragment) { return run.output.find(fragment); }

TEST(E2EGuidance, AFreshStartFollowsTheTenStepsOfLevelOneAndTheSwipeOfLevelTwo) {
  TempDir data("guided");
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot=2");
  ASSERT_EQ(run.exitCode, 0) << run.output;

  // Every step of level 1 ends once, in order, just before the next opens.
  size_t last = 0;
  for (int s = 1; s <= 9; ++s) {
    SCOPED_TRACE("Step" + std::to_string(s));
    const std::string end = "结束新手引导步骤:Step" + std::to_string(s) + "\n";
    const std::string open = "开启新手引导步骤:Step" + std::to_string(s + 1) + "\n";
    EXPECT_EQ(run.Count(end), 1) << run.output;
    EXPECT_EQ(run.Count(open), 1) << run.output;
    ASSERT_NE(Where(run, end), std::string::npos) << run.output;
    EXPECT_GT(Where(run, end), last);
    EXPECT_LT(Where(run, end), Where(run, open));
    last = Where(run, open);
  }
  // Each was the player's doing: taps at the hand, drags with it, a marked basket.
  for (const char* step : {"Step1", "Step2", "Step4", "Step5", "Step8"})
    EXPECT_TRUE(run.Has(std::string("Bot: level1: ") + step + ": tapped where the hand taps")) << step;
  for (const char* step : {"Step3", "Step7", "Step9"})
    EXPECT_TRUE(run.Has(std::string("Bot: level1: ") + step + ": pressed where the hand presses")) << step;
  EXPECT_TRUE(std::regex_search(run.output, std::regex("Bot: level1: Step6: tapped basket [23], marked")));
  EXPECT_TRUE(run.Has("Bot: level1: the guide leaves the player alone at Step10\n")) << run.output;

  // Level 2 starts at Step10 without opening it; the first swipe of the row ends the guidance.
  EXPECT_EQ(run.Count("开启新手引导步骤:Step10"), 1) << "only level 1 opens it";
  const size_t swipe = Where(run, "Bot: level2: Step10: pressed where the hand presses");
  const size_t over = Where(run, "结束新手引导步骤:Step10");
  ASSERT_NE(swipe, std::string::npos) << run.output;
  ASSERT_NE(over, std::string::npos) << run.output;
  EXPECT_LT(Where(run, "Bot: level2 started"), swipe);
  EXPECT_LT(swipe, over);
  EXPECT_TRUE(run.Has("Bot: level2: the guide leaves the player alone at Step10 (guidance over)"));
  EXPECT_EQ(StoredInt(data.path(), kNoviceGuidance.key), 1);

  // Both levels end full, the lesson's items sent back and placed by the plan.
  EXPECT_TRUE(run.Has("Bot: level1: sending back 1 item(s) the guide had placed")) << run.output;
  EXPECT_FALSE(run.Has("sent nothing back")) << run.output;
  EXPECT_EQ(StoredInt(data.path(), kStarRecord.For(1).key), 2);
  EXPECT_EQ(StoredInt(data.path(), kStarRecord.For(2).key), 2);
  EXPECT_EQ(StoredInt(data.path(), kPlayerLevel.key), 3);
}

TEST(E2EGuidance, AfterLevelOneAloneTheGuidanceIsNotOver) {
  TempDir data("guided-one");
  const GameRun run = RunGame(data.path(), "--scene GameScene --bot");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("开启新手引导步骤:Step10")) << run.output;
  EXPECT_EQ(StoredInt(data.path(), kNoviceGuidance.key), std::nullopt);
  EXPECT_EQ(StoredInt(data.path(), kPlayerLevel.key), 2);
}

// ---------------------------------------------------------------- screenshots

// The hand's skin, lit from the top (neither the cream floor nor the wood).
bool Skin(engine::Color32 c) {
  return c.r >= 225 && c.r - c.b >= 25 && c.r - c.g >= 16 && c.r - c.g <= 50 && c.g - c.b >= 8;
}
bool White(engine::Color32 c) { return c.r >= 235 && c.g >= 235 && c.b >= 235; }

using e2e::Count;

class E2EGuidanceShot : public ::testing::Test {
 protected:
  // Plays from a fresh folder and takes the screenshot `after` seconds past
  // the moment the hand showed `step`; the hand's fingertip in the picture.
  std::shared_ptr<engine::Texture2D> ShotOf(const std::string& step, int& tipX, int& tipY) {
    TempDir first("guided-times");
    const GameRun plain = RunGame(first.path(), "--scene GameScene --bot");
    const HandSeen seen = SeenAt(plain, "level1", step);
    EXPECT_GE(seen.at, 0) << plain.output;
    if (seen.at < 0) return nullptr;
    TempDir again("guided-shot");
    const std::string png = (again.path() / (step + ".png")).string();
    const GameRun run =
        RunGame(again.path() / "data", "--scene GameScene --bot --screenshot '" + png + "' --screenshot-at " +
                                           std::to_string(seen.at + 0.2));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The same run: the hand shows the step at the same moment and place.
    const HandSeen same = SeenAt(run, "level1", step);
    EXPECT_NEAR(same.at, seen.at, 1e-3);
    tipX = static_cast<int>(seen.x);
    tipY = kHeight - static_cast<int>(seen.y);
    std::shared_ptr<engine::Texture2D> shot = engine::Texture2D::FromFile(png);
    if (const char* dir = std::getenv("TN_SHOT_DIR"); dir && shot) {
      const std::vector<uint8_t> bytes = shot->EncodeToPNG();
      std::ofstream(std::string(dir) + "/guide_" + step + ".png", std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return shot;
  }

  // The hand points up with its fingertip at (x, y): a white ring around the
  // tip, the skin of the finger just below it, the palm further down on the
  // side the hand is drawn (right of the tip for a left hand, left when mirrored).
  static void ExpectHand(const engine::Texture2D& shot, int x, int y, bool mirrored) {
    EXPECT_GT(Count(shot, x - 8, y - 18, x + 8, y - 12, White), 20) << "the ring over the fingertip";
    EXPECT_GT(Count(shot, x - 6, y + 4, x + 6, y + 24, Skin), 120) << "the index finger";
    const int near = mirrored ? -1 : 1;
    const int palm = Count(shot, x + near * 18 - 7, y + 50, x + near * 18 + 7, y + 75, Skin);
    const int other = Count(shot, x - near * 28 - 6, y + 50, x - near * 28 + 6, y + 75, Skin);
    EXPECT_GT(palm, 200) << "the palm on the hand's side";
    EXPECT_LT(other, 40) << "nothing of the hand on the other side";
    // (A hand drawn there would give hundreds; the scene gives a few edge pixels.)
    EXPECT_LT(Count(shot, x - 60, y - 90, x + 60, y - 40, Skin), 30) << "nothing above the fingertip";
  }
};

TEST_F(E2EGuidanceShot, TheHandTapsTheFirstWardrobeOverTheClosetAtStepOne) {
  int x = 0, y = 0;
  const std::shared_ptr<engine::Texture2D> shot = ShotOf("Step1", x, y);
  ASSERT_TRUE(shot) << "no screenshot";
  ASSERT_EQ(shot->width(), kWidth);
  ASSERT_EQ(shot->height(), kHeight);
  // (180, 250) on the 1080 x 2160 HUD: right of the middle, in the upper half.
  EXPECT_NEAR(x, kWidth / 2 + 90, 2);
  EXPECT_NEAR(y, kHeight / 2 - 125, 2);
  ExpectHand(*shot, x, y, false);
}

TEST_F(E2EGuidanceShot, TheMirroredHandTapsTheFinishButtonAtStepFour) {
  int x = 0, y = 0;
  const std::shared_ptr<engine::Texture2D> shot = ShotOf("Step4", x, y);
  ASSERT_TRUE(shot) << "no screenshot";
  EXPECT_NEAR(x, kWidth / 2 + 138, 2);  // (275, -275)
  EXPECT_NEAR(y, kHeight / 2 + 138, 2);
  ExpectHand(*shot, x, y, true);
}

}  // namespace
