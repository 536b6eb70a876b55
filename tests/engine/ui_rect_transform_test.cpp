/*
 * Checks how anchors, pivot, anchored position and size delta become a rectangle on screen, and
 * how canvas scale, parent changes and direct position writes act on it. Most tests place
 * rectangles under a canvas and compare world rectangles, which are in screen pixels with the
 * origin at the bottom left. On the default screen the canvas is 1080 x 2160 with scale 1, so its
 * centre is (540, 1080) and many expected values start from there. Transform changes are read back
 * at once; only the resolution change needs an engine step.
 */
#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/serialize.h"
#include "tests/engine/ui_test_support.h"

using namespace engine;
using namespace uitest;

namespace {

// The vectors follow the argument order of SetPlacement, so a row of the table can be passed
// straight through.
struct Placement {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // world rectangle on a 1080 x 2160 screen
};

// The size is the anchor span times the parent's size, plus the size delta; the pivot then sits at
// its anchor point plus the anchored position. For "top bar" the width is 1080 - 100 = 980 and the
// top edge is at 2160 - 100 = 2060, so the bottom is at 1860. For "pivot off centre" the pivot is
// 100 from the left and 150 from the bottom, which gives 540 - 100 and 1080 - 150.
const Placement kPlacements[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {200, 100}, Rect(540, 1080, 200, 100)},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, Rect(20, 20, 1040, 2120)},
    {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, Rect(10, 2090, 100, 50)},
    {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-30, 40}, {60, 60}, Rect(990, 40, 60, 60)},
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-100, 200}, Rect(50, 1860, 980, 200)},
    {"pivot off centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.25f, 0.75f},
     {0, 0},
     {400, 200},
     Rect(440, 930, 400, 200)},
};

}  // namespace

// The same layout lands on the same fraction of the screen at every screen
// size whose aspect matches the reference (the canvas scales uniformly).
TEST(UiRectTransform, PlacementFollowsAnchorsPivotAndCanvasScale) {
  // Inside this test the name hides the Screen that the resolution test calls.
  struct Screen {
    int width, height;
    float scale;
  };
  for (Screen screen : {Screen{1080, 2160, 1}, Screen{540, 1080, 0.5f}, Screen{1620, 3240, 1.5f}}) {
    EngineConfig cfg;
    cfg.screenWidth = screen.width;
    cfg.screenHeight = screen.height;
    // The screen size goes in through the config, so each size gets a new engine, which ends with
    // the loop pass.
    Engine e(cfg);
    Canvas& canvas = MakeCanvas();
    EXPECT_NEAR(canvas.scaleFactor(), screen.scale, 1e-5f);
    for (const Placement& p : kPlacements) {
      SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(screen.width));
      GameObject& go = MakeRect(p.name, &canvas.transform());
      RectOf(go).SetPlacement(p.anchorMin, p.anchorMax, p.pivot, p.anchoredPosition, p.sizeDelta);
      Rect ex = p.expected;
      // At 540 x 1080 the top-left rectangle (10, 2090, 100, 50) becomes (5, 1045, 50, 25):
      // position and size both scale.
      ExpectRectNear(WorldRect(RectOf(go)), Rect(ex.x * screen.scale, ex.y * screen.scale,
                                                 ex.width * screen.scale, ex.height * screen.scale));
    }
  }
}

