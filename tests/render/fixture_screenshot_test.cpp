// Screenshots of the playable fixture scenes, rendered in process through the
// headless context: the wardrobes show where the main camera's projection
// puts them, the basket row image shows the row's camera, and placing one
// item changes the picture only around that item.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "core/basket_controller.h"
#include "core/config_tables.h"
#include "core/core_components.h"
#include "core/fixture_scene.h"
#include "core/item_base.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/wardrobe_base.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/material.h"
#include "engine/render/headless_context.h"
#include "engine/render/passes.h"
#include "engine/render/renderer.h"
#include "engine/renderer.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

using engine::Bounds;
using engine::Color32;
using engine::Rect;
using engine::Texture2D;
using engine::Vector2;
using engine::Vector3;

namespace {

// Drives fixture scenes with injected taps and drags, renders them off screen and compares pixels
// with rectangles that the scene's own cameras project. The fixture's screen and framebuffer share
// one size, so a point from WorldToScreenPoint can be used directly as a pixel position, with y
// growing upwards. Load must come first, then the opening tap, then a tap on a wardrobe, and each
// stage waits for the level state it needs. Shot renders without stepping the engine, so two shots
// in a row differ by what the test changed between them. The last test runs the game binary
// instead and reads the PNG it writes.
bool Near(Color32 a, Color32 b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

Color32 ToColor32(engine::Color c) {
  // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. The clamp comes
  // first because a float outside the byte range must not be cast.
  auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// The screen rectangle that holds a world box as `camera` sees it.
Rect ScreenRectOf(const engine::Camera& camera, const Bounds& b) {
  // The limits start inside out, so the first corner replaces all four.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose max or min for x, y and z: i = 5 (binary 101) takes max x,
    // min y, max z. All eight corners are needed because under a tilted or perspective camera any
    // of them can be the outermost on screen.
    const Vector3 corner(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                         i & 4 ? b.max().z : b.min().z);
    const Vector3 p = camera.WorldToScreenPoint(corner);
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Grown(Rect r, float margin) {
  return {r.x - margin, r.y - margin, r.width + 2 * margin, r.height + 2 * margin};
}

Vector2 CentreOf(Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// Everything an object and its children draw.
Bounds RenderedBounds(engine::GameObject& go) {
  // The first renderer's box replaces the default one, which would otherwise pull the result
  // towards its own position. An object without renderers returns the default box.
  Bounds all;
  bool any = false;
  for (engine::Renderer* r : go.GetComponentsInChildren<engine::Renderer>()) {
    const Bounds b = r->bounds();
    if (!any) all = b;
    all.Encapsulate(b.min());
    all.Encapsulate(b.max());
    any = true;
  }
  return all;
}

// Owns the engine, the GL context and the renderer for one test, and holds the steps the tests
// share. The config tables outlive a single test, so they are reset on both sides of it.
class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int W = 270, H = 540;

  // Config is static because it runs before the rest of the fixture is constructed. The component
  // types are registered here, ahead of any scene load.
  RenderFixture() : e(Config()) {
    ResetAllTables();
    RegisterCoreComponents();
    RegisterFixtureSceneComponents();
  }
  ~RenderFixture() override { ResetAllTables(); }

  static engine::EngineConfig Config() {
    engine::EngineConfig config;
    config.assetsRoot = TN_SOURCE_DIR "/assets";
    config.screenWidth = W;
    config.screenHeight = H;
    return config;
  }

  void SetUp() override {
    // The context comes first because the renderer makes GL calls that need it. Without one the
    // test is skipped, and its body never sees the null renderer.
    context = engine::render::HeadlessContext::Create(W, H);
    if (!context) GTEST_SKIP() << "EGL surfaceless GLES 3 is unavailable here";
    renderer = engine::render::Renderer::Create();
    ASSERT_TRUE(renderer);
    // Frames go to the context's own framebuffer, since there is no window to draw into.
    renderer->SetDefaultFramebuffer(context->framebuffer());
    engine::render::AddDefaultPasses(*renderer);
  }

  FixtureScene& Load(const std::string& name) {
    engine::SceneManager::LoadScene(name);
    // The controller is looked for after two frames, once the scene has had time to build its
    // level.
    e.RunFrames(2);
    for (engine::GameObject* root : e.RootObjects())
      if (auto* f = root->GetComponent<FixtureScene>()) {
        // A scene object without a controller has built no level, so it ends in the failure below.
        if (!f->controller) break;
        return *f;
      }
    ADD_FAILURE() << name << " builds no level";
    // A reference cannot report "none", so the throw ends the test here; the failure added above
    // gives the scene's name.
    throw std::runtime_error("no level");
  }

  // Renders the frame as it stands; kept as a PNG under $TN_SHOT_DIR when set.
  std::shared_ptr<Texture2D> Shot(const std::string& name) {
    // No engine step happens here, so animations and input stand still between two calls.
    renderer->RenderFrame(W, H);
    std::shared_ptr<Texture2D> shot = renderer->ReadPixels(W, H);
    if (const char* dir = std::getenv("TN_SHOT_DIR"); dir && shot) {
      const std::vector<uint8_t> png = shot->EncodeToPNG();
      std::ofstream(std::string(dir) + "/" + name + ".png", std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    return shot;
  }

  void Tap(Vector2 p) {
    // The tap is injected first, and the step after it lets the scene react.
    engine::Input::Tap(p);
    e.Step();
  }
  bool WaitFor(LevelController& c, LevelState state) {
    // The predicate holds a Ref and tests it before use, so a controller destroyed during the wait
    // counts as not there yet instead of being dereferenced.
    engine::Ref<LevelController> ref(&c);
    if (!e.RunUntil([ref, state] { return ref && ref->state == state; }, 900)) return false;
    e.RunSeconds(1.0);  // the row comes back, raised baskets finish rising
    return true;
  }
  // Where a world point that the row's camera sees shows on the screen, through the row image.
  static Vector2 ThroughRowImage(const FixtureScene& f, Vector3 world) {
    // The row's camera draws into a texture, which the image then stretches over its own
    // rectangle. The texture pixel is therefore turned into a fraction first: pixel 50 of a 200
    // wide texture is 0.25, and in an image 100 wide starting at x = 20 it shows at 45. Tapping
    // that point reaches the basket as a player would.
    const engine::Camera& cam = *f.controller->basketController->basketCamera;
    const Vector3 pixel = cam.WorldToScreenPoint(world);
    const Rect image = RowImageRect(f);
    return {image.x + pixel.x / static_cast<float>(cam.targetTexture->width()) * image.width,
            image.y + pixel.y / static_cast<float>(cam.targetTexture->height()) * image.height};
  }
  static Rect RowImageRect(const FixtureScene& f) {
    // Corners 0 and 2 are the lower left and upper right, which are enough for an image that is
    // not rotated.
    Vector3 corners[4];
    f.rowImage->rectTransform()->GetWorldCorners(corners);
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  }
  static Color32 Background(const engine::Camera& camera) { return ToColor32(camera.backgroundColor); }

  // Counts the pixels in `r` (clipped to the frame) that `pred` accepts, and all of them.
  template <class Pred>
  static std::pair<int, int> Count(const Texture2D& t, Rect r, Pred pred) {
    // Only pixels within the frame are counted. A rectangle that lies wholly outside gives {0, 0},
    // and the callers' test "drawn > all / 2" then fails instead of passing on nothing.
    int hits = 0, all = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(t.height(), int(r.y + r.height)); ++y)
      for (int x = std::max(0, int(r.x)); x < std::min(t.width(), int(r.x + r.width)); ++x, ++all)
        if (pred(t.GetPixel32(x, y))) ++hits;
    return {hits, all};
  }

  // Plays the opening move and opens the first wardrobe.
  WardrobeBase& OpenFirstWardrobe(FixtureScene& f) {
    LevelController& c = *f.controller;
    // The first tap starts the opening move and goes to (135, 324) on the 270 x 540 screen. The
    // wardrobe can be tapped once the level is Idle.
    Tap({W / 2.0f, H * 0.6f});
    EXPECT_TRUE(WaitFor(c, LevelState::Idle)) << "no opening move";
    WardrobeBase& w = *c.wardrobes.front();
    // The tap point is the projected centre of the event collider, so it follows the wardrobe
    // wherever the scene puts it.
    const Vector3 tap = engine::Camera::main()->WorldToScreenPoint(
        w.eventCollider->GetComponent<engine::Collider>()->bounds().center);
    Tap({tap.x, tap.y});
    EXPECT_TRUE(WaitFor(c, LevelState::Place)) << "the wardrobe did not open";
    return w;
  }

  engine::Engine e;  // first, so that it goes last: GL objects die while the context lives
  std::unique_ptr<engine::render::HeadlessContext> context;
  std::unique_ptr<engine::render::Renderer> renderer;
};

TEST_F(RenderFixture, TheWardrobesShowWhereTheMainCameraSeesThem) {
  for (const char* scene : {"Fixture1", "Fixture2", "Fixture3"}) {
    SCOPED_TRACE(scene);
    FixtureScene& f = Load(scene);
    const engine::Camera& cam = *engine::Camera::main();
    const Color32 sky = Background(cam);
    const std::shared_ptr<Texture2D> shot = Shot(std::string(scene) + "-start");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), W);
    ASSERT_EQ(shot->height(), H);

    std::vector<Rect> rects;
    for (const auto& w : f.controller->wardrobes) {
      SCOPED_TRACE(w->gameObject().name());
      const Rect r = ScreenRectOf(cam, w->eventCollider->GetComponent<engine::Collider>()->bounds());
      rects.push_back(r);
      const Vector2 c = CentreOf(r);
      EXPECT_FALSE(Near(shot->GetPixel32(int(c.x), int(c.y)), sky)) << "background at the centre";
      // A wardrobe need not fill its projected box, so more than half of the pixels is enough.
      auto [drawn, all] = Count(*shot, r, [&](Color32 p) { return !Near(p, sky); });
      EXPECT_GT(drawn, all / 2) << "the wardrobe's rectangle is mostly background";
    }
    // The main camera's viewport away from every wardrobe shows the clear colour.
    const Rect view = cam.pixelRect();
    // The rectangles come from colliders and not from what is drawn, so a margin of 20 pixels
    // keeps the samples clear of the wardrobes' edges. Points outside the camera's viewport are
    // refused too, because other things are drawn there.
    auto clear = [&](Vector2 p) {
      for (const Rect& r : rects)
        if (Grown(r, 20).Contains(p)) return false;
      return view.Contains(p);
    };
    int checked = 0;
    // Samples a 16 pixel grid that starts 4 pixels in from the view's edges.
    for (float y = view.y + 4; y < view.y + view.height; y += 16)
      for (float x = 4; x < W; x += 16)
        if (clear({x, y})) {
          ++checked;
          EXPECT_TRUE(Near(shot->GetPixel32(int(x), int(y)), sky)) << x << "," << y;
        }
    // Without this the loop would pass when no sample point was free.
    EXPECT_GT(checked, 0) << "the wardrobes fill the whole view";
  }
}

TEST_F(RenderFixture, AfterTheOpeningMoveTheRowImageShowsTheBaskets) {
  FixtureScene& f = Load("Fixture1");
  LevelController& c = *f.controller;
  Tap({W / 2.0f, H * 0.6f});
  ASSERT_TRUE(WaitFor(c, LevelState::Idle)) << "no opening move";
  e.RunSeconds(2.0);
  const std::shared_ptr<Texture2D> shot = Shot("Fixture1-opened");
  ASSERT_TRUE(shot);

  const Rect image = RowImageRect(f);
  ASSERT_GT(image.width, 0);
  std::set<uint32_t> colours;
  for (int y = int(image.y); y < int(image.y + image.height); ++y)
    for (int x = int(image.x); x < int(image.x + image.width); ++x) {
      const Color32 p = shot->GetPixel32(x, y);
      // Packs red, green and blue into one number, so (255, 128, 0) becomes 0xFF8000. Alpha is
      // left out, so it cannot make equal colours look different.
      colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
    }
  EXPECT_GT(colours.size(), 8u) << "the row image is flat";
  // Each basket with items shows at its place in the image: not the row camera's clear colour.
  const Color32 rowClear = Background(*c.basketController->basketCamera);
  int seen = 0;
  for (const auto& basket : c.basketController->baskets) {
    // An empty basket has no items to show, so it is neither checked nor counted.
    if (!basket || !basket->collider || basket->LastCount == 0) continue;
    SCOPED_TRACE(basket->gameObject().name());
    const Vector2 p = ThroughRowImage(f, basket->collider->bounds().center);
    ASSERT_TRUE(image.Contains(p)) << p.x << "," << p.y;
    // A rectangle of no size grown by 6 is a 12 x 12 square around the basket's centre, and more
    // than half of its pixels must differ from the clear colour.
    auto [drawn, all] =
        Count(*shot, Grown({p.x, p.y, 0, 0}, 6), [&](Color32 q) { return !Near(q, rowClear); });
    EXPECT_GT(drawn, all / 2) << "nothing drawn where the basket is";
    ++seen;
  }
  // Makes sure the loop checked something: it would also pass if each basket had been skipped.
  EXPECT_GE(seen, 2);
}

TEST_F(RenderFixture, PlacingAnItemChangesThePictureOnlyAroundIt) {
  FixtureScene& f = Load("Fixture1");
  LevelController& c = *f.controller;
  WardrobeBase& w = OpenFirstWardrobe(f);
  // The helper's own checks do not stop the test, so the state is confirmed again before going on.
  ASSERT_EQ(c.state, LevelState::Place);
  ItemBasket* basket = nullptr;
  // A usable basket has a collider to tap, at least one item left and a type that this wardrobe
  // accepts. The loop does not stop at a match, so the last one is taken.
  for (const auto& b : c.basketController->baskets)
    if (b && b->collider && b->LastCount > 0 &&
        std::count(w.containsItem.begin(), w.containsItem.end(), b->type))
      basket = b.get();
  ASSERT_TRUE(basket) << "no basket fits the first wardrobe";
  Tap(ThroughRowImage(f, basket->collider->bounds().center));
  e.RunSeconds(1.0);
  // The drag below places from the current basket, so the tap must have selected it first.
  ASSERT_EQ(c.curBasket.get(), basket);

  const engine::Camera& cam = *engine::Camera::main();
  // Taken after the basket is selected and has had a second to move, so that neither shows up as a
  // difference later.
  const std::shared_ptr<Texture2D> before = Shot("Fixture1-before");

  // Press on the open wardrobe, then drag over it until one item lands.
  ASSERT_TRUE(w.colliderObj);
  std::vector<engine::Collider*> colliders = w.colliderObj->GetComponentsInChildren<engine::Collider>();
  ASSERT_FALSE(colliders.empty()) << "the open wardrobe takes no input";
  const Rect area = ScreenRectOf(cam, colliders.front()->bounds());
  const size_t placed = w.items.size();
  // The press gets a step of its own, so the scene sees the pointer go down before it moves.
  engine::Input::InjectPointerDown(CentreOf(area));
  e.Step();
  Vector2 at = CentreOf(area);
  // Sweeps the area in 6 pixel steps, one engine step for each move. Both loops test the item
  // count, so the sweep ends at the first item placed, and the pointer is released where it then
  // stands.
  for (float y = area.y + 4; y < area.y + area.height && w.items.size() == placed; y += 6)
    for (float x = area.x + 4; x < area.x + area.width && w.items.size() == placed; x += 6) {
      at = {x, y};
      engine::Input::InjectPointerMove(at);
      e.Step();
    }
  engine::Input::InjectPointerUp(at);
  e.Step();
  // Exactly one more: this also catches a release that places a second item.
  ASSERT_EQ(w.items.size(), placed + 1) << "the drag placed no item";
  e.RunSeconds(3.0);  // the item lands and settles, the ghost goes
  const std::shared_ptr<Texture2D> after = Shot("Fixture1-after");
  ASSERT_TRUE(before && after);

  // Within the main camera's view (the row below changes too: the basket lost an item).
  const Rect item = Grown(ScreenRectOf(cam, RenderedBounds(w.items.back()->gameObject())), 3);
  const Rect view = cam.pixelRect();
  int inside = 0, outside = 0;
  for (int y = int(view.y); y < int(view.y + view.height); ++y)
    for (int x = 0; x < W; ++x) {
      // The tolerance is 2 here instead of the usual 6, because both pictures show the same scene
      // and even a faint change should count.
      if (Near(before->GetPixel32(x, y), after->GetPixel32(x, y), 2)) continue;
      // Tests the pixel's centre, not its corner. Changes outside are all counted, but only the
      // first five are printed.
      if (item.Contains({x + 0.5f, y + 0.5f}))
        ++inside;
      else if (++outside <= 5)
        ADD_FAILURE() << "changed at " << x << "," << y << " outside the item's rect " << item.x << ","
                      << item.y << " " << item.width << "x" << item.height;
    }
  EXPECT_GT(inside, 20) << "the new item does not show";
  EXPECT_EQ(outside, 0);
}

// Fixture2's cupboard has a front panel that fades to alpha 0.2 when opened.
class RenderFixturePanel : public RenderFixture {
 protected:
  // Opens the cupboard and lets the fade end; its panel, or nullptr.
  engine::MeshRenderer* OpenCupboard() {
    FixtureScene& f = Load("Fixture2");
    LevelController& c = *f.controller;
    Tap({W / 2.0f, H * 0.6f});
    EXPECT_TRUE(WaitFor(c, LevelState::Idle)) << "no opening move";
    WardrobeBase* w = nullptr;
    // The panel is what marks the cupboard. When no wardrobe has one the result is nullptr, which
    // the callers assert on.
    for (const auto& candidate : c.wardrobes)
      if (candidate && candidate->clapboard) w = candidate.get();
    if (!w) return nullptr;
    const Vector3 tap = engine::Camera::main()->WorldToScreenPoint(
        w->eventCollider->GetComponent<engine::Collider>()->bounds().center);
    Tap({tap.x, tap.y});
    EXPECT_TRUE(WaitFor(c, LevelState::Place)) << "the wardrobe did not open";
    e.RunSeconds(1.0);  // the fade ends
    return w->clapboard.get();
  }
};

// Opening swaps the panel to "Materials/design_wardrobe02_Transparent"; without
// that asset it would keep its opaque material and fade an alpha nobody sees.
TEST_F(RenderFixturePanel, TheOpenedPanelWearsATransparentMaterial) {
  engine::MeshRenderer* panel = OpenCupboard();
  ASSERT_TRUE(panel) << "no wardrobe with a front panel";
  ASSERT_TRUE(panel->sharedMaterial());
  EXPECT_NE(panel->sharedMaterial()->shader().find("Transparent"), std::string::npos)
      << panel->sharedMaterial()->shader();
}

TEST_F(RenderFixturePanel, TheFadedPanelBlendsWithWhatIsBehindIt) {
  engine::MeshRenderer* panel = OpenCupboard();
  ASSERT_TRUE(panel) << "no wardrobe with a front panel";
  std::shared_ptr<engine::Material> material = panel->sharedMaterial();
  ASSERT_TRUE(material);
  // The blend below is computed with 0.2, so the fade must really have ended there.
  ASSERT_NEAR(material->color().a, 0.2f, 1e-3f);
  ASSERT_NE(material->shader().find("Transparent"), std::string::npos) << material->shader();
  const Vector3 centre = engine::Camera::main()->WorldToScreenPoint(panel->bounds().center);
  const int x = int(centre.x), y = int(centre.y);

  // Three shots of one pixel follow: the faded panel, the same panel at full alpha, and the scene
  // without it. The last two supply the colours that the first should be a mix of, with the
  // lighting already in them.
  const Color32 faded = Shot("Fixture2-panel")->GetPixel32(x, y);
  engine::Color opaqueColour = material->color();
  opaqueColour.a = 1;
  material->SetColor(opaqueColour);
  const Color32 opaque = Shot("Fixture2-panel-opaque")->GetPixel32(x, y);
  panel->SetEnabled(false);
  const Color32 behind = Shot("Fixture2-panel-hidden")->GetPixel32(x, y);

  // If front and back looked alike, any mix of them would match and the test would prove nothing.
  ASSERT_FALSE(Near(opaque, behind, 20)) << "the panel looks like what is behind it";
  // Ordinary alpha blending with rounding: a front of 200 over a back of 100 gives 40 + 80 = 120.
  auto mix = [](uint8_t front, uint8_t back) { return int(0.2f * front + 0.8f * back + 0.5f); };
  EXPECT_NEAR(faded.r, mix(opaque.r, behind.r), 4);
  EXPECT_NEAR(faded.g, mix(opaque.g, behind.g), 4);
  EXPECT_NEAR(faded.b, mix(opaque.b, behind.b), 4);
}

// The game binary's headless screenshot of the other fixture scenes (Fixture1
// is covered with the front end's options).
TEST(RenderFixtureBinary, AHeadlessScreenshotOfEachFixtureSceneShowsItsWardrobes) {
  // The process id keeps test runs at the same time out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tn-fixture-shots-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (const char* scene : {"Fixture2", "Fixture3"}) {
    SCOPED_TRACE(scene);
    const std::filesystem::path png = dir / (std::string(scene) + ".png");
    // A picture left from before must not pass for one this run wrote.
    std::filesystem::remove(png);
    // The display variables are removed so the binary has to manage without a window system, and
    // it gets a data directory of its own under the temporary one.
    const std::string cmd =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" TN_BINARY_DIR "/tidynest' --data-dir '" +
        (dir / "data").string() + "' --headless --scene " + scene +
        " --size 180x360 --max-seconds 0.5 --screenshot '" + png.string() + "' >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    // system() returns a wait status, so the exit code may be read only after WIFEXITED. The code
    // expected from this run is 3, not 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "status " << status;
    const std::shared_ptr<Texture2D> shot = Texture2D::FromFile(png.string());
    ASSERT_TRUE(shot) << "no PNG written";
    EXPECT_EQ(shot->width(), 180);
    EXPECT_EQ(shot->height(), 360);
    // The main camera's part (the upper three quarters) is its clear colour except for the wardrobes.
    const Color32 clear = shot->GetPixel32(2, 358);
    int drawn = 0;
    // Starts at y = 90 because the lowest quarter of the 360 rows lies outside the main camera's
    // part.
    for (int y = 90; y < 360; ++y)
      for (int x = 0; x < 180; ++x) drawn += !Near(shot->GetPixel32(x, y), clear);
    // The limit is a fiftieth of the 180 x 270 region, 972 pixels.
    EXPECT_GT(drawn, 180 * 270 / 50) << "no wardrobes in the picture";
  }
  // With an error code, a failed clean-up does not throw and so does not fail the test.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
