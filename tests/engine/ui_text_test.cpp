#include <gtest/gtest.h>

#include "tests/engine/ui_test_support.h"

using namespace engine;
using namespace uitest;

namespace {

struct ExpectedRun {
  // The defaults equal the base style used below (white, upright, size 20, no link), so a case
  // names only what its markup changes. The constructor is not explicit, which lets the tables
  // write a run as a braced list.
  ExpectedRun(std::string t, Color c = Color::white(), bool b = false, bool i = false, float s = 20,
              std::string l = "")
      : text(std::move(t)), color(c), bold(b), italic(i), size(s), link(std::move(l)) {}
  std::string text;
  Color color;
  bool bold, italic;
  float size;
  std::string link;
};

// Reports a colour that does not parse, so a typo in an expectation is not compared as if it were
// a real colour.
Color Hex(const char* html) {
  Color c;
  EXPECT_TRUE(Color::TryParseHtmlString(html, c)) << html;
  return c;
}

void ExpectRuns(const std::vector<RichTextRun>& actual, const std::vector<ExpectedRun>& expected,
                const std::string& src) {
  // Stops this function on a count mismatch, which keeps the indexing below in range. The caller's
  // loop still goes on to its next source.
  ASSERT_EQ(actual.size(), expected.size()) << src;
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(src + " run " + std::to_string(i));
    EXPECT_EQ(actual[i].text, expected[i].text);
    EXPECT_TRUE(actual[i].color == expected[i].color) << actual[i].color.ToHtmlStringRGBA();
    EXPECT_EQ(actual[i].bold, expected[i].bold);
    EXPECT_EQ(actual[i].italic, expected[i].italic);
    EXPECT_FLOAT_EQ(actual[i].size, expected[i].size);
    EXPECT_EQ(actual[i].link, expected[i].link);
  }
}

// A text of font size 20 (glyphs 10 wide, lines 20 high) centred on a
// reference-size canvas.
class UiTextFixture : public ::testing::Test {
 protected:
  Text& MakeText(const std::string& content, Vector2 size) {
    Text* t = MakeRect("text", &canvas.transform(), size).AddComponent<Text>();
    t->SetFontSize(20);
    t->SetText(content);
    return *t;
  }
  Engine e;
  Canvas& canvas = MakeCanvas();
};

using UiText = UiTextFixture;

}  // namespace

TEST(UiRichText, SplitsMarkupIntoStyledRuns) {
  const Color white = Color::white();
  struct Case {
    std::string source;
    std::vector<ExpectedRun> runs;
  };
  // A rejected opening tag leaves its closing tag as text too, so the whole source comes back as
  // one run. In the short colour form each digit is doubled, #abc being #aabbcc, and a fourth pair
  // is alpha: 80 is 128 / 255.
  const std::vector<Case> cases = {
      {"plain", {{"plain"}}},
      {"Make <color=#ff5590>Lumora</color> better!", {{"Make "}, {"Lumora", Hex("#ff5590")}, {" better!"}}},
      {"<color=#00FF0080>half</color>", {{"half", Color(0, 1, 0, 128 / 255.f)}}},
      {"<color=red>x</color>y", {{"x", Color::red()}, {"y", white}}},
      {"<color=\"#abc\">q</color>", {{"q", Hex("#aabbcc")}}},
      {"<b>bold <i>both</i></b> none", {{"bold ", white, true}, {"both", white, true, true}, {" none"}}},
      {"<size=40>big</size>", {{"big", white, false, false, 40}}},
      {"see <link=\"https://x.example/p\">policy</link>.",
       {{"see "}, {"policy", white, false, false, 20, "https://x.example/p"}, {"."}}},
      {"<link=id2>a</link>", {{"a", white, false, false, 20, "id2"}}},
      // Unclosed tags run to the end.
      {"<b>open", {{"open", white, true}}},
      // Not tags: unknown names, stray closings, bad values, lone brackets.
      {"<u>x</u>", {{"<u>x</u>"}}},
      {"a</b>c", {{"a</b>c"}}},
      {"<color=#zz0000>x</color>", {{"<color=#zz0000>x</color>"}}},
      {"<size=big>x", {{"<size=big>x"}}},
      {"<link=\"\">x", {{"<link=\"\">x"}}},
      {"1 < 2 > 0", {{"1 < 2 > 0"}}},
      {"<<b>x", {{"<"}, {"x", white, true}}},
  };
  RichTextStyle base;
  base.size = 20;
  for (const Case& c : cases) ExpectRuns(ParseRichText(c.source, base), c.runs, c.source);
  // With rich text off even valid tags stay in the text.
  ExpectRuns(ParseRichText("<b>x</b>", base, false), {{"<b>x</b>"}}, "rich text off");
}

