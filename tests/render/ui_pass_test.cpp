// The UI pass through a headless context: where images, fills, raw images,
// masks and canvas groups land on screen, draw order and batching.
#include "engine/log.h"
#include "engine/render/ui_geometry.h"
#include "ui_test_scene.h"

namespace rendertest {
namespace {

// An overlay canvas with no camera leaves untouched pixels at this colour, so the tests without a
// camera pass it as the expected surroundings.
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

class RenderUi : public UiRenderFixture {};

// Every pixel well inside `r` is `in`, every pixel well outside it is `out`.
void ExpectCovers(const Texture2D& frame, Rect r, Color32 in, Color32 out, const char* what) {
  int bad = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      Vector2 p{x + 0.5f, y + 0.5f};
      Color32 c = frame.GetPixel32(x, y);
      // Pixels are tested at their centres, and a band one pixel wide on each side of every edge
      // belongs to neither group, so edge rounding cannot fail a test. With xMin at 20, the centre
      // 20.5 is skipped, 21.5 counts as inside and 18.5 as outside. A rectangle two pixels wide or
      // less has no inside pixels and only its surroundings are checked.
      bool inside = p.x > r.xMin() + 1 && p.x < r.xMax() - 1 && p.y > r.yMin() + 1 && p.y < r.yMax() - 1;
      bool outside = p.x < r.xMin() - 1 || p.x > r.xMax() + 1 || p.y < r.yMin() - 1 || p.y > r.yMax() + 1;
      if ((inside && !Near(c, in)) || (outside && !Near(c, out))) ++bad;
    }
  // Mismatches are summed first, so a wrong frame gives one failure with a pixel count instead of
  // one failure per pixel.
  EXPECT_EQ(bad, 0) << what;
}

struct CoverCase {
  const char* name;
  Rect rect;  // in its parent
  Vector3 parentScale;
  Rect onScreen;  // where it must show
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

class RenderUiCover : public RenderUi, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(RenderUiCover, ImageCoversItsScreenRect) {
  const CoverCase& c = GetParam();
  Canvas& canvas = MakeOverlayCanvas();
  GameObject& holder = MakeRectAt("holder", canvas.transform(), Rect(0, 0, W, H));
  RectOf(holder).SetPivot({0, 0});
  // With the pivot in the lower-left corner, which is also the screen's, scaling leaves the origin
  // in place and multiplies both the child's position and size. The scaled case puts 10, 10 sized
  // 20 x 30 under a scale of 2 x 1.5, which lands at 20, 15 sized 40 x 45.
  holder.transform().SetLocalScale(c.parentScale);
  MakeImageAt("image", holder.transform(), c.rect, Color::red());
  auto frame = Frame();
  ASSERT_TRUE(frame);
  ExpectCovers(*frame, c.onScreen, kRed, kBlack, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Render, RenderUiCover,
    ::testing::Values(CoverCase{"corner", {0, 0, 30, 20}, {1, 1, 1}, {0, 0, 30, 20}},
                      CoverCase{"middle", {20, 50, 40, 30}, {1, 1, 1}, {20, 50, 40, 30}},
                      CoverCase{"scaled parent", {10, 10, 20, 30}, {2, 1.5f, 1}, {20, 15, 40, 45}}),
    [](const auto& info) {
      // GoogleTest does not accept spaces in parameterized test names, so this case gets a shorter
      // one. Wrapping the literal in std::string makes the comparison look at the characters and
      // not at the pointers.
      return info.param.name == std::string("scaled parent") ? std::string("scaled")
                                                             : std::string(info.param.name);
    });

TEST_F(RenderUi, SpriteShowsUprightAndTinted) {
  auto tex = std::make_shared<Texture2D>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      tex->SetPixel(x, y, y < 4 ? Color::green() : Color::white());  // bottom row first
  // Eight texel rows are stretched over 60 pixels. Point sampling keeps the border between the two
  // halves sharp, at y = 40 on screen, and the samples below are taken 20 pixels to either side of
  // it.
  tex->filterMode = FilterMode::Point;
  tex->Apply();
  Canvas& canvas = MakeOverlayCanvas();
  Image& image = MakeImageAt("picture", canvas.transform(), Rect(10, 10, 60, 60), Color(1, 0, 0, 1));
  image.SetSprite(Sprite::Create(tex, Rect(0, 0, 8, 8)));
  auto frame = Frame();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(Near(frame->GetPixel32(40, 60), kRed));    // white times red, above
  EXPECT_TRUE(Near(frame->GetPixel32(40, 20), kBlack));  // green times red, below
}

TEST_F(RenderUi, CameraCanvasDrawsOverItsCamerasView) {
  Camera& cam = MakeCamera();
  Canvas& canvas = MakeOverlayCanvas();
  canvas.renderMode = RenderMode::ScreenSpaceCamera;
  canvas.worldCamera = &cam;
  canvas.planeDistance = 10;
  // MakeOverlayCanvas has already computed the geometry for an overlay, so it has to be refreshed
  // after the mode, camera and distance change and before children are placed.
  canvas.RefreshGeometry(true);
  // The lower-left quarter of the canvas.
  GameObject& go = GameObject::CreateWith<RectTransform>("quarter", &canvas.transform());
  // The anchors span 0 to 0.5 of the parent and the size offset is zero, so the rectangle is a
  // quarter of the canvas whatever units the canvas has in this mode.
  RectOf(go).SetPlacement({0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  go.AddComponent<Image>()->SetColor(Color::green());
  auto frame = Frame();
  ASSERT_TRUE(frame);
  // Around the quarter the camera's own sky must remain, which shows that the canvas is drawn over
  // the view without clearing it.
  ExpectCovers(*frame, Rect(0, 0, W / 2.0f, H / 2.0f), kGreen, kSky, "camera canvas quarter");
}

struct FillCase {
  const char* name;
  Image::FillMethod method;
  // The starting side, read according to the method: in the cases below 0 is the bottom for
  // vertical and radial fills, 2 is the top for Radial360, and 1 is the right for horizontal
  // fills.
  int origin;
  bool clockwise;
  float amount;
  Rect shown;  // within a 64 x 64 image at the screen's lower-left corner
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class RenderUiFill : public RenderUi, public ::testing::WithParamInterface<FillCase> {};

TEST_P(RenderUiFill, FillShowsItsPart) {
  const FillCase& c = GetParam();
  Canvas& canvas = MakeOverlayCanvas();
  // The image sits at the screen's corner, so the rectangle expected within the image can be
  // compared with the screen without an offset. It has no sprite, so the fill has to work on a
  // plain coloured image too.
  Image& image = MakeImageAt("fill", canvas.transform(), Rect(0, 0, 64, 64), Color::red());
  image.type = Image::Type::Filled;
  image.fillMethod = c.method;
  image.fillOrigin = c.origin;
  image.fillClockwise = c.clockwise;
  image.SetFillAmount(c.amount);
  auto frame = Frame();
  ASSERT_TRUE(frame);
  ExpectCovers(*frame, c.shown, kRed, kBlack, c.name);
}

// Amounts are chosen so that the filled part is an axis-aligned rectangle, the only shape
// ExpectCovers can check. A clockwise quarter from the bottom sweeps towards the left and fills
// the lower-left 32 x 32; a horizontal quarter from the right fills x from 48 to 64.
INSTANTIATE_TEST_SUITE_P(
    Render, RenderUiFill,
    ::testing::Values(
        FillCase{"RadialQuarterClockwise", Image::FillMethod::Radial360, 0, true, 0.25f, {0, 0, 32, 32}},
        FillCase{
            "RadialQuarterAnticlockwise", Image::FillMethod::Radial360, 0, false, 0.25f, {32, 0, 32, 32}},
        FillCase{"RadialHalfFromTop", Image::FillMethod::Radial360, 2, true, 0.5f, {32, 0, 32, 64}},
        FillCase{"Radial180Half", Image::FillMethod::Radial180, 0, true, 0.5f, {0, 0, 32, 64}},
        FillCase{"HorizontalFromRight", Image::FillMethod::Horizontal, 1, true, 0.25f, {48, 0, 16, 64}},
        FillCase{"VerticalFromBottom", Image::FillMethod::Vertical, 0, true, 0.75f, {0, 0, 64, 48}}),
    [](const auto& info) { return std::string(info.param.name); });

// The fill's triangles cover exactly the points the image itself reports as
// filled, for every method, origin and direction.
TEST(RenderUiFillShape, TrianglesMatchIsFilledAt) {
  Engine e;
  auto& go = GameObject::CreateWith<RectTransform>("image");
  Image& image = *go.AddComponent<Image>();
  image.type = Image::Type::Filled;
  // Tells whether any triangle of the shape holds the point. The three cross products share a sign
  // inside a triangle, so only a mix of signs rejects the point. This accepts either winding and
  // counts points on an edge as inside. A shape without indices holds nothing, as amount 0 needs.
  auto inside = [](const render::LocalShape& s, Vector2 p) {
    for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
      Vector2 a = s.positions[s.indices[i]], b = s.positions[s.indices[i + 1]],
              c = s.positions[s.indices[i + 2]];
      auto cross = [](Vector2 o, Vector2 u, Vector2 v) {
        return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
      };
      float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
      bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
      if (!(neg && pos)) return true;
    }
    return false;
  };
  const Image::FillMethod methods[] = {Image::FillMethod::Horizontal, Image::FillMethod::Vertical,
                                       Image::FillMethod::Radial90, Image::FillMethod::Radial180,
                                       Image::FillMethod::Radial360};
  // Every method runs with all four origins, both directions and seven amounts, 280 combinations
  // in all, including the empty and the full fill.
  for (Image::FillMethod method : methods)
    for (int origin = 0; origin < 4; ++origin)
      for (bool clockwise : {true, false})
        for (float amount : {0.0f, 0.1f, 0.3f, 0.5f, 0.62f, 0.9f, 1.0f}) {
          image.fillMethod = method;
          image.fillOrigin = origin;
          image.fillClockwise = clockwise;
          image.SetFillAmount(amount);
          // A new shape for each combination keeps triangles of the previous one out of the
          // comparison.
          render::LocalShape shape;
          render::FillShape(image, shape);
          int mismatches = 0;
          // The probe distance is smaller than the grid's margin: points run from 0.025 to 0.975,
          // so the probes stay between 0.005 and 0.995 and never leave the unit square.
          const float h = 0.02f;
          for (int i = 1; i < 40; ++i)
            for (int j = 1; j < 40; ++j) {
              Vector2 p{i / 40.0f, j / 40.0f};
              bool filled = image.IsFilledAt(p);
              // Points beside the fill's edge are left out.
              if (image.IsFilledAt({p.x + h, p.y}) != filled || image.IsFilledAt({p.x - h, p.y}) != filled ||
                  image.IsFilledAt({p.x, p.y + h}) != filled || image.IsFilledAt({p.x, p.y - h}) != filled)
                continue;
              if (inside(shape, p) != filled) ++mismatches;
            }
          EXPECT_EQ(mismatches, 0) << "method " << static_cast<int>(method) << " origin " << origin
                                   << (clockwise ? " clockwise " : " anticlockwise ") << amount;
        }
}

// Sliced images keep their borders at the sprite's pixel size while the
// centre stretches; borders wider than the rectangle shrink together.
TEST(RenderUiSliced, BordersKeepTheirSize) {
  Engine e;
  auto& go = GameObject::CreateWith<RectTransform>("image");
  Image& image = *go.AddComponent<Image>();
  auto sprite = Sprite::Create(std::make_shared<Texture2D>(40, 40), Rect(0, 0, 40, 40));
  // The order is left, bottom, right, top, in sprite pixels.
  sprite->border = Vector4(10, 5, 10, 5);
  image.SetSprite(sprite);
  image.type = Image::Type::Sliced;
  struct Case {
    Rect rect;
    bool fillCenter;
    // Three columns by three rows give 9 pieces, or 8 without the centre. In the rectangle 10
    // wide, the side borders need 20 and are halved to 5 each, which leaves no middle column: two
    // columns by three rows give 6. The height of 100 has room, so the bottom border stays at 5.
    size_t quads;
    float left, bottom;  // width and height of the lower-left piece
  };
  for (const Case& c : {Case{{0, 0, 200, 100}, true, 9, 10, 5}, Case{{0, 0, 200, 100}, false, 8, 10, 5},
                        Case{{0, 0, 10, 100}, true, 6, 5, 5}}) {
    image.fillCenter = c.fillCenter;
    render::LocalShape shape;
    render::ImageShape(image, c.rect, shape);
    // Each piece has four vertices of its own. The check is fatal because the lines below index
    // into the arrays.
    ASSERT_EQ(shape.positions.size(), c.quads * 4);
    // The first quad is the lower-left corner piece, showing the sprite's corner.
    EXPECT_NEAR(shape.positions[2].x - shape.positions[0].x, c.left, 1e-4f);
    EXPECT_NEAR(shape.positions[2].y - shape.positions[0].y, c.bottom, 1e-4f);
    // The texture coordinates come from the sprite's border, 10 / 40 and 5 / 40, and not from the
    // drawn size. They hold for the shrunken border too, which squeezes its part of the texture
    // into 5 units instead of cutting it.
    EXPECT_NEAR(shape.uvs[2].x, 0.25f, 1e-4f);
    EXPECT_NEAR(shape.uvs[2].y, 0.125f, 1e-4f);
    float xMax = 0;
    for (Vector2 p : shape.positions) xMax = std::max(xMax, p.x);
    // The pieces together must still reach the rectangle's right edge, however the borders were
    // shrunk.
    EXPECT_NEAR(xMax, c.rect.xMax(), 1e-4f);
  }
}

TEST_F(RenderUi, RawImageShowsWhatACameraDrewIntoItsTexture) {
  auto target = std::make_shared<RenderTexture>(32, 32);
  Camera& cam = MakeCamera({0, 0, 0});
  // This camera draws only into the texture, so its blue clear colour may appear on screen only
  // where the raw image shows it.
  cam.targetTexture = target;
  cam.clearFlags = CameraClearFlags::SolidColor;
  cam.backgroundColor = Color::blue();
  MakeBox({0, 0, 5}, {1, 1, 1}, Color::red());
  Canvas& canvas = MakeOverlayCanvas();
  auto* raw = MakeRectAt("raw", canvas.transform(), Rect(16, 32, 64, 64)).AddComponent<RawImage>();
  raw->SetTexture(target);
  auto frame = Frame();
  ASSERT_TRUE(frame);
  // The box sits in the middle of the camera's view, the clear colour around it.
  EXPECT_TRUE(Near(frame->GetPixel32(48, 64), kRed, 8));
  EXPECT_TRUE(Near(frame->GetPixel32(18, 34), kBlue, 8));
  EXPECT_TRUE(Near(frame->GetPixel32(78, 94), kBlue, 8));
  EXPECT_TRUE(Near(frame->GetPixel32(8, 8), kBlack));
}

struct MaskCase {
  const char* name;
  bool rectMask;
  // Insets in the order left, bottom, right, top; negative values grow the mask. On the 60 x 50
  // mask at 20, 30, padding of 5, 10, 15, 20 leaves 40 x 20 at 25, 40.
  Vector4 padding;
  bool showMaskGraphic;
  Rect visible;  // where the child shows
};
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class RenderUiMask : public RenderUi, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RenderUiMask, ChildIsClippedToTheMask) {
  const MaskCase& c = GetParam();
  Canvas& canvas = MakeOverlayCanvas();
  // The blue image is clipped along with the child: in the padded case the strip between the
  // image's edge at x = 20 and the mask's at x = 25 is expected to be black.
  Image& frameImage = MakeImageAt("mask", canvas.transform(), Rect(20, 30, 60, 50), Color::blue());
  GameObject& maskGo = frameImage.gameObject();
  if (c.rectMask) {
    maskGo.AddComponent<RectMask2D>()->padding = c.padding;
  } else {
    maskGo.AddComponent<Mask>()->showMaskGraphic = c.showMaskGraphic;
  }
  // A child larger than the whole screen.
  MakeImageAt("child", maskGo.transform(), Rect(-40, -40, 200, 200), Color::red());
  auto frame = Frame();
  ASSERT_TRUE(frame);
  ExpectCovers(*frame, c.visible, kRed, c.showMaskGraphic ? kBlack : kBlack, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Render, RenderUiMask,
    ::testing::Values(MaskCase{"RectMask", true, {}, true, {20, 30, 60, 50}},
                      MaskCase{"RectMaskPadded", true, {5, 10, 15, 20}, true, {25, 40, 40, 20}},
                      MaskCase{"RectMaskGrown", true, {-5, -5, -5, -5}, true, {15, 25, 70, 60}},
                      MaskCase{"MaskHidingItsGraphic", false, {}, false, {20, 30, 60, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderUi, MaskedChildOutsideTheMaskDrawsNothing) {
  Canvas& canvas = MakeOverlayCanvas();
  Image& mask = MakeImageAt("mask", canvas.transform(), Rect(0, 0, 20, 20), Color::blue());
  mask.gameObject().AddComponent<RectMask2D>();
  MakeImageAt("away", mask.transform(), Rect(50, 50, 20, 20), Color::red());
  auto frame = Frame();
  ASSERT_TRUE(frame);
  // Only red is counted, because the mask's own blue image may still show.
  EXPECT_EQ(Count(*frame, Rect(0, 0, W, H), true, [](Color32 c) { return Near(c, kRed, 8); }), 0);
}

TEST_F(RenderUi, CanvasGroupAlphaBlendsOverWhatIsBelow) {
  Canvas& canvas = MakeOverlayCanvas();
  MakeImageAt("below", canvas.transform(), Rect(0, 0, W, H), Color::blue());
  GameObject& group = MakeRectAt("group", canvas.transform(), Rect(0, 0, W, H));
  // The alpha is set on the parent, so the image below it has to inherit it.
  group.AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  MakeImageAt("faded", group.transform(), Rect(10, 10, 40, 40), Color::red());
  auto frame = Frame();
  ASSERT_TRUE(frame);
  // Half of red over half of blue: 255 * 0.5 is 127.5 in both channels, and the tolerance absorbs
  // the rounding.
  EXPECT_TRUE(Near(frame->GetPixel32(30, 30), Color32(128, 0, 128, 255), 3));
  EXPECT_TRUE(Near(frame->GetPixel32(70, 70), kBlue));
}

TEST_F(RenderUi, LaterSiblingsAndHigherCanvasesDrawOnTop) {
  Canvas& back = MakeOverlayCanvas("back");
  // The sorting order decides, not the order of creation: the canvas named back is made first but
  // ends up on top, with 5 against -1.
  back.sortingOrder = 5;
  Canvas& front = MakeOverlayCanvas("front");
  front.sortingOrder = -1;
  MakeImageAt("first", front.transform(), Rect(0, 0, 40, 40), Color::red());
  MakeImageAt("second", front.transform(), Rect(20, 20, 40, 40), Color::green());
  MakeImageAt("over all", back.transform(), Rect(50, 50, 20, 20), Color::blue());
  auto frame = Frame();
  ASSERT_TRUE(frame);
  // The samples lie in the first image alone, in its overlap with the second from 20 to 40, and in
  // the overlap of the second with the other canvas's image from 50 to 60.
  EXPECT_TRUE(Near(frame->GetPixel32(10, 10), kRed));
  EXPECT_TRUE(Near(frame->GetPixel32(30, 30), kGreen));
  EXPECT_TRUE(Near(frame->GetPixel32(55, 55), kBlue));
}

TEST_F(RenderUi, ImagesSharingATextureGoOutInOneDraw) {
  Canvas& canvas = MakeOverlayCanvas();
  for (int i = 0; i < 12; ++i)
    MakeImageAt("cell" + std::to_string(i), canvas.transform(), Rect(i * 8.0f, 0, 6, 6), Color::red());
  renderer->RenderFrame(W, H);
  // The count covers the latest frame alone, which is why the next frame is expected to report 2
  // and not 3.
  EXPECT_EQ(renderer->stats().drawCalls, 1);
  // A clipped image needs its own draw; an image after it that does not
  // overlap it joins the first run.
  Image& masked = MakeImageAt("masked", canvas.transform(), Rect(0, 20, 30, 30), Color::green());
  masked.gameObject().AddComponent<RectMask2D>();
  Image& after = MakeImageAt("after", canvas.transform(), Rect(40, 20, 6, 6), Color::red());
  renderer->RenderFrame(W, H);
  EXPECT_EQ(renderer->stats().drawCalls, 2);
  // Overlapping it, the later image must stay on top.
  RectOf(after.gameObject()).SetAnchoredPosition({20, 30});
  auto frame = Frame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(renderer->stats().drawCalls, 3);
  EXPECT_TRUE(Near(frame->GetPixel32(23, 33), kRed));
  EXPECT_TRUE(Near(frame->GetPixel32(10, 30), kGreen));
}

TEST_F(RenderUi, HiddenAndDisabledGraphicsDrawNothing) {
  Canvas& canvas = MakeOverlayCanvas();
  MakeImageAt("inactive", canvas.transform(), Rect(0, 0, 20, 20), Color::red()).gameObject().SetActive(false);
  MakeImageAt("disabled", canvas.transform(), Rect(30, 0, 20, 20), Color::red()).SetEnabled(false);
  MakeImageAt("clear", canvas.transform(), Rect(60, 0, 20, 20), Color(1, 0, 0, 0));
  auto frame = Frame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(Count(*frame, Rect(0, 0, W, H), true, [](Color32 c) { return !Near(c, kBlack); }), 0);
  // An image with zero alpha would leave the frame black even if it were drawn, so the draw count
  // is what shows that it was skipped.
  EXPECT_EQ(renderer->stats().drawCalls, 0);
}

}  // namespace
}  // namespace rendertest
