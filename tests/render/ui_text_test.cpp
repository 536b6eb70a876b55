// Text through the UI pass: glyphs from DejaVu Sans land inside the text's
// rectangle in its colours and alignment; missing glyphs and a missing font
// fall back to boxes.
#include "engine/font.h"
#include "engine/log.h"
#include "engine/render/font.h"
#include "engine/render/ui_pass.h"
#include "ui_test_scene.h"

namespace rendertest {
namespace {

// All three channels must be low, so neither red text nor the white ground passes. Black blended
// over white counts from about 57 percent coverage, since 255 * 0.43 is just under 110; fainter
// glyph edges are ignored.
bool Dark(Color32 c) { return c.r < 110 && c.g < 110 && c.b < 110; }

class RenderText : public UiRenderFixture {
 protected:
  // White ground, then a black text in `rect`.
  Text& MakeText(const std::string& content, Rect rect, TextAnchor alignment = TextAnchor::UpperLeft) {
    Canvas& canvas = MakeOverlayCanvas();
    // The frame is black where nothing is drawn, so without this ground every empty pixel would
    // count as text.
    MakeImageAt("ground", canvas.transform(), Rect(0, 0, W, H), Color::white());
    auto* text = MakeRectAt("text", canvas.transform(), rect).AddComponent<Text>();
    text->SetColor(Color::black());
    text->SetFontSize(16);
    text->alignment = alignment;
    text->SetText(content);
    return *text;
  }
  // The bounding box of the dark pixels.
  static Rect DarkBounds(const Texture2D& f) {
    // The box starts inverted, so the first dark pixel sets all four sides, and x1 is still -1 if
    // there was none.
    int x0 = f.width(), y0 = f.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < f.height(); ++y)
      for (int x = 0; x < f.width(); ++x)
        if (Dark(f.GetPixel32(x, y)))
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    // Adding 1 turns the last pixel's index into the far edge: a single dark pixel at 5, 7 gives a
    // 1 x 1 rectangle there. Without dark pixels the result is an empty rectangle, which callers
    // detect by its width.
    return x1 < 0 ? Rect() : Rect::MinMaxRect(x0, y0, x1 + 1.0f, y1 + 1.0f);
  }
};

struct TextCase {
  const char* name;
  const char* text;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class RenderTextInside : public RenderText, public ::testing::WithParamInterface<TextCase> {};

TEST_P(RenderTextInside, DarkPixelsOnlyInsideTheRect) {
  Rect rect(10, 40, 76, 50);
  MakeText(GetParam().text, rect);
  auto frame = Frame();
  ASSERT_TRUE(frame);
  // The lower bound keeps a blank frame from passing, since the check for dark pixels outside the
  // rectangle would hold there too.
  EXPECT_GT(Count(*frame, rect, true, Dark), 15) << GetParam().name;
  EXPECT_EQ(Count(*frame, rect, false, Dark), 0) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Render, RenderTextInside,
                         ::testing::Values(TextCase{"Latin", "Hello"},
                                           TextCase{"Wrapped", "A rather long line that has to wrap around"},
                                           TextCase{"Cjk", "\xe4\xbd\xa0\xe5\xa5\xbd"},  // drawn as boxes
                                           TextCase{"Markup", "<b>Bold</b> <i>it</i> <size=20>big</size>"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderText, RichTextColoursItsRun) {
  Text& text = MakeText("ab <color=#FF0000>RED</color> cd", Rect(4, 60, 90, 30));
  (void)text;
  auto frame = Frame();
  ASSERT_TRUE(frame);
  // The text's own colour is black, so red pixels can only come from the tag. The white ground is
  // kept out by the limits on green and blue.
  int red =
      Count(*frame, Rect(0, 0, W, H), true, [](Color32 c) { return c.r > 200 && c.g < 90 && c.b < 90; });
  EXPECT_GT(red, 10);
}

TEST_F(RenderText, AlignmentMovesTheGlyphs) {
  Rect rect(8, 8, 80, 112);
  MakeText("Hi", rect, TextAnchor::UpperLeft);
  auto upperLeft = Frame();
  ASSERT_TRUE(upperLeft);
  Rect a = DarkBounds(*upperLeft);
  GameObject::Find("text")->GetComponent<Text>()->alignment = TextAnchor::LowerRight;
  // The alignment is assigned as a plain field, so the text has to be told to rebuild its vertices
  // before the next frame.
  GameObject::Find("text")->GetComponent<Text>()->SetVerticesDirty();
  auto lowerRight = Frame();
  Rect b = DarkBounds(*lowerRight);
  ASSERT_GT(a.width, 0);
  ASSERT_GT(b.width, 0);
  // The rectangle spans 8 to 88 across and 8 to 120 up, so the glyphs must start left of 12 and
  // reach above 114, then reach right of 84 and start below 16. The bottom margin is the widest,
  // as the letters stand on a baseline with room for descenders under it.
  EXPECT_LT(a.xMin(), rect.xMin() + 4);
  EXPECT_GT(a.yMax(), rect.yMax() - 6);
  EXPECT_GT(b.xMax(), rect.xMax() - 4);
  EXPECT_LT(b.yMin(), rect.yMin() + 8);
}

// While the pass exists, text lays out with the font's own glyph widths.
TEST_F(RenderText, LayoutUsesTheFontsAdvances) {
  ASSERT_NE(Fonts::metrics(), nullptr);
  Text& text = MakeText("iiii", Rect(0, 0, 200, 40));
  float narrow = text.preferredWidth();
  text.SetText("WWWW");
  EXPECT_GT(text.preferredWidth(), narrow * 2);
  // Destroying the renderer destroys its passes, and the font metrics must go with them. Nothing
  // can be drawn after this.
  renderer.reset();
  EXPECT_EQ(Fonts::metrics(), nullptr);
}

TEST_F(RenderText, MissingFontIsOneLogLineAndBoxes) {
  // The capture has to exist before the pass is built, because the message is expected at
  // construction, before any frame.
  LogCapture log;
  renderer->AddPass(std::make_unique<render::UiPass>("/nonexistent/NoSuchFont.ttf"));
  EXPECT_EQ(log.Count("NoSuchFont.ttf"), 1);
  Rect rect(10, 40, 76, 50);
  MakeText("Hello", rect);
  auto frame = Frame();
  ASSERT_TRUE(frame);
  EXPECT_GT(Count(*frame, rect, true, Dark), 15);
  EXPECT_EQ(Count(*frame, rect, false, Dark), 0);
  // Drawing must not repeat the message, neither per frame nor per glyph.
  EXPECT_EQ(log.Count("NoSuchFont.ttf"), 1);
}

TEST(RenderTextFont, GlyphsAndFallbacks) {
  auto font = render::Font::Load(render::Font::DefaultPath());
  ASSERT_TRUE(font->valid());
  EXPECT_TRUE(font->HasGlyph('A'));
  EXPECT_TRUE(font->HasGlyph(0x00E9));   // é
  EXPECT_FALSE(font->HasGlyph(0x4F60));  // 你: not in DejaVu Sans
  EXPECT_GT(font->Advance('W', 20), font->Advance('i', 20));
  // Advances scale linearly with the size and are not rounded to whole pixels.
  EXPECT_NEAR(font->Advance('A', 40), 2 * font->Advance('A', 20), 1e-3f);
  render::GlyphBitmap a = font->Rasterize('A', 24);
  EXPECT_GT(a.width, 5);
  EXPECT_GT(a.top, 10);
  render::GlyphBitmap box = font->Rasterize(0x4F60, 24);
  ASSERT_GT(box.width, 0);
  EXPECT_EQ(box.coverage.front(), 255);  // an outline
  // Coverage is stored row by row, so this is the middle pixel: a box 10 wide and 14 high gives 7
  // * 10 + 5 = 75. Zero there and 255 in the corner mean that the box is hollow.
  EXPECT_EQ(box.coverage[static_cast<size_t>(box.height / 2) * box.width + box.width / 2], 0);
}

TEST(RenderTextFont, AtlasReusesGlyphsAndReportsWhenFull) {
  auto font = render::Font::Load(render::Font::DefaultPath());
  // The atlas is kept small so that part of the alphabet at size 20 fills it.
  render::GlyphAtlas atlas(font, 64);
  const render::GlyphAtlas::Glyph* a = atlas.Find('A', 20);
  ASSERT_NE(a, nullptr);
  uint64_t revision = atlas.texture()->revision();
  EXPECT_EQ(atlas.Find('A', 20), a);
  // An unchanged revision shows that the second lookup did not touch the texture.
  EXPECT_EQ(atlas.texture()->revision(), revision);
  EXPECT_GT(a->uv.width, 0);
  bool full = false;
  // Each new letter takes more room until Find returns null, which ends the loop.
  for (char32_t c = 'B'; c <= 'Z' && !full; ++c) full = atlas.Find(c, 20) == nullptr;
  EXPECT_TRUE(full);
  EXPECT_TRUE(atlas.full());
  atlas.Clear();
  EXPECT_NE(atlas.Find('Q', 20), nullptr);
}

}  // namespace
}  // namespace rendertest
