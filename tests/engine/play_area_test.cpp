// The portrait play area kept in a window of any shape.
#include "engine/play_area.h"

#include <gtest/gtest.h>

namespace {

using engine::FitPlayArea;
using engine::PlayArea;

TEST(PlayArea, TheLargestCentredOneToTwoRectangleFitsInAnyWindow) {
  struct Case {
    int width, height;
    PlayArea area;
  };
  const Case cases[] = {
      {540, 1080, {0, 0, 540, 1080}},     // the phone's own shape fills the window
      {1920, 1080, {690, 0, 540, 1080}},  // landscape: bands left and right
      {1280, 720, {460, 0, 360, 720}},
      {1080, 540, {405, 0, 270, 540}},
      {800, 800, {200, 0, 400, 800}},
      {360, 640, {20, 0, 320, 640}},    // 9:16 is wider than 1:2
      {540, 1200, {0, 60, 540, 1080}},  // taller than 1:2: bands above and below
      {801, 801, {200, 0, 400, 800}},   // odd sizes round down; the spare pixel stays below
      {1, 1, {0, 0, 1, 1}},
      {3, 1, {1, 0, 1, 1}},
      {0, 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const PlayArea a = FitPlayArea(c.width, c.height);
    EXPECT_EQ(a.x, c.area.x);
    EXPECT_EQ(a.y, c.area.y);
    EXPECT_EQ(a.width, c.area.width);
    EXPECT_EQ(a.height, c.area.height);
    if (a.width > 0) {
      EXPECT_LE(a.x + a.width, c.width);
      EXPECT_LE(a.y + a.height, c.height);
    }
  }
}

TEST(PlayArea, FillsOnlyAWindowOfItsOwnShape) {
  EXPECT_TRUE(FitPlayArea(540, 1080).Fills(540, 1080));
  EXPECT_FALSE(FitPlayArea(1920, 1080).Fills(1920, 1080));
  EXPECT_FALSE(FitPlayArea(540, 1081).Fills(540, 1081));
}

}  // namespace
