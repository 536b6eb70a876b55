// Particle systems under screen-space canvases: drawn by the UI pass where
// their object sits among the canvas's graphics, in canvas units, faded by
// canvas groups, clipped by masks, with their own blending, and never a
// second time by the cameras.
#include "engine/particle_system.h"
#include "engine/render/particle_pass.h"
#include "ui_test_scene.h"

namespace rendertest {
namespace {

// Puts one still particle of known size and colour on or beside a canvas, renders a frame and
// compares pixels with squares worked out by hand. MakeParticle builds the particle, and the
// parameterised tests vary scale, sibling order, blending and canvas mode around it. The frame's
// centre is (48, 64), and at scale factor 1 a canvas unit is one pixel, so the expected rectangles
// follow straight from positions and sizes. The last test renders nothing and asks the particle
// pass which systems a camera would draw.
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kYellow{255, 255, 0, 255};

class OverlayParticles : public UiRenderFixture {
 public:
  // A plain (not rectangle) object holding a system with one still particle
  // of `size`, drawn with a solid white texture tinted `color`.
  ParticleSystem& MakeParticle(const std::string& name, Transform* parent, Vector3 position, float size,
                               Color color, bool additive = false,
                               ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local) {
    GameObject& go = GameObject::Create(name, parent);
    go.transform().SetPosition(position);
    auto* ps = go.AddComponent<ParticleSystem>();
    // With no emission over time, no shape and no speed, the single particle stays at the object's
    // own position, so its pixels can be predicted.
    ps->emission.rateOverTime = 0;
    ps->shape.enabled = false;
    ps->main.startSpeed = 0;
    ps->main.startSize = size;
    ps->main.startColor = color;
    ps->main.simulationSpace = space;
    // The texture is white, so the tint alone gives the colour on screen.
    ps->renderer.texture = white;
    ps->renderer.additive = additive;
    // Emitted last, because a particle takes its start size and colour when it is born.
    ps->Emit(1);
    return *ps;
  }