TEST(UiCanvasScaler, ScaleFactorBlendsWidthAndHeightRatiosLogarithmically) {
  struct Case {
    Vector2 screen;
    CanvasScaler::ScreenMatchMode mode;
    float match;
    float expected;
  };
  using M = CanvasScaler::ScreenMatchMode;
  // The blend is the width ratio to the power 1 - match times the height ratio to the power match,
  // so 0.5 gives the square root of their product. For 1080 x 1920 that is 0.9428, while a plain
  // average would be 0.9444, far outside the tolerance. At 1440 x 3200 the ratios are 1.333 and
  // 1.481; Expand takes the smaller and Shrink the larger.
  const Case cases[] = {
      {{1080, 2160}, M::MatchWidthOrHeight, 0.3f, 1},
      {{1080, 1920}, M::MatchWidthOrHeight, 0, 1},
      {{1080, 1920}, M::MatchWidthOrHeight, 1, 1920.f / 2160},
      {{1080, 1920}, M::MatchWidthOrHeight, 0.5f, std::sqrt(1920.f / 2160)},
      {{1440, 3200}, M::MatchWidthOrHeight, 0.5f, std::sqrt((1440.f / 1080) * (3200.f / 2160))},
      {{1440, 3200}, M::Expand, 0, 1440.f / 1080},
      {{1440, 3200}, M::Shrink, 0, 3200.f / 2160},
  };
  Engine e;
  GameObject& go = GameObject::CreateWith<RectTransform>("Canvas");
  // The reference size is left at its default, which the expected ratios take to be 1080 x 2160.
  // The screen size is an argument, so no real resolution change is needed.
  auto* scaler = go.AddComponent<CanvasScaler>();
  for (const Case& c : cases) {
    scaler->screenMatchMode = c.mode;
    scaler->matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler->ComputeScaleFactor(c.screen), c.expected, 1e-5f) << c.screen.x << "x" << c.screen.y;
  }
  // In this mode the factor is returned as set, whatever the screen size.
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler->scaleFactor = 2;
  EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor({100, 100}), 2);
}

TEST(UiCanvas, CoversTheScreenAndFollowsResolutionChanges) {
  Engine e;
  Canvas& canvas = MakeCanvas("Canvas", 1);  // match the height
  RectTransform& rt = *canvas.rectTransform();
  ExpectRectNear(WorldRect(rt), Rect(0, 0, 1080, 2160));
  GameObject& corner = MakeRect("corner", &rt, {100, 100});
  RectOf(corner).SetPlacement({1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});

  Screen::SetResolution(1080, 1920);
  e.Step();
  // Matching the height gives 0.889. The canvas keeps its 2160 units of height and widens to 1080
  // / 0.889 = 1215 units, which scale back to exactly the 1080 pixels of the screen.
  float s = 1920.f / 2160;
  EXPECT_NEAR(canvas.scaleFactor(), s, 1e-5f);
  EXPECT_NEAR(rt.rect().width, 1080 / s, 1e-2f);
  EXPECT_NEAR(rt.rect().height, 2160, 1e-2f);
  EXPECT_NEAR(rt.lossyScale().x, s, 1e-5f);
  ExpectRectNear(WorldRect(rt), Rect(0, 0, 1080, 1920), 1e-2f);
  // Children anchored to the top-right corner stay there, scaled.
  ExpectRectNear(WorldRect(RectOf(corner)), Rect(1080 - 100 * s, 1920 - 100 * s, 100 * s, 100 * s), 1e-2f);
}

