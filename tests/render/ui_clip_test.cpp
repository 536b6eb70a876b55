// A progress bar as the HUD builds it: a rectangle mask whose top padding
// follows the ratio over a sliced fill, stars over the bar that share the
// fill's texture (some of them pulsing larger), and an arrow with a particle
// system that sparkles over the bar. The fill must stop at the mask's top
// at every ratio, frame after frame.
#include "engine/particle_system.h"
#include "ui_test_scene.h"

namespace rendertest {
namespace {

constexpr float kBarX = 20, kBarY = 10, kBarW = 16, kBarLength = 100;
constexpr float kStarHeights[] = {0.55f, 0.8f, 1.0f};

bool IsFill(Color32 c) { return c.r > 200 && c.g < 60 && c.b < 60; }

class UiClipBar : public UiRenderFixture {
 protected:
  void SetUp() override {
    UiRenderFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    white = std::make_shared<Texture2D>(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) white->SetPixel(x, y, Color::white());
    white->filterMode = FilterMode::Point;
    white->Apply();
    sprite = Sprite::Create(white, Rect(0, 0, 8, 8));
    sprite->border = Vector4(2, 2, 2, 2);

    Canvas& canvas = MakeOverlayCanvas();
    GameObject& bar = MakeRectAt("Progressbar", canvas.transform(), Rect(kBarX, kBarY, kBarW, kBarLength));
    Image& bg = MakeImageAt("Bg", bar.transform(), Rect(0, 0, kBarW, kBarLength), Color::blue());
    bg.SetSprite(sprite);
    bg.type = Image::Type::Sliced;
    GameObject& maskGo = MakeRectAt("Mask", bar.transform(), Rect(0, 0, kBarW, kBarLength));
    mask = maskGo.AddComponent<RectMask2D>();
    Image& fill = MakeImageAt("Fill", maskGo.transform(), Rect(1, 0, kBarW - 2, kBarLength), Color::red());
    fill.SetSprite(sprite);
    fill.type = Image::Type::Sliced;
    for (float h : kStarHeights) {
      Image& star =
          MakeImageAt("Star", bar.transform(), Rect(kBarW / 2 - 4, kBarLength * h - 4, 8, 8), Color::green());
      star.SetSprite(sprite);
      stars.push_back(&star.transform());
    }
    Image& arrowImage = MakeImageAt("Arrow", bar.transform(), Rect(kBarW + 2, -3, 6, 6), Color::yellow());
    arrowImage.SetSprite(sprite);
    arrow = &arrowImage.transform();
    GameObject& fx = GameObject::Create("ProgressSparkle", arrow);
    fx.transform().SetLocalPosition({-kBarW / 2 - 5, 3, 0});
    sparkle = fx.AddComponent<ParticleSystem>();
    sparkle->emission.rateOverTime = 0;
    sparkle->shape.enabled = false;
    sparkle->main.startSpeed = 0;
    sparkle->main.startSize = 4;
    sparkle->main.startLifetime = 10;
    sparkle->main.startColor = Color(1, 1, 0, 1);
    sparkle->renderer.texture = white;
    sparkle->renderer.additive = true;
  }

  // What the HUD does when progress changes: the mask's top padding, the
  // arrow, a sparkle, and the stars reached pulse.
  void SetRatio(float r, float pulse) {
    mask->padding = Vector4(0, 0, 0, kBarLength - kBarLength * r);
    arrow->SetLocalPosition({kBarW + 5, kBarLength * r, 0});
    sparkle->Emit(3);
    for (size_t i = 0; i < stars.size(); ++i)
      stars[i]->SetLocalScale(r >= kStarHeights[i] ? Vector3(pulse, pulse, 1) : Vector3(1, 1, 1));
  }

  // Fill pixels above the mask's top, and the left column of the fill below
  // it (clear of stars and sparkles) that is not fill.
  void ExpectFillStopsAt(float r, const std::string& what) {
    auto frame = Frame();
    ASSERT_TRUE(frame);
    float top = kBarY + kBarLength * r;
    int above = Count(*frame, Rect(0, top + 1, W, H), true, IsFill);
    int missing = 0;
    for (int y = static_cast<int>(kBarY) + 1; y < static_cast<int>(top) - 1; ++y)
      if (!IsFill(frame->GetPixel32(static_cast<int>(kBarX) + 1, y))) ++missing;
    EXPECT_EQ(above, 0) << what << ": the fill shows above its mask";
    EXPECT_EQ(missing, 0) << what << ": the fill is missing below the mask's top";
  }

  std::shared_ptr<Texture2D> white;
  std::shared_ptr<Sprite> sprite;
  RectMask2D* mask = nullptr;
  std::vector<Transform*> stars;
  Transform* arrow = nullptr;
  ParticleSystem* sparkle = nullptr;
};

class UiClipRatio : public UiClipBar, public ::testing::WithParamInterface<float> {};

TEST_P(UiClipRatio, FillStopsAtTheMasksTop) {
  float r = GetParam();
  for (float pulse : {1.0f, 1.5f}) {
    SetRatio(r, pulse);
    ExpectFillStopsAt(r, "ratio " + std::to_string(r) + ", stars at " + std::to_string(pulse));
  }
}

INSTANTIATE_TEST_SUITE_P(UiClip, UiClipRatio, ::testing::Values(0.1f, 0.4f, 0.55f, 0.8f, 0.9f),
                         [](const auto& info) { return "Ratio" + std::to_string(int(info.param * 100)); });

// Frame after frame, as in the running game: the clip of one frame never
// sticks to the next.
TEST_F(UiClipBar, FillFollowsTheRatioFrameAfterFrame) {
  for (float r : {0.2f, 0.4f, 0.6f, 0.8f, 0.9f, 0.8f, 0.4f}) {
    for (int f = 0; f < 3; ++f) {
      SetRatio(r, 1.0f + 0.25f * f);
      ExpectFillStopsAt(r, "ratio " + std::to_string(r) + ", frame " + std::to_string(f));
    }
  }
}

}  // namespace
}  // namespace rendertest