 protected:
  void SetUp() override {
    UiRenderFixture::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it has to be
    // checked here before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    white = std::make_shared<Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) white->SetPixel(x, y, Color::white());
    // Point filtering keeps the texture from being smoothed at its edges.
    white->filterMode = FilterMode::Point;
    white->Apply();
  }
  // Pixels well inside `r` that are `in`, and pixels well outside that are not `out`.
  static void ExpectSquare(const Texture2D& frame, Rect r, Color32 in, Color32 out, const char* what) {
    // Pixels within one pixel of the border are judged neither way, since rounding may put them on
    // either side. The count of inside pixels keeps a rectangle that is off the frame or too thin
    // from passing unchecked.
    int inside = 0, wrongInside = 0, wrongOutside = 0;
    for (int y = 0; y < frame.height(); ++y)
      for (int x = 0; x < frame.width(); ++x) {
        Vector2 p{x + 0.5f, y + 0.5f};
        Color32 c = frame.GetPixel32(x, y);
        if (p.x > r.xMin() + 1 && p.x < r.xMax() - 1 && p.y > r.yMin() + 1 && p.y < r.yMax() - 1) {
          ++inside;
          if (!Near(c, in)) ++wrongInside;
        } else if (p.x < r.xMin() - 1 || p.x > r.xMax() + 1 || p.y < r.yMin() - 1 || p.y > r.yMax() + 1) {
          if (!Near(c, out)) ++wrongOutside;
        }
      }
    EXPECT_GT(inside, 0) << what;
    EXPECT_EQ(wrongInside, 0) << what;
    EXPECT_EQ(wrongOutside, 0) << what;
  }
  std::shared_ptr<Texture2D> white;
};

TEST_F(OverlayParticles, ParticleShowsAtItsScreenPixels) {
  Canvas& canvas = MakeOverlayCanvas();
  MakeParticle("fx", &canvas.transform(), {30, 90, 0}, 20, Color::green());
  auto frame = Frame();
  ASSERT_TRUE(frame);
  // A width of 20 around (30, 90) covers x from 20 to 40 and y from 80 to 100.
  ExpectSquare(*frame, Rect(20, 80, 20, 20), kGreen, kBlack, "one particle at (30, 90), 20 wide");
}

struct ScaleCase {
  const char* name;
  ParticleSystemSimulationSpace space;
  Vector3 localScale;  // of the particle's object
  Rect onScreen;
};
// Lets the test framework print the case by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const ScaleCase& c) { return os << c.name; }

class OverlayParticlesScale : public OverlayParticles, public ::testing::WithParamInterface<ScaleCase> {};

// At scale factor 2 a canvas unit is two pixels: the particle sits 2 x its
// canvas offset from the screen centre, and its size doubles too.
TEST_P(OverlayParticlesScale, PositionAndSizeFollowTheCanvasScale) {
  const ScaleCase& c = GetParam();
  Canvas& canvas = MakeOverlayCanvas();
  canvas.SetScaleFactor(2);
  // The new scale must reach the transforms before the holder's world position is read below.
  canvas.RefreshGeometry(true);
  GameObject& holder = GameObject::Create("holder", &canvas.transform());
  holder.transform().SetLocalPosition({-10, 8, 0});
  holder.transform().SetLocalScale(c.localScale);
  // MakeParticle sets a world position, so passing the holder's own puts the particle exactly at
  // the holder's origin.
  MakeParticle("fx", &holder.transform(), holder.transform().position(), 8, Color::green(), false, c.space);
  auto frame = Frame();
  ASSERT_TRUE(frame);
  ExpectSquare(*frame, c.onScreen, kGreen, kBlack, c.name);
}

// In the scaled case 8 units x 1.5 x 2 = 24 pixels, so the square around (28, 80) starts at (16,
// 68).
INSTANTIATE_TEST_SUITE_P(
    OverlayParticles, OverlayParticlesScale,
    ::testing::Values(
        // Centre (48, 64) + 2 x (-10, 8) = (28, 80); 8 units = 16 pixels.
        ScaleCase{"Local", ParticleSystemSimulationSpace::Local, {1, 1, 1}, {20, 72, 16, 16}},
        ScaleCase{"World", ParticleSystemSimulationSpace::World, {1, 1, 1}, {20, 72, 16, 16}},
        // A scaled object scales a locally simulated particle with it.
        ScaleCase{"LocalScaled", ParticleSystemSimulationSpace::Local, {1.5f, 1.5f, 1}, {16, 68, 24, 24}}),
    [](const auto& info) { return std::string(info.param.name); });

struct OrderCase {
  const char* name;
  // Builds an image and a particle overlapping at the screen centre.
  void (*build)(OverlayParticles& fixture, Transform& canvas);
  Color32 centre;
};
std::ostream& operator<<(std::ostream& os, const OrderCase& c) { return os << c.name; }

class OverlayParticlesOrder : public OverlayParticles, public ::testing::WithParamInterface<OrderCase> {};

// Covers x from 28 to 68 and y from 44 to 84, a square centred on (48, 64) that leaves a red
// border around a 16 wide particle.
Image& RedImage(Transform& parent, const char* name = "image") {
  return MakeImageAt(name, parent, Rect(28, 44, 40, 40), Color::red());
}

TEST_P(OverlayParticlesOrder, ParticleDrawsWhereItSitsAmongTheGraphics) {
  const OrderCase& c = GetParam();
  Canvas& canvas = MakeOverlayCanvas();
  c.build(*this, canvas.transform());
  auto frame = Frame();
  ASSERT_TRUE(frame);
  // The centre shows which of the two was drawn last. The point (31, 47) below lies in the image
  // but outside the particle, which starts at (40, 56).
  EXPECT_TRUE(Near(frame->GetPixel32(48, 64), c.centre)) << c.name;
  // The image still shows around the particle.
  EXPECT_TRUE(Near(frame->GetPixel32(31, 47), kRed)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    OverlayParticles, OverlayParticlesOrder,
    ::testing::Values(
        OrderCase{"ImageAfterParticle",
                  [](OverlayParticles& f, Transform& canvas) {
                    // Created first, so it is the earlier sibling and the image covers it.
                    f.MakeParticle("fx", &canvas, {48, 64, 0}, 16, Color::green());
                    RedImage(canvas);
                  },
                  kRed},
        OrderCase{"ParticleAfterImage",
                  [](OverlayParticles& f, Transform& canvas) {
                    RedImage(canvas);
                    f.MakeParticle("fx", &canvas, {48, 64, 0}, 16, Color::green());
                  },
                  kGreen},
        OrderCase{"ParticleInsideImage",
                  [](OverlayParticles& f, Transform& canvas) {
                    // A child draws after its parent's own graphic, so the particle ends up on
                    // top.
                    Image& image = RedImage(canvas);
                    f.MakeParticle("fx", &image.transform(), {48, 64, 0}, 16, Color::green());
                  },
                  kGreen},
        OrderCase{"ImageInsideParticleObject",
                  [](OverlayParticles& f, Transform& canvas) {
                    ParticleSystem& ps = f.MakeParticle("fx", &canvas, {48, 64, 0}, 16, Color::green());
                    // Placed from the particle object's position (it has no rectangle).
                    MakeImageAt("image", ps.transform(), Rect(-20, -20, 40, 40), Color::red());
                  },
                  kRed},
        // Images that could share a draw with the one below must not hop
        // over the particle between them.
        OrderCase{"ImageOverParticleOverImage",
                  [](OverlayParticles& f, Transform& canvas) {
                    // Two images with a particle between them: drawing both red images together
                    // would leave green at the centre.
                    RedImage(canvas, "below");
                    f.MakeParticle("fx", &canvas, {48, 64, 0}, 16, Color::green());
                    // Lies wholly within the particle, from (44, 60) to (52, 68), so red at the
                    // centre can come only from this image.
                    MakeImageAt("above", canvas, Rect(44, 60, 8, 8), Color::red());
                  },
                  kRed}),
    [](const auto& info) { return std::string(info.param.name); });

struct BlendCase {
  const char* name;
  bool additive;
  float groupAlpha;
  Color32 centre;  // a green particle over a red image
};
std::ostream& operator<<(std::ostream& os, const BlendCase& c) { return os << c.name; }

class OverlayParticlesBlend : public OverlayParticles, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(OverlayParticlesBlend, BlendingAndGroupAlpha) {
  const BlendCase& c = GetParam();
  Canvas& canvas = MakeOverlayCanvas();
  RedImage(canvas.transform());
  // The group comes after the image and holds just the particle, so its alpha fades the particle
  // and leaves the red below at full strength.
  GameObject& group = GameObject::CreateWith<RectTransform>("group", &canvas.transform());
  group.AddComponent<CanvasGroup>()->SetAlpha(c.groupAlpha);
  MakeParticle("fx", &group.transform(), {48, 64, 0}, 16, Color::green(), c.additive);
  auto frame = Frame();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(Near(frame->GetPixel32(48, 64), c.centre, 4)) << c.name;
}

// Green added to red gives yellow, while half-faded green over red gives about 128 of each. At
// group alpha 0 an additive particle must add nothing either, so red remains.
INSTANTIATE_TEST_SUITE_P(OverlayParticles, OverlayParticlesBlend,
                         ::testing::Values(BlendCase{"Alpha", false, 1, kGreen},
                                           BlendCase{"Additive", true, 1, kYellow},
                                           BlendCase{"HalfFaded", false, 0.5f, {128, 128, 0, 255}},
                                           BlendCase{"FadedOut", false, 0, kRed},
                                           BlendCase{"AdditiveFadedOut", true, 0, kRed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OverlayParticles, RectMaskClipsParticles) {
  Canvas& canvas = MakeOverlayCanvas();
  // The mask covers the left half of the particle.
  GameObject& mask = MakeRectAt("mask", canvas.transform(), Rect(0, 0, 48, H));
  mask.AddComponent<RectMask2D>();
  MakeParticle("fx", &mask.transform(), {48, 64, 0}, 20, Color::green());
  auto frame = Frame();
  ASSERT_TRUE(frame);
  // The particle spans x from 38 to 58 and the mask ends at 48, which leaves a strip 10 wide and
  // 20 high.
  ExpectSquare(*frame, Rect(38, 54, 10, 20), kGreen, kBlack, "left half only");
}

TEST_F(OverlayParticles, CameraCanvasParticleDrawsOnceInItsCamera) {
  Camera& cam = MakeCamera();
  Canvas& canvas = MakeOverlayCanvas();
  canvas.renderMode = RenderMode::ScreenSpaceCamera;
  canvas.worldCamera = &cam;
  canvas.planeDistance = 10;
  // Mode, camera and plane distance decide where the canvas stands, so its geometry is refreshed
  // before a position is taken from it.
  canvas.RefreshGeometry(true);
  // Half-transparent: a second draw on top would show as a brighter green.
  GameObject& centre = GameObject::Create("centre", &canvas.transform());
  centre.transform().SetLocalPosition({0, 0, 0});
  MakeParticle("fx", &centre.transform(), centre.transform().position(), 20, Color(0, 1, 0, 0.5f));
  auto frame = Frame();
  ASSERT_TRUE(frame);
  Color32 sky = kSky;
  // One draw at alpha 0.5 is the average of sky and green. With a sky green of 51 that is 153,
  // while a second draw would bring it to 204, far enough apart to tell.
  Color32 once{static_cast<uint8_t>(sky.r / 2), static_cast<uint8_t>((sky.g + 255) / 2),
               static_cast<uint8_t>(sky.b / 2), 255};
  ExpectSquare(*frame, Rect(38, 54, 20, 20), once, kSky, "centre of the camera's view");
}

struct CameraPathCase {
  const char* name;
  bool underCanvas;
  RenderMode mode;
  bool drawnByCameras;
};
std::ostream& operator<<(std::ostream& os, const CameraPathCase& c) { return os << c.name; }

class OverlayParticlesCameraPath : public OverlayParticles,
                                   public ::testing::WithParamInterface<CameraPathCase> {};

TEST_P(OverlayParticlesCameraPath, CamerasLeaveScreenCanvasParticlesToTheUi) {
  const CameraPathCase& c = GetParam();
  Camera& cam = MakeCamera();
  Canvas& canvas = MakeOverlayCanvas();
  canvas.renderMode = c.mode;
  GameObject& holder = GameObject::CreateWith<RectTransform>("holder", &canvas.transform());
  // Placed 5 units in front of the camera in each case, so a missing particle was left out on
  // purpose and not because it was out of view.
  ParticleSystem& ps =
      MakeParticle("fx", c.underCanvas ? &holder.transform() : nullptr, {0, 0, 5}, 1, Color::green());
  std::vector<const ParticleSystem*> seen = render::ParticlePass::Visible(cam);
  // Compared by address, so another system in the scene cannot stand in for this one.
  bool drawn = std::find(seen.begin(), seen.end(), &ps) != seen.end();
  EXPECT_EQ(drawn, c.drawnByCameras) << c.name;
}

// The cases without a canvas and with a world canvas show that the camera does see a particle at
// this place. That gives the two screen-space cases, which expect it to be left out, their
// meaning.
INSTANTIATE_TEST_SUITE_P(
    OverlayParticles, OverlayParticlesCameraPath,
    ::testing::Values(CameraPathCase{"NoCanvas", false, RenderMode::ScreenSpaceOverlay, true},
                      CameraPathCase{"OverlayCanvas", true, RenderMode::ScreenSpaceOverlay, false},
                      CameraPathCase{"CameraCanvas", true, RenderMode::ScreenSpaceCamera, false},
                      CameraPathCase{"WorldCanvas", true, RenderMode::WorldSpace, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rendertest