TEST(UiRectTransform, ChildrenFollowParentRectChanges) {
  Engine e;
  Canvas& canvas = MakeCanvas();
  GameObject& panel = MakeRect("panel", &canvas.transform(), {400, 200});
  GameObject& fill = MakeRect("fill", &panel.transform());
  RectOf(fill).SetPlacement({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  GameObject& badge = MakeRect("badge", &fill.transform(), {10, 10});
  RectOf(badge).SetPlacement({1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  // No step runs in this test: rectangles have to be right as soon as a value has been set.
  EXPECT_EQ(RectOf(fill).rect().size(), Vector2(380, 180));

  RectOf(panel).SetSizeDelta({600, 300});
  EXPECT_EQ(RectOf(fill).rect().size(), Vector2(580, 280));
  EXPECT_EQ(RectOf(fill).anchoredPosition(), Vector2(0, 0));
  // The badge is centred on the top-right corner of fill, which lies 290 and 140 from the centre,
  // so it hangs two levels below the panel that was resized.
  ExpectRectNear(WorldRect(RectOf(badge)), Rect(540 + 290 - 5, 1080 + 140 - 5, 10, 10));

  // A pivot change of the parent moves the children's anchor frame with it.
  RectOf(panel).SetPivot({0, 0});
  // The panel's anchored position is unchanged, so its bottom-left corner now sits where its
  // centre was, at (540, 1080). The fill keeps its margin of 10 inside it.
  ExpectRectNear(WorldRect(RectOf(fill)), Rect(540 + 10, 1080 + 10, 580, 280));
}

TEST(UiRectTransform, OffsetsInsetsAndSizesKeepTheOtherEdges) {
  Engine e;
  Canvas& canvas = MakeCanvas();
  GameObject& parent = MakeRect("parent", &canvas.transform(), {400, 200});
  RectTransform& rt = RectOf(MakeRect("child", &parent.transform()));
  rt.SetPlacement({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Each offset is the distance of one corner from its anchor, so setting the second must not
  // disturb the first. The width is 400 - 10 - 30 = 360 and the height 200 - 20 - 40 = 140.
  rt.SetOffsetMin({10, 20});
  rt.SetOffsetMax({-30, -40});
  EXPECT_EQ(rt.offsetMin(), Vector2(10, 20));
  EXPECT_EQ(rt.offsetMax(), Vector2(-30, -40));
  ExpectRectNear(WorldRect(rt), Rect(340 + 10, 980 + 20, 360, 140));

  // The anchors still span the parent's 400 units, so a width of 100 has to come from a size delta
  // of -300 and not from moved anchors.
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_FLOAT_EQ(rt.rect().width, 100);
  EXPECT_FLOAT_EQ(rt.anchorMax().x, 1);

  struct Case {
    RectTransform::Edge edge;
    Rect expected;  // world, parent spans x 340..740, y 980..1180
  };
  // The far edges count inwards: Right gives 740 - 5 - 50 = 685 and Top gives 1180 - 5 - 50 =
  // 1125. The zeros belong to the other axis and are not compared.
  for (Case c : {Case{RectTransform::Edge::Left, Rect(345, 0, 50, 0)},
                 Case{RectTransform::Edge::Right, Rect(685, 0, 50, 0)},
                 Case{RectTransform::Edge::Bottom, Rect(0, 985, 0, 50)},
                 Case{RectTransform::Edge::Top, Rect(0, 1125, 0, 50)}}) {
    RectTransform& r = RectOf(MakeRect("inset", &parent.transform(), {20, 20}));
    r.SetInsetAndSizeFromParentEdge(c.edge, 5, 50);
    Rect w = WorldRect(r);
    bool horizontal = c.edge == RectTransform::Edge::Left || c.edge == RectTransform::Edge::Right;
    if (horizontal) {
      EXPECT_NEAR(w.xMin(), c.expected.xMin(), 1e-3f);
      EXPECT_NEAR(w.width, 50, 1e-3f);
    } else {
      EXPECT_NEAR(w.yMin(), c.expected.yMin(), 1e-3f);
      EXPECT_NEAR(w.height, 50, 1e-3f);
    }
  }
}

TEST(UiRectTransform, PositionWritesAndReparentingKeepAnchoredValuesConsistent) {
  Engine e;
  Canvas& canvas = MakeCanvas();
  GameObject& a = MakeRect("a", &canvas.transform(), {400, 400}, {-200, 0});
  GameObject& b = MakeRect("b", &canvas.transform(), {200, 200}, {300, 0});
  RectTransform& rt = RectOf(MakeRect("child", &a.transform(), {50, 50}));
  // The child is anchored to the bottom-left corner of a, at (140, 880) in the world. That corner
  // is the 140 and 880 subtracted below.
  rt.SetPlacement({0, 0}, {0, 0}, {0.5f, 0.5f}, {30, 40}, {50, 50});

  // Moving through the plain transform moves the anchored position.
  rt.SetLocalPosition(rt.localPosition() + Vector3(5, 6, 0));
  EXPECT_EQ(rt.anchoredPosition(), Vector2(35, 46));
  rt.SetPosition({100, 200, 0});
  ExpectRectNear(WorldRect(rt), Rect(75, 175, 50, 50));

  // Kept local pose: the anchored values stay and the rectangle moves.
  rt.SetParent(&b.transform(), false);
  // The values are (-40, -680), the same as under a. Measured from the corner of b at (740, 980),
  // they put the centre at (700, 300).
  EXPECT_EQ(rt.anchoredPosition(), Vector2(100 - 140, 200 - 880));
  ExpectRectNear(WorldRect(rt),
                 Rect(740 + rt.anchoredPosition().x - 25, 980 + rt.anchoredPosition().y - 25, 50, 50));

  // Kept world pose: the rectangle stays and the anchored position follows.
  Rect before = WorldRect(rt);
  rt.SetParent(&a.transform(), true);
  ExpectRectNear(WorldRect(rt), before);
  // With a centred pivot, the rectangle's centre is the pivot. Back under a, the same spot reads
  // as (700 - 140, 300 - 880) = (560, -580).
  EXPECT_EQ(rt.anchoredPosition(), Vector2(before.center().x - 140, before.center().y - 880));
}

TEST(UiRectTransform, SerialisedFieldsRoundTrip) {
  Engine e;
  Canvas& canvas = MakeCanvas();
  RectTransform& src = RectOf(MakeRect("src", &canvas.transform()));
  // The two numbers in each pair differ, so swapped axes would show up in the comparison.
  src.SetPlacement({0.1f, 0.2f}, {0.9f, 0.3f}, {0, 1}, {12, -34}, {-5, 60});
  src.SetAnchoredPosition3D({12, -34, 7});
  Json node = Json::object();
  // The flag picks the direction: false writes the fields into the node, and true further down
  // reads them back.
  Archive out(node, false, nullptr, "test");
  src.Serialize(out);
  for (const char* key : {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta", "position"})
    EXPECT_TRUE(node.contains(key)) << key;

  RectTransform& dst = RectOf(MakeRect("dst", &canvas.transform()));
  Archive in(node, true, nullptr, "test");
  dst.Serialize(in);
  EXPECT_EQ(dst.anchorMin(), src.anchorMin());
  EXPECT_EQ(dst.anchorMax(), src.anchorMax());
  EXPECT_EQ(dst.pivot(), src.pivot());
  EXPECT_EQ(dst.anchoredPosition3D(), src.anchoredPosition3D());
  // Equal only because both rectangles hang under the same canvas.
  ExpectRectNear(WorldRect(dst), WorldRect(src));
}

TEST(UiRectTransformUtility, ScreenPointsMapIntoRotatedScaledRects) {
  EngineConfig cfg;
  cfg.screenWidth = 540;
  cfg.screenHeight = 1080;
  Engine e(cfg);
  Canvas& canvas = MakeCanvas();  // scale 0.5
  RectTransform& rt = RectOf(MakeRect("r", &canvas.transform(), {200, 100}));
  rt.SetLocalEulerAngles({0, 0, 90});  // 100 wide, 200 tall on screen (halved)
  Vector2 local;
  // The point is (-10, 40) pixels from the centre, or (-20, 80) units at scale 0.5. Turning back
  // by 90 degrees maps (x, y) to (y, -x), which gives (80, 20).
  ASSERT_TRUE(
      RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {270 - 10, 540 + 40}, nullptr, local));
  EXPECT_NEAR(local.x, 80, 1e-3f);
  EXPECT_NEAR(local.y, 20, 1e-3f);

  struct Case {
    Vector2 screen;
    Vector4 padding;
    bool inside;
  };
  // On screen the rectangle reaches 50 pixels up from the centre. Padding is in local units, so 20
  // on the right, which now faces up, takes off 10 pixels and puts 45 outside. A padding of -40
  // adds 20 pixels and brings 55 inside.
  const Case cases[] = {
      {{270, 540 + 45}, {}, true},              // near the rotated top edge
      {{270, 540 + 55}, {}, false},             // beyond it
      {{270, 540 + 45}, {0, 0, 20, 0}, false},  // right padding (now up) shrinks it
      {{270, 540 + 55}, {0, 0, -40, 0}, true},  // negative padding grows it
      {{270 + 30, 540}, {}, false},             // the short side is only 25 px from the centre
  };
  for (const Case& c : cases)
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rt, c.screen, nullptr, c.padding), c.inside)
        << c.screen.x << "," << c.screen.y;
  // With no camera given, world and screen coordinates are the same.
  EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, rt.position()), Vector2(270, 540));
  // A rectangle scaled to nothing (a popup about to grow) has no inside.
  rt.SetLocalScale({0, 0, 1});
  // The tested point is the pivot itself, yet the answer is false: a zero scale has no inverse
  // that could map the point back into local space.
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {270, 540}));
}
