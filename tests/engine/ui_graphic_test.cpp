/*
 * Tests how images, canvas groups, masks and raycasters decide what is drawn and what a pointer
 * hits. The fixture supplies an engine and a root canvas with its raycaster; tests add rectangles
 * under it, change their settings and ask for the names hit at a screen point, topmost first.
 * Positions are given as offsets from the screen centre, where new rectangles are placed by
 * default, so a rectangle 100 wide is hit up to 50 units to either side. Most checks run without
 * stepping the engine, so changed settings have to count at once.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/camera.h"
#include "engine/serialize.h"
#include "tests/engine/ui_test_support.h"

using namespace engine;
using namespace uitest;

namespace {

// A canvas at the reference resolution (world units = canvas units).
class UiGraphicFixture : public ::testing::Test {
 protected:
  Engine e;
  Canvas& canvas = MakeCanvas();
  // Dereferenced unchecked, so MakeCanvas has to supply the raycaster along with the canvas.
  GraphicRaycaster& raycaster = *canvas.gameObject().GetComponent<GraphicRaycaster>();
  Transform* root = &canvas.transform();
};

using UiRaycaster = UiGraphicFixture;
using UiCanvasGroup = UiGraphicFixture;
using UiMask = UiGraphicFixture;
using UiImage = UiGraphicFixture;

const Vector2 kCentre{540, 1080};

}  // namespace

TEST_F(UiImage, FillAmountIsClampedWhenSetAndWhenRead) {
  Image& img = MakeImage("bar", root, {100, 20});
  for (auto [in, out] : {std::pair{-0.5f, 0.0f}, {0.3f, 0.3f}, {1.5f, 1.0f}}) {
    img.SetFillAmount(in);
    EXPECT_FLOAT_EQ(img.fillAmount(), out);
  }
  // Loaded data skips SetFillAmount, so 3.0 has to be clamped on this path as well. The numbers
  // for type and method are read as enum values.
  Json node = {{"fillAmount", 3.0}, {"type", 3}, {"fillMethod", 0}};
  Archive ar(node, true, nullptr, "test");
  img.Serialize(ar);
  EXPECT_FLOAT_EQ(img.fillAmount(), 1);
  EXPECT_EQ(img.type, Image::Type::Filled);
  EXPECT_EQ(img.fillMethod, Image::FillMethod::Horizontal);
}

TEST_F(UiImage, FilledPartFollowsMethodOriginAndDirection) {
  using F = Image::FillMethod;
  struct Case {
    F method;
    int origin;
    bool clockwise;
    float amount;
    Vector2 point;
    bool filled;
  };
  // Points run from 0,0 at the bottom left to 1,1 at the top right, and what an origin number
  // means depends on the method. Take Radial360 from the bottom with amount 0.6, which covers 216
  // degrees clockwise: the point 0.8,0.6 lies about 252 degrees round, so it is not filled.
  // Radial90 at 0.5 covers 45 degrees from the top edge: 0.2,0.8 lies 14 degrees in and is filled,
  // 0.8,0.2 lies 76 degrees in and is not.
  const Case cases[] = {
      {F::Horizontal, 0, true, 0.3f, {0.2f, 0.5f}, true},
      {F::Horizontal, 0, true, 0.3f, {0.4f, 0.5f}, false},
      {F::Horizontal, 1, true, 0.3f, {0.8f, 0.5f}, true},
      {F::Vertical, 0, true, 0.5f, {0.5f, 0.7f}, false},
      {F::Vertical, 1, true, 0.5f, {0.5f, 0.7f}, true},
      // Full circle from the bottom: clockwise reaches the left side first.
      {F::Radial360, 0, true, 0.25f, {0.25f, 0.3f}, true},
      {F::Radial360, 0, true, 0.25f, {0.75f, 0.3f}, false},
      {F::Radial360, 0, false, 0.25f, {0.75f, 0.3f}, true},
      {F::Radial360, 0, true, 0.6f, {0.8f, 0.6f}, false},   // the right half comes last
      {F::Radial360, 2, true, 0.25f, {0.75f, 0.7f}, true},  // from the top, clockwise goes right
      // Half circle standing on the bottom edge: clockwise sweeps left to right.
      {F::Radial180, 0, true, 0.5f, {0.2f, 0.3f}, true},
      {F::Radial180, 0, true, 0.5f, {0.8f, 0.3f}, false},
      {F::Radial180, 0, false, 0.5f, {0.8f, 0.3f}, true},
      // Quarter circle around the bottom-left corner: clockwise starts at the top edge.
      {F::Radial90, 0, true, 0.5f, {0.2f, 0.8f}, true},
      {F::Radial90, 0, true, 0.5f, {0.8f, 0.2f}, false},
      // Around the top-right corner the same sweep turned half round.
      {F::Radial90, 2, true, 0.5f, {0.8f, 0.2f}, true},
      {F::Radial90, 2, true, 0.5f, {0.2f, 0.8f}, false},
      {F::Radial90, 2, false, 0.5f, {0.2f, 0.8f}, true},
  };
  Image& img = MakeImage("dial", root, {100, 100});
  img.type = Image::Type::Filled;
  for (const Case& c : cases) {
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.fillClockwise = c.clockwise;
    img.SetFillAmount(c.amount);
    EXPECT_EQ(img.IsFilledAt(c.point), c.filled)
        << "method " << static_cast<int>(c.method) << " origin " << c.origin << " cw " << c.clockwise
        << " at " << c.point.x << "," << c.point.y;
  }
  img.SetFillAmount(0);
  EXPECT_FALSE(img.IsFilledAt({0.5f, 0.5f}));
  // The amount is still 0 here, but a simple image ignores it and counts as filled.
  img.type = Image::Type::Simple;
  EXPECT_TRUE(img.IsFilledAt({0.5f, 0.5f}));
}

TEST_F(UiImage, NativeSizeIsTheSpritePixelSizeAtTheReferenceDensity) {
  auto tex = std::make_shared<Texture2D>(128, 64);
  Image& img = MakeImage("icon", root, {10, 10});
  // Starts with stretched anchors. SetNativeSize has to pull the upper anchor down to the lower
  // one, or the size would still depend on the parent.
  RectOf(img.gameObject()).SetPlacement({0.2f, 0.2f}, {0.8f, 0.8f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  img.SetSprite(Sprite::Create(tex, Rect(0, 0, 64, 32)));
  img.SetNativeSize();
  EXPECT_EQ(RectOf(img.gameObject()).rect().size(), Vector2(64, 32));
  EXPECT_EQ(RectOf(img.gameObject()).anchorMax(), Vector2(0.2f, 0.2f));
  EXPECT_FLOAT_EQ(img.preferredWidth(), 64);
  // At 200 pixels per unit the same 64 by 32 pixels take up half the size, 32 by 16.
  img.SetSprite(Sprite::Create(tex, Rect(0, 0, 64, 32), {0.5f, 0.5f}, 200));
  img.SetNativeSize();
  EXPECT_EQ(RectOf(img.gameObject()).rect().size(), Vector2(32, 16));
}

TEST_F(UiImage, AlphaThresholdHitsOnlyOpaqueSpritePixels) {
  // Left half transparent, right half opaque.
  auto tex = std::make_shared<Texture2D>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, {1, 1, 1, x < 2 ? 0.0f : 1.0f});
  tex->Apply();
  Image& img = MakeImage("shape", root, {400, 400});
  img.SetSprite(Sprite::Create(tex, Rect(0, 0, 4, 4)));
  // The image is 400 wide over 4 texels, so 150 left of centre falls in transparent column 0 and
  // 150 right in opaque column 3. Until a threshold is set, the transparent part is hit too.
  EXPECT_EQ(HitNames(raycaster, kCentre - Vector2(150, 0)).size(), 1u);
  img.alphaHitTestMinimumThreshold = 0.5f;
  EXPECT_TRUE(HitNames(raycaster, kCentre - Vector2(150, 0)).empty());
  EXPECT_EQ(HitNames(raycaster, kCentre + Vector2(150, 0)).size(), 1u);
}

TEST_F(UiCanvasGroup, AlphaMultipliesDownAndStopsAtIgnoringGroups) {
  GameObject& outer = MakeRect("outer", root);
  GameObject& inner = MakeRect("inner", &outer.transform());
  Image& img = MakeImage("img", &inner.transform(), {50, 50});
  img.SetColor({1, 1, 1, 0.8f});
  auto* g1 = outer.AddComponent<CanvasGroup>();
  auto* g2 = inner.AddComponent<CanvasGroup>();
  g1->SetAlpha(0.5f);
  g2->SetAlpha(0.5f);
  // Both groups apply: 0.8 * 0.5 * 0.5 = 0.2. Once the inner group ignores its parents, only its
  // own 0.5 is left, giving 0.4.
  EXPECT_NEAR(img.drawColor().a, 0.8f * 0.25f, 1e-6f);
  g2->ignoreParentGroups = true;
  EXPECT_NEAR(img.drawColor().a, 0.8f * 0.5f, 1e-6f);
  // A disabled group drops out along with its ignore flag, so the 0.5 now comes from the outer
  // group. If the flag still worked, the alpha would be 0.8.
  g2->SetEnabled(false);
  EXPECT_NEAR(img.drawColor().a, 0.8f * 0.5f, 1e-6f);
  g1->SetAlpha(7);
  EXPECT_FLOAT_EQ(g1->alpha(), 1);
}

TEST_F(UiCanvasGroup, NonBlockingGroupsHideGraphicsFromRaycasts) {
  GameObject& panel = MakeRect("panel", root, {400, 400});
  // Made the first sibling so that it lies behind the panel, although it was created later.
  MakeImage("back", root, {800, 800}).transform().SetAsFirstSibling();
  MakeImage("front", &panel.transform(), {100, 100});
  auto* group = panel.AddComponent<CanvasGroup>();
  EXPECT_EQ(HitNames(raycaster, kCentre), (std::vector<std::string>{"front", "back"}));
  group->blocksRaycasts = false;
  EXPECT_EQ(HitNames(raycaster, kCentre), (std::vector<std::string>{"back"}));
  // A group that ignores its parents decides for itself.
  auto* own = MakeRect("island", &panel.transform(), {100, 100}).AddComponent<CanvasGroup>();
  own->ignoreParentGroups = true;
  own->gameObject().AddComponent<Image>();
  EXPECT_EQ(HitNames(raycaster, kCentre), (std::vector<std::string>{"island", "back"}));
  // Alpha does not matter to hits.
  group->blocksRaycasts = true;
  group->SetAlpha(0);
  // Three hits again: the island, front, which blocks once more, and back.
  EXPECT_EQ(HitNames(raycaster, kCentre).size(), 3u);
}

TEST_F(UiRaycaster, ReportsTopmostFirstAndSkipsNonTargets) {
  Image& a = MakeImage("a", root, {300, 300});
  Image& child = MakeImage("a.child", &a.transform(), {200, 200});
  Image& b = MakeImage("b", root, {100, 100});
  std::vector<RaycastResult> results;
  raycaster.Raycast(PointerAt(kCentre), results);
  // A child lies above its parent, and a later sibling above the whole earlier subtree, hence b,
  // a.child, a.
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].gameObject->name(), "b");
  EXPECT_EQ(results[1].gameObject->name(), "a.child");
  EXPECT_EQ(results[2].gameObject->name(), "a");
  EXPECT_GT(results[0].depth, results[1].depth);
  EXPECT_GT(results[1].depth, results[2].depth);
  EXPECT_TRUE(results[0].module == &raycaster);
  EXPECT_EQ(results[0].screenPosition, kCentre);
  EXPECT_EQ(b.depth(), results[0].depth);

  // Only within each rectangle.
  EXPECT_EQ(HitNames(raycaster, kCentre + Vector2(120, 0)), (std::vector<std::string>{"a"}));
  // The half widths are 150, 100 and 50, so an offset of 120 reaches only a, and 200 reaches
  // nothing.
  EXPECT_TRUE(HitNames(raycaster, kCentre + Vector2(200, 0)).empty());

  b.raycastTarget = false;
  child.gameObject().SetActive(false);
  EXPECT_EQ(HitNames(raycaster, kCentre), (std::vector<std::string>{"a"}));
  a.SetEnabled(false);
  EXPECT_TRUE(HitNames(raycaster, kCentre).empty());
}

TEST_F(UiRaycaster, RaycastPaddingShrinksOrGrowsTheHitArea) {
  Image& img = MakeImage("img", root, {100, 100});
  struct Case {
    Vector4 padding;
    Vector2 offset;
    bool hit;
  };
  // The padding order is left, bottom, right, top; positive values shrink the area and negative
  // ones grow it. With 10 on the right the edge moves from 50 to 40, so 45 misses. With -30 at the
  // top it moves to 80, so 70 hits and 85 misses.
  const Case cases[] = {
      {{}, {45, 0}, true},
      {{0, 0, 10, 0}, {45, 0}, false},  // right side pulled in
      {{10, 0, 0, 0}, {45, 0}, true},   // the left side does not matter there
      {{0, 0, 0, -30}, {0, 70}, true},  // top pushed out
      {{0, 0, 0, -30}, {0, 85}, false},
  };
  for (const Case& c : cases) {
    img.raycastPadding = c.padding;
    EXPECT_EQ(!HitNames(raycaster, kCentre + c.offset).empty(), c.hit) << c.offset.x << "," << c.offset.y;
  }
}

TEST_F(UiRaycaster, NestedCanvasesWithTheirOwnRaycasterReportSeparately) {
  MakeImage("base", root, {400, 400});
  GameObject& popup = MakeRect("popup", root, {200, 200});
  Canvas* inner = popup.AddComponent<Canvas>();
  inner->overrideSorting = true;
  inner->sortingOrder = 5;
  auto* innerCaster = popup.AddComponent<GraphicRaycaster>();
  MakeImage("button", &popup.transform(), {50, 50});
  // The button also covers this point, but it belongs to the inner canvas, and the root raycaster
  // leaves it to that canvas's own one.
  EXPECT_EQ(HitNames(raycaster, kCentre), (std::vector<std::string>{"base"}));
  std::vector<RaycastResult> results;
  innerCaster->Raycast(PointerAt(kCentre), results);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].sortingOrder, 5);
  EXPECT_GT(results[0].depth, 0);  // counted in the root canvas's draw order
  EXPECT_EQ(innerCaster->sortOrderPriority(), 5);
}

TEST_F(UiRaycaster, OverlayCanvasesOutrankCameraCanvases) {
  canvas.sortingOrder = 3;
  EXPECT_TRUE(raycaster.isUiRaycaster());
  EXPECT_EQ(raycaster.eventCamera(), nullptr);
  EXPECT_EQ(raycaster.sortOrderPriority(), 3);
  // An overlay canvas has no event camera and takes the highest possible priority, so a camera
  // canvas ranks below it whatever the sorting orders are.
  EXPECT_EQ(raycaster.renderOrderPriority(), INT_MAX);

  GameObject& camObject = GameObject::Create("camera");
  Camera* cam = camObject.AddComponent<Camera>();
  Canvas& world = MakeCanvas("CameraCanvas");
  world.renderMode = RenderMode::ScreenSpaceCamera;
  world.worldCamera = cam;
  auto* worldCaster = world.gameObject().GetComponent<GraphicRaycaster>();
  EXPECT_EQ(worldCaster->eventCamera(), cam);
  EXPECT_LT(worldCaster->renderOrderPriority(), raycaster.renderOrderPriority());
}

TEST_F(UiRaycaster, CameraCanvasesFaceTheirCameraAndAreHitThroughIt) {
  GameObject& camObject = GameObject::Create("camera");
  camObject.transform().SetPosition({0, 0, -10});
  Camera* cam = camObject.AddComponent<Camera>();
  Canvas& c = MakeCanvas("CameraCanvas");
  c.renderMode = RenderMode::ScreenSpaceCamera;
  c.worldCamera = cam;
  c.planeDistance = 10;
  // The render mode, camera and distance were changed directly, so the geometry is refreshed
  // before the corners are read.
  c.RefreshGeometry(true);
  // The canvas fills the view at the plane distance.
  RectTransform& rt = *c.rectTransform();
  Vector3 corners[4];
  rt.GetWorldCorners(corners);
  // Half the view height at distance 10, with half a field of view of 30 degrees: 10 * tan(30) is
  // about 5.77. The camera stands at z = -10, which puts the canvas plane at z = 0.
  float halfHeight = 10 * std::tan(30 * Mathf::Deg2Rad);
  EXPECT_NEAR(corners[1].y, halfHeight, 1e-3f);
  EXPECT_NEAR(corners[0].z, 0, 1e-3f);
  MakeImage("img", &rt, {100, 100}, {300, 0});
  auto* caster = c.gameObject().GetComponent<GraphicRaycaster>();
  std::vector<RaycastResult> results;
  caster->Raycast(PointerAt(kCentre + Vector2(300, 0)), results);
  ASSERT_EQ(results.size(), 1u);
  // The 2160 canvas units of height span the whole view, so one unit is about 0.00535 and the
  // image at 300 lies near x = 1.60.
  float unit = 2 * halfHeight / 2160;  // world units per canvas unit
  EXPECT_NEAR(results[0].worldPosition.x, 300 * unit, 1e-3f);
  EXPECT_NEAR(results[0].worldPosition.z, 0, 1e-3f);
  EXPECT_GT(results[0].distance, 9.0f);
  EXPECT_TRUE(HitNames(*caster, kCentre).empty());
}

TEST_F(UiMask, RectMasksClipHitsToTheirPaddedRect) {
  GameObject& bar = MakeRect("bar", root, {200, 500});
  auto* mask = bar.AddComponent<RectMask2D>();
  Image& fill = MakeImage("fill", &bar.transform(), {200, 500});
  struct Case {
    float topPadding;
    float y;  // from the bar's centre
    bool hit;
  };
  // The bar fills upwards as the top padding shrinks from 500 to 0.
  const Case cases[] = {
      {0, 240, true}, {250, 240, false}, {250, -10, true}, {250, 10, false}, {500, -240, false}};
  // The bar reaches 250 above and below its centre. A top padding of 250 leaves the lower half, so
  // -10 hits and 10 misses; 500 leaves nothing, and even -240 misses.
  for (const Case& c : cases) {
    mask->padding = {0, 0, 0, c.topPadding};
    EXPECT_EQ(!HitNames(raycaster, kCentre + Vector2(0, c.y)).empty(), c.hit)
        << c.topPadding << " at " << c.y;
  }
  mask->padding = {0, 0, 0, 250};
  ASSERT_TRUE(fill.hasClipRect());
  // The bar's lower left corner is at 540 - 100 = 440 and 1080 - 250 = 830, and half of its height
  // of 500 remains. Partly covered does not count as clipped; only an empty remainder does.
  ExpectRectNear(fill.clipRect(), Rect(440, 830, 200, 250));
  EXPECT_FALSE(fill.IsClipped());
  mask->padding = {0, 0, 0, 500};
  EXPECT_TRUE(fill.IsClipped());
  mask->SetEnabled(false);
  EXPECT_FALSE(fill.hasClipRect());
}

TEST_F(UiMask, GraphicMasksClipTheirChildrenToTheirRect) {
  GameObject& view = MakeRect("view", root, {100, 100});
  view.AddComponent<Image>();
  view.AddComponent<Mask>();
  MakeImage("content", &view.transform(), {300, 300});
  MakeImage("outside", &view.transform(), {50, 50}, {400, 0});
  EXPECT_EQ(HitNames(raycaster, kCentre), (std::vector<std::string>{"content", "view"}));
  // The content reaches 150 from the centre but the view only 50, so an offset of 100 is masked
  // away.
  EXPECT_TRUE(HitNames(raycaster, kCentre + Vector2(100, 0)).empty());
  auto* outside = view.transform().Find("outside")->gameObject().GetComponent<Image>();
  // At offset 400 the image lies wholly outside the view, so it is clipped and cannot be hit even
  // at its own centre.
  EXPECT_TRUE(outside->IsClipped());
  EXPECT_TRUE(HitNames(raycaster, kCentre + Vector2(400, 0)).empty());
}