TEST_F(UiText, FindsTheLinkUnderAScreenPoint) {
  // The text's rectangle spans x 40..1040 and y 1030..1130 on screen.
  Text& t = MakeText("Read <link=\"https://a.example/privacy\">our policy</link> now", {1000, 100});
  EXPECT_EQ(t.visibleText(), "Read our policy now");
  std::vector<TextLink> links = t.links();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].text, "our policy");
  ASSERT_EQ(links[0].rects.size(), 1u);
  // "Read " takes 5 glyphs, so the link starts at -500 + 50 = -450 and its 10 glyphs span 100. On
  // screen that is x 90..190 and y 1110..1130, which puts the point (91, 1111) just inside its
  // lower left corner.
  ExpectRectNear(links[0].rects[0], Rect(-450, 30, 100, 20));

  struct Case {
    Vector2 screen;
    std::string link;
  };
  const Case cases[] = {
      {{140, 1120}, "https://a.example/privacy"},
      {{91, 1111}, "https://a.example/privacy"},
      {{80, 1120}, ""},   // on "Read"
      {{200, 1120}, ""},  // on "now"
      {{140, 1100}, ""},  // below the line
  };
  for (const Case& c : cases) EXPECT_EQ(t.FindLinkAt(c.screen), c.link) << c.screen.x << "," << c.screen.y;

  // Centred text moves its links with it.
  t.alignment = TextAnchor::MiddleCenter;
  // The visible line has 19 glyphs and is 190 wide, so it starts at -95, and the link follows 50
  // further on.
  ExpectRectNear(t.links()[0].rects[0], Rect(-95 + 50, -10, 100, 20));
}

TEST_F(UiText, WrappedLinksKeepOneRectanglePerLine) {
  // 120 units hold 12 glyphs: "see first " uses 10, so "second" moves to the next line.
  Text& t = MakeText("see <link=L>first second</link> end", {120, 100});
  std::vector<TextLink> links = t.links();
  ASSERT_EQ(links.size(), 1u);
  ASSERT_EQ(links[0].rects.size(), 2u);
  ExpectRectNear(links[0].rects[0], Rect(-20, 30, 60, 20));  // "first " after "see "
  ExpectRectNear(links[0].rects[1], Rect(-60, 10, 60, 20));  // "second"
  // This is (-40, 20) from the centre, inside the second rectangle, so every line of a wrapped
  // link answers.
  EXPECT_EQ(t.FindLinkAt({540 - 40, 1080 + 20}), "L");

  // Lines that do not fit are dropped unless the text may overflow.
  RectOf(t.gameObject()).SetSizeDelta({120, 30});
  EXPECT_EQ(t.links()[0].rects.size(), 1u);
  t.verticalOverflow = Text::VerticalWrapMode::Overflow;
  EXPECT_EQ(t.links()[0].rects.size(), 2u);
}

TEST_F(UiText, PreferredSizeMeasuresTheVisibleText) {
  struct Case {
    std::string text;
    float width;
    float lineSpacing;
    float preferredWidth, preferredHeight;
  };
  // The preferred width ignores wrapping, while the height counts the lines wrapped at the given
  // width: "abcdefgh" at 30 breaks into 3 + 3 + 2 glyphs, so 3 * 20 = 60. Chinese glyphs are 20
  // wide, giving 20 + 20 + 10 + 10 = 60. Line spacing multiplies each line, 2 * 20 * 1.5 = 60, and
  // an empty text keeps the height of one line.
  const Case cases[] = {
      {"abc", 500, 1, 30, 20},      {"<b>ab</b>", 500, 1, 20, 20},
      {"中文ab", 500, 1, 60, 20},   {"ab\ncdef", 500, 1.5f, 40, 60},
      {"aaaa bbbb", 50, 1, 90, 40},  // wraps at the space
      {"abcdefgh", 30, 1, 80, 60},   // no space: broken anywhere
      {"", 500, 1, 0, 20},
  };
  Text& t = MakeText("", {500, 100});
  for (const Case& c : cases) {
    t.SetText(c.text);
    t.lineSpacing = c.lineSpacing;
    RectOf(t.gameObject()).SetSizeDelta({c.width, 100});
    EXPECT_FLOAT_EQ(t.preferredWidth(), c.preferredWidth) << c.text;
    EXPECT_FLOAT_EQ(t.preferredHeight(), c.preferredHeight) << c.text;
  }
}

TEST_F(UiText, ContentSizeFitterFollowsTextChanges) {
  Text& t = MakeText("hello", {10, 10});
  // Keeps the initial width of 10 from wrapping the text, so the height depends only on its line
  // breaks.
  t.horizontalOverflow = Text::HorizontalWrapMode::Overflow;
  auto* fitter = t.gameObject().AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  e.Step();
  EXPECT_EQ(RectOf(t.gameObject()).rect().size(), Vector2(50, 20));
  t.SetText("hello\nworld!");
  e.Step();
  // The longest line, "world!", has 6 glyphs, and there are two lines; doubling the spacing below
  // turns 2 * 20 into 80.
  EXPECT_EQ(RectOf(t.gameObject()).rect().size(), Vector2(60, 40));
  // A field changed without a setter is noticed as well.
  t.lineSpacing = 2;
  e.Step();
  EXPECT_EQ(RectOf(t.gameObject()).rect().size(), Vector2(60, 80));
}
