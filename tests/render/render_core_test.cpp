// The scene renderer through a headless context: where things land on
// screen, which camera sees what, render targets, blending, fallbacks.
#include <EGL/egl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/log.h"
#include "engine/render/gl.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

class RenderCore : public RenderFixture {};

// ---------------------------------------------------------------- placement

struct PlacementCase {
  const char* name;
  Vector3 position, size;
  bool orthographic;
  // In fractions of the screen: {0.5, 0, 0.5, 1} is the right half at full height.
  Rect viewport;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// struct's raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from ::testing::Test, so the parameter comes in through the
// interface class; TestWithParam would bring in a second Test base.
class RenderPlacement : public RenderCore, public ::testing::WithParamInterface<PlacementCase> {};

// The box covers the projection of its front face and nothing outside the
// projection of all its corners.
TEST_P(RenderPlacement, BoxCoversWhereItsCornersProject) {
  const PlacementCase& c = GetParam();
  Camera& cam = MakeCamera();
  cam.orthographic = c.orthographic;
  cam.orthographicSize = 2;
  cam.rect = c.viewport;
  MakeBox(c.position, c.size, Color::red());
  auto frame = Frame();
  ASSERT_TRUE(frame);

  Vector3 half = c.size * 0.5f;
  // The bounds start inverted, so the first corner replaces all four values.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;      // all corners
  float fx0 = 1e9f, fy0 = 1e9f, fx1 = -1e9f, fy1 = -1e9f;  // front face corners
  for (int i = 0; i < 8; ++i) {
    // The bits of `i` pick the signs: i = 5 (binary 101) is +x, -y, +z.
    Vector3 corner =
        c.position + Vector3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    Vector3 s = cam.WorldToScreenPoint(corner);
    x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    // With bit 4 clear the corner has the smaller z, which is the face towards the camera.
    if (!(i & 4))
      fx0 = std::min(fx0, s.x), fy0 = std::min(fy0, s.y), fx1 = std::max(fx1, s.x), fy1 = std::max(fy1, s.y);
  }
  // The check below skips 1.5 pixels along each side of the face, so a sliver would leave hardly
  // anything to test.
  ASSERT_GT(fx1 - fx0, 6);  // the case must put a sizeable box on screen
  Rect view = cam.pixelRect();
  int inside = 0, outside = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Tests the pixel's centre, half a pixel in from its corner.
      float px = x + 0.5f, py = y + 0.5f;
      Color32 p = frame->GetPixel32(x, y);
      // Pixels fall into three tested groups: well inside the front face (red), well outside the
      // whole box but in the viewport (sky), and outside both viewport and box (black). The rest
      // goes unchecked: the 1.5-pixel margins, where rasterising may go either way, and the zone
      // between the two bounds, where a side face may or may not show.
      if (px > fx0 + 1.5f && px < fx1 - 1.5f && py > fy0 + 1.5f && py < fy1 - 1.5f) {
        EXPECT_TRUE(Near(p, kRed)) << c.name << " at " << x << "," << y;
        ++inside;
      } else if ((px < x0 - 1.5f || px > x1 + 1.5f || py < y0 - 1.5f || py > y1 + 1.5f) &&
                 view.Contains({px, py})) {
        EXPECT_TRUE(Near(p, kSky)) << c.name << " at " << x << "," << y;
        ++outside;
      } else if (!view.Contains({px, py}) && !(px > x0 && px < x1 && py > y0 && py < y1)) {
        // The camera clears only its own viewport, so the rest of the frame stays opaque black and
        // not sky.
        EXPECT_TRUE(Near(p, Color32(0, 0, 0, 255))) << c.name << " outside the viewport at " << x << "," << y;
      }
    }
  // Keeps the case from passing because hardly any pixel fell into a group.
  EXPECT_GT(inside, 30);
  EXPECT_GT(outside, 30);
}

