// The ad-recording scenes in the real binary, started with --scene: the
// closet, the restart button and the basket row are on the screen, and from
// 10 s the nine boxes on the floor vanish one a second, left to right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "e2e/game_process.h"
#include "engine/texture.h"

using e2e::GameRun;
using e2e::RunGame;
using e2e::TempDir;

namespace {

constexpr int kTimeLimitExit = 3;

struct AdSceneCase {
  std::string scene;
  int floorTop, floorBottom;  // the band of the boxes on the floor (pixels from the top)
};

void PrintTo(const AdSceneCase& c, std::ostream* os) { *os << c.scene; }

struct Rgb {
  int r, g, b;
};

Rgb At(const engine::Texture2D& shot, int x, int yFromTop) {
  const engine::Color32 c = shot.GetPixel32(x, shot.height() - 1 - yFromTop);
  return {c.r, c.g, c.b};
}

// Pixels of strong colour (the boxes' toy colours; the room, the closet and
// its pastel insides are soft) in columns x0..x1 of the band.
int ColourfulPixels(const engine::Texture2D& shot, const AdSceneCase& c, int x0, int x1) {
  int n = 0;
  for (int y = c.floorTop; y < c.floorBottom; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb p = At(shot, x, y);
      n += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 90;
    }
  return n;
}

class E2EAdScene : public ::testing::TestWithParam<AdSceneCase> {
 protected:
  std::shared_ptr<engine::Texture2D> ShotAt(const std::string& seconds) {
    TempDir data("ad-" + GetParam().scene + "-" + seconds);
    const std::filesystem::path png = data.path() / "shot.png";
    const GameRun run =
        RunGame(data.path(), "--scene " + GetParam().scene + " --size 540x1080 --max-seconds " + seconds +
                                 " --screenshot " + png.string());
    EXPECT_EQ(run.exitCode, kTimeLimitExit) << run.output;
    EXPECT_FALSE(run.Has("[warning]")) << run.output;
    EXPECT_FALSE(run.Has("[error]")) << run.output;
    return engine::Texture2D::FromFile(png.string());
  }
};

TEST_P(E2EAdScene, ShowsItsClosetAndHidesTheNineBoxesOneAfterAnother) {
  const AdSceneCase& c = GetParam();
  const std::shared_ptr<engine::Texture2D> before = ShotAt("9");
  const std::shared_ptr<engine::Texture2D> halfway = ShotAt("14.5");
  const std::shared_ptr<engine::Texture2D> after = ShotAt("20");
  ASSERT_TRUE(before && halfway && after);
  ASSERT_EQ(before->width(), 540);
  ASSERT_EQ(before->height(), 1080);

  // The restart button, blue, at the top left.
  const Rgb restart = At(*before, 65, 80);
  EXPECT_GT(restart.b, restart.r + 40) << restart.r << "," << restart.g << "," << restart.b;
  // The basket row: its shoe boxes stand in the middle of the bottom strip.
  const Rgb ground = At(*before, 40, 1040);
  int basket = 0;
  for (int y = 840; y < 1070; y += 3)
    for (int x = 200; x < 340; x += 3) {
      const Rgb p = At(*before, x, y);
      basket += std::abs(p.r - ground.r) + std::abs(p.g - ground.g) + std::abs(p.b - ground.b) > 60;
    }
  EXPECT_GT(basket, 300) << "no shoe boxes in the basket row";

  // Before 10 s every box is there, across the floor.
  const int left = ColourfulPixels(*before, c, 40, 230), right = ColourfulPixels(*before, c, 310, 500);
  EXPECT_GT(left, 400);
  EXPECT_GT(right, 400);
  // At 14.5 s the first four (the left ones) are gone, the others stay.
  EXPECT_LT(ColourfulPixels(*halfway, c, 40, 230), left / 10);
  EXPECT_GT(ColourfulPixels(*halfway, c, 310, 500), right * 9 / 10);
  // After the ninth second of the sequence, none is left; the closet stays.
  EXPECT_LT(ColourfulPixels(*after, c, 40, 500), (left + right) / 20);
  EXPECT_EQ(At(*after, 270, 300).r, At(*before, 270, 300).r);
}

INSTANTIATE_TEST_SUITE_P(Scenes, E2EAdScene,
                         ::testing::Values(AdSceneCase{"AdScene1", 485, 535},
                                           AdSceneCase{"AdScene2", 556, 620}),
                         [](const auto& info) { return info.param.scene; });

}  // namespace
