// The desktop host's test ads on screen: the video's shade over the game with
// its skip control at the top left until the countdown ends and its close
// control at the top right after it; the banner strip along the bottom edge.
#include "platform/host/test_ad_overlay.h"

#include "ui_test_scene.h"

namespace rendertest {
namespace {

class RenderTestAd : public UiRenderFixture {
 protected:
  // Canvas units (1080 wide) to screen pixels.
  static constexpr float kScale = static_cast<float>(W) / 1080.0f;
  // A control's rectangle on screen, 260 × 110 units around (±180, -140) from a top corner.
  static Rect ControlRect(bool right) {
    const float cx = right ? W - 180 * kScale : 180 * kScale;
    const float cy = H - 140 * kScale;
    return {cx - 130 * kScale, cy - 55 * kScale, 260 * kScale, 110 * kScale};
  }
  static int Light(const Texture2D& frame, Rect r) {
    return Count(frame, r, true, [](Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; });
  }
  static int Area(Rect r) { return static_cast<int>(r.width * r.height); }
};

TEST_F(RenderTestAd, VideoShowsSkipUntilTheCountdownEndsThenClose) {
  MakeBox({0, 0, 5}, {20, 20, 1}, Color::white());  // the game below: all white
  MakeCamera();
  TestAdOverlay::CreateVideo(1.0f, [](bool) {});
  engine.Step();
  auto frame = Frame();
  ASSERT_TRUE(frame);
  const Rect skip = ControlRect(false), close = ControlRect(true);
  EXPECT_GT(Light(*frame, skip), Area(skip) / 2) << "the skip control shows";
  EXPECT_EQ(Light(*frame, close), 0) << "no close control yet";
  // The shade hides the white game everywhere else.
  EXPECT_EQ(Light(*frame, Rect(0, 0, W, H * 0.7f)), 0);

  for (int i = 0; i < 62; ++i) engine.Step();
  frame = Frame();
  EXPECT_EQ(Light(*frame, skip), 0) << "the skip control is gone";
  EXPECT_GT(Light(*frame, close), Area(close) / 2) << "the close control shows";
}

TEST_F(RenderTestAd, BannerIsASlimStripAlongTheBottomEdge) {
  MakeCamera();
  TestAdOverlay::CreateBanner();
  engine.Step();
  auto frame = Frame();
  ASSERT_TRUE(frame);
  const auto blue = [](Color32 c) { return c.b > c.r + 60 && c.b > 150; };
  const float strip = 24 * kScale;
  EXPECT_EQ(Count(*frame, Rect(0, 0, W, strip), true, blue), W * static_cast<int>(strip));
  EXPECT_EQ(Count(*frame, Rect(0, 0, W, strip + 1), false, blue), 0) << "nothing above the strip";
}

}  // namespace
}  // namespace rendertest