INSTANTIATE_TEST_SUITE_P(
    Render, RenderPlacement,
    ::testing::Values(PlacementCase{"centred", {0, 0, 5}, {1, 1, 1}, false, {0, 0, 1, 1}},
                      PlacementCase{"upper left", {-0.8f, 1.2f, 6}, {1, 0.6f, 2}, false, {0, 0, 1, 1}},
                      PlacementCase{"lower right", {0.7f, -1.5f, 4}, {0.5f, 0.5f, 0.5f}, false, {0, 0, 1, 1}},
                      PlacementCase{"orthographic", {0.5f, -0.5f, 3}, {1, 1.5f, 1}, true, {0, 0, 1, 1}},
                      PlacementCase{
                          "right half viewport", {0.2f, 0.3f, 5}, {1, 1, 1}, false, {0.5f, 0, 0.5f, 1}}),
    [](const auto& info) {
      std::string n = info.param.name;
      // GoogleTest accepts only letters, digits and underscores here, so "upper left" becomes
      // upper_left. The cast matters because isalnum is undefined for negative char values.
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Pixels are read bottom row first, like Texture2D keeps them, and the PNG
// screenshot round-trips to the same orientation.
TEST_F(RenderCore, ReadBackStartsAtTheBottomLeft) {
  Camera& cam = MakeCamera();
  cam.orthographic = true;
  // Works back from pixel (10, 10) at distance 5, so the box lands there whatever the camera's
  // scale.
  Vector3 bottomLeft = cam.ScreenToWorldPoint({10, 10, 5});
  MakeBox(bottomLeft, {0.6f, 0.6f, 0.1f}, Color::red());
  auto frame = Frame();
  EXPECT_TRUE(Near(frame->GetPixel32(10, 10), kRed));
  // The two other corners tell a vertical flip from a horizontal one; either would move the red
  // box there.
  EXPECT_TRUE(Near(frame->GetPixel32(10, H - 10), kSky));
  EXPECT_TRUE(Near(frame->GetPixel32(W - 10, 10), kSky));

  // The process id keeps test processes running side by side from writing the same file.
  auto path =
      std::filesystem::temp_directory_path() / ("tn_render_readback_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(render::SaveScreenshot(*renderer, W, H, path.string()));
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses stop the line from being parsed as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  Texture2D png;
  ASSERT_TRUE(png.LoadImage(bytes));
  EXPECT_EQ(png.width(), W);
  EXPECT_EQ(png.height(), H);
  EXPECT_TRUE(Near(png.GetPixel32(10, 10), kRed));
  EXPECT_TRUE(Near(png.GetPixel32(10, H - 10), kSky));
  std::filesystem::remove(path);
}

// ---------------------------------------------------------------- cameras

TEST_F(RenderCore, CullingMaskDecidesWhatACameraSees) {
  struct Case {
    int layer;
    uint32_t mask;
    bool seen;
  } cases[] = {{0, 0xFFFFFFFFu, true}, {8, 1u << 8, true}, {8, ~(1u << 8), false}, {0, 0, false}};
  // The camera is reused, and only its mask changes between cases. Bit n of the mask stands for
  // layer n, so 1 << 8 shows layer 8 and its complement shows everything but that layer.
  Camera& cam = MakeCamera();
  for (const Case& c : cases) {
    GameObject& box = MakeBox({0, 0, 5}, {1, 1, 1}, Color::red(), c.layer);
    cam.cullingMask = c.mask;
    auto frame = Frame();
    EXPECT_EQ(Near(frame->GetPixel32(W / 2, H / 2), kRed), c.seen)
        << "layer " << c.layer << " mask " << c.mask;
    // A box left behind would stand in the same spot for the next case: the layer 0 box of the
    // first case would show through the third case's mask and turn its expected miss into a hit.
    engine.DestroyImmediate(&box);
  }
}

// A camera of higher depth draws later, over a lower one, whatever the distances.
TEST_F(RenderCore, HigherDepthCameraDrawsOver) {
  struct Case {
    float redDepth, blueDepth;
    Color32 expected;
  } cases[] = {{0, 1, kBlue}, {1, 0, kRed}, {-3, 2, kBlue}};
  // The boxes sit on separate layers and each camera sees one of them, so the result depends on
  // the order of the cameras and not on a depth test between the boxes. Blue is farther away and
  // yet must win when its camera is the higher one.
  MakeBox({0, 0, 4}, {1, 1, 1}, Color::red(), 8);
  MakeBox({0, 0, 9}, {4, 4, 1}, Color::blue(), 9);  // farther and larger
  Camera& red = MakeCamera({0, 0, 0}, 0, 1u << 8);
  Camera& blue = MakeCamera({0, 0, 0}, 0, 1u << 9);
  for (const Case& c : cases) {
    red.depth = c.redDepth;
    blue.depth = c.blueDepth;
    // The upper camera keeps what is below and only clears depth.
    (c.redDepth > c.blueDepth ? red : blue).clearFlags = CameraClearFlags::Depth;
    (c.redDepth > c.blueDepth ? blue : red).clearFlags = CameraClearFlags::Skybox;
    auto frame = Frame();
    EXPECT_TRUE(Near(frame->GetPixel32(W / 2, H / 2), c.expected)) << c.redDepth << " vs " << c.blueDepth;
    EXPECT_EQ(renderer->stats().cameras, 2);
  }
}

// A camera with a target texture draws into it, not onto the screen; what
// it drew can be read back and sampled by another material.
TEST_F(RenderCore, TargetTextureCameraDrawsIntoItsTexture) {
  // A size unlike the screen's makes it plain if the camera used the wrong dimensions.
  auto target = std::make_shared<RenderTexture>(32, 24);
  // Depth -1 puts this camera ahead of the screen camera at 0, so the texture holds the current
  // view by the time the quad further down samples it.
  Camera& basket = MakeCamera({0, 0, 0}, -1, 1u << 8);
  basket.targetTexture = target;
  basket.clearFlags = CameraClearFlags::SolidColor;
  basket.backgroundColor = Color(0, 1, 0, 1);
  MakeBox({0, 0, 5}, {1, 1, 1}, Color::red(), 8);
  // Sees only layer 9, which is still empty in the first frame; anything but sky on the screen
  // must have come from the other camera.
  Camera& screen = MakeCamera({0, 0, -100}, 0, 1u << 9);
  screen.orthographic = true;
  screen.orthographicSize = 1;

  auto frame = Frame();
  EXPECT_TRUE(Near(frame->GetPixel32(W / 2, H / 2), kSky)) << "the target camera drew on the screen";
  // Drawing leaves the result on the GPU; ReadBack copies it into `contents`, where pixels can be
  // inspected.
  ASSERT_TRUE(renderer->ReadBack(*target));
  ASSERT_TRUE(target->contents);
  EXPECT_EQ(target->contents->width(), 32);
  EXPECT_EQ(target->contents->height(), 24);
  EXPECT_TRUE(Near(target->contents->GetPixel32(16, 12), kRed));
  EXPECT_TRUE(Near(target->contents->GetPixel32(1, 1), Color32(0, 255, 0, 255)));

  // Shown on a quad (as a raw image would), the screen shows the basket view.
  auto shows = Unlit(Color::white());
  shows->SetMainTexture(target);
  // Ten units in front of the screen camera at z -100. Layer 9 also hides the quad from the basket
  // camera, which would otherwise sample the texture it is drawing into.
  MakeMesh(Primitives::CreateQuad({2, 2}), {0, 0, -90}, shows, 9);
  // Dropped so that the check after the next frame can be met only by a new read-back, this time
  // made by RenderFrame itself through readBackTargets.
  target->contents.reset();
  renderer->readBackTargets = true;
  frame = Frame();
  ASSERT_TRUE(target->contents) << "readBackTargets fills the contents";
  EXPECT_TRUE(Near(frame->GetPixel32(W / 2, H / 2), kRed));
  // Above the middle the quad shows the basket camera's green background, so the screen carries
  // the whole view and not just one colour from it.
  EXPECT_TRUE(Near(frame->GetPixel32(W / 2, H / 2 + H / 4), Color32(0, 255, 0, 255)));
}

// ---------------------------------------------------------------- blending

// A transparent panel mixes with what is behind it; two panels blend back
// to front whatever order they were made in.
TEST_F(RenderCore, TransparentPanelsBlendBackToFront) {
  MakeCamera();
  {
    GameObject& back = MakeMesh(Primitives::CreateQuad({10, 10}), {0, 0, 8}, Unlit(Color::blue()));
    GameObject& panel =
        MakeMesh(Primitives::CreateQuad({1, 1}), {0, 0, 4}, Unlit(Color(1, 0, 0, 0.5f), true));
    auto frame = Frame();
    // Half red over opaque blue is 127.5 in both channels; the tolerance of 4 leaves room for
    // rounding.
    EXPECT_TRUE(Near(frame->GetPixel32(W / 2, H / 2), Color32(128, 0, 128, 255), 4))
        << "got " << int(frame->GetPixel32(W / 2, H / 2).r) << "," << int(frame->GetPixel32(W / 2, H / 2).b);
    // Both must go before the second part, whose expected colours assume nothing but white behind
    // the panels.
    engine.DestroyImmediate(&back);
    engine.DestroyImmediate(&panel);
  }
  Camera& cam = *Camera::allCameras().front();
  cam.clearFlags = CameraClearFlags::SolidColor;
  cam.backgroundColor = Color::white();
  // The panels are made in both orders. Drawn the wrong way round, red first and then green, white
  // would end as (0.5, 0.75, 0.25) with red and green swapped, well beyond the tolerance.
  for (bool nearFirst : {true, false}) {
    auto nearMat = Unlit(Color(1, 0, 0, 0.5f), true), farMat = Unlit(Color(0, 1, 0, 0.5f), true);
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    if (nearFirst) {
      a = &MakeMesh(Primitives::CreateQuad({1, 1}), {0, 0, 3}, nearMat);
      b = &MakeMesh(Primitives::CreateQuad({1, 1}), {0, 0, 5}, farMat);
    } else {
      b = &MakeMesh(Primitives::CreateQuad({1, 1}), {0, 0, 5}, farMat);
      a = &MakeMesh(Primitives::CreateQuad({1, 1}), {0, 0, 3}, nearMat);
    }
    // white, then green at half, then red at half: (0.75, 0.5, 0.25)
    auto frame = Frame();
    EXPECT_TRUE(Near(frame->GetPixel32(W / 2, H / 2), Color32(191, 128, 64, 255), 4)) << nearFirst;
    engine.DestroyImmediate(a);
    engine.DestroyImmediate(b);
  }
}

// ---------------------------------------------------------------- lighting

// Lit faces keep their hue: the side the light reaches is brighter, the far
// side falls to ambient instead of black.
TEST_F(RenderCore, LitBoxIsShadedSoftly) {
  Camera& cam = MakeCamera({0, 0, 0});
  // The box is placed along the tilted forward axis, so it stays in the middle of the screen while
  // its top comes into view.
  cam.transform().SetEulerAngles({30, 0, 0});  // looking down at the top face too
  auto lit = std::make_shared<Material>();
  lit->SetColor(Color(1.0f, 0.6f, 0.7f, 1));
  // Points the way the light travels, straight down: the top gets it in full and the front face
  // gets none.
  renderer->lighting().direction = Vector3(0, -1, 0);
  MakeMesh(Primitives::CreateRoundedBox({1.5f, 1.5f, 1.5f}, 0.2f), cam.transform().forward() * 5.0f, lit);
  auto frame = Frame();
  Vector3 centre = cam.WorldToScreenPoint(cam.transform().forward() * 5.0f);
  // Offsets are in screen pixels from the box's centre: 8 below lands on the front face, 12 above
  // on the top.
  Color32 front = Pixel(*frame, centre - Vector3(0, 8, 0));
  Color32 top = Pixel(*frame, centre + Vector3(0, 12, 0));
  EXPECT_GT(top.r + top.g + top.b, front.r + front.g + front.b) << "the top faces the light";
  EXPECT_GT(front.r, 100) << "the unlit side stays light";
  // The base colour has more red than green, and ambient light must keep that order instead of
  // greying the face.
  EXPECT_GT(front.r, front.g);
  EXPECT_GT(front.g, 20);
}

// ---------------------------------------------------------------- fallbacks

TEST_F(RenderCore, UnusableTextureDrawsMagentaCheckerAndLogsOnce) {
  LogCapture log;
  MakeCamera();
  auto broken = std::make_shared<Texture2D>();
  // Four bytes that are no image: the load fails, but the object remains and is still assigned to
  // the material.
  EXPECT_FALSE(broken->LoadImage({1, 2, 3, 4}));
  broken->SetName("Textures/broken");
  auto mat = Unlit(Color::white());
  mat->SetMainTexture(broken);
  MakeMesh(Primitives::CreateQuad({4, 4}), {0, 0, 4}, mat);
  // Drawn twice on purpose: a warning repeated per frame would make the count at the end 2.
  Frame();
  auto frame = Frame();
  int magenta = 0, black = 0;
  for (int y = H / 4; y < 3 * H / 4; ++y)
    for (int x = W / 4; x < 3 * W / 4; ++x) {
      Color32 p = frame->GetPixel32(x, y);
      // Near yields a bool, which adds 0 or 1. Counting both colours over the middle half of the
      // frame tells a checker from a plain fill.
      magenta += Near(p, Color32(255, 0, 255, 255), 8);
      black += Near(p, Color32(0, 0, 0, 255), 8);
    }
  EXPECT_GT(magenta, 200);
  EXPECT_GT(black, 200);
  EXPECT_EQ(log.Count("Textures/broken"), 1);
}

// Uses no fixture, since it has to control when a GL context is current. Each failure gets its own
// LogCapture, so the expected count of one line starts afresh.
TEST(RenderErrors, UnusableGpuIsReportedNotFatal) {
  Engine e;
  {
    LogCapture log;
    // Releases whatever context is current on this thread, because Create must fail for want of
    // one.
    eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    EXPECT_EQ(render::Renderer::Create(), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
  }
  {
    LogCapture log;
    EXPECT_EQ(render::HeadlessContext::Create(0, 10), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
  }
  // Compiling a shader needs a live context, so this one is held to the end of the test; a machine
  // without such support skips the rest instead of failing.
  auto context = render::HeadlessContext::Create(8, 8);
  if (!context) GTEST_SKIP() << "EGL surfaceless GLES 3 is unavailable here";
  LogCapture log;
  // `oops` is undeclared, so the vertex stage fails to compile. The result is program 0 and a
  // single log line that names the program and the stage.
  EXPECT_EQ(gl::LinkProgram("#version 300 es\nvoid main() { gl_Position = oops; }", "", "Broken"), 0u);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("Shader 'Broken' (vertex) does not compile"), std::string::npos)
      << log.lines()[0].text;
}

// ---------------------------------------------------------------- what draws

TEST_F(RenderCore, OneDrawCallPerVisibleRendererAndNoneForTheRest) {
  MakeCamera({0, 0, -20});
  auto mesh = Primitives::CreateBox({0.2f, 0.2f, 0.2f});
  auto mat = Unlit(Color::red());
  // A 10 by 10 grid: i % 10 is the column and i / 10 the row. The 0.3 spacing is wider than the
  // 0.2 boxes, so they do not overlap.
  for (int i = 0; i < 100; ++i) MakeMesh(mesh, {(i % 10) * 0.3f - 1.5f, (i / 10) * 0.3f - 1.5f, 0}, mat);
  // None of these draw.
  GameObject& hiddenParent = GameObject::Create("Hidden");
  // This child is active itself and is hidden only through its inactive parent.
  MakeMesh(mesh, {0, 0, 0}, mat).transform().SetParent(&hiddenParent.transform());
  hiddenParent.SetActive(false);
  MakeMesh(mesh, {0, 0, 0}, mat).GetComponent<MeshRenderer>()->SetEnabled(false);
  // A null mesh and, below it, a mesh without geometry must both be skipped without a draw call.
  MakeMesh(nullptr, {0, 0, 0}, mat);
  MakeMesh(std::make_shared<Mesh>(), {0, 0, 0}, mat);
  GameObject& noFilter = GameObject::Create("NoFilter");
  noFilter.AddComponent<MeshRenderer>()->SetSharedMaterial(mat);

  Frame();
  // The hundred boxes share one mesh and one material and still count as a hundred calls, so
  // nothing is batched. A box has six faces of two triangles, which gives 1200.
  EXPECT_EQ(renderer->stats().drawCalls, 100);
  EXPECT_EQ(renderer->stats().triangles, 100 * 12);
}

// The engine draws through an attached renderer at the end of each frame,
// at the screen size.
TEST_F(RenderCore, AttachedRendererDrawsEveryFrame) {
  MakeCamera();
  MakeBox({0, 0, 5}, {1, 1, 1}, Color::red());
  renderer->AttachTo(engine);
  engine.Step();
  EXPECT_EQ(renderer->stats().cameras, 1);
  EXPECT_EQ(renderer->stats().drawCalls, 1);
  // Reads what Step drew; this test never calls RenderFrame itself.
  auto frame = renderer->ReadPixels(W, H);
  EXPECT_TRUE(Near(frame->GetPixel32(W / 2, H / 2), kRed));
  render::Renderer::Detach(engine);
  // The added camera makes a stray draw visible: another frame would raise the count to 2, while
  // the old value of 1 shows that the statistics were not touched.
  MakeCamera({0, 0, 0}, 1);
  engine.Step();
  EXPECT_EQ(renderer->stats().cameras, 1) << "a detached renderer draws no more frames";
}

}  // namespace
}  // namespace rendertest
