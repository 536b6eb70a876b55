// Rich text markup and a simple text layout.
//
// Markup: <color=#RRGGBB>, <color=#RRGGBBAA> (also #RGB, #RGBA and colour
// names such as red), <b>, <i>, <size=N> and <link="id"> (quotes optional),
// each closed by its </tag>. Tags may stay unclosed (they run to the end);
// anything that is not a well-formed known tag, or a closing tag with nothing
// open, is shown as written.
//
// Until a font back end measures glyphs, every character is taken to be half
// the font size wide, and full-width characters (CJK, kana, hangul,
// full-width forms) as wide as the font size; a line is the font size times
// the line spacing high.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/ui/ui_types.h"

namespace engine {

struct RichTextStyle {
  Color color = Color::white();
  float size = 14;
  bool bold = false;
  bool italic = false;
};

// A stretch of text in one style.
struct RichTextRun {
  std::string text;  // UTF-8, tags removed
  Color color = Color::white();
  float size = 14;
  bool bold = false;
  bool italic = false;
  std::string link;  // the enclosing link's id; empty outside links
};

// Splits markup into styled runs; without rich text the whole string is one
// run in the base style. Adjacent runs of the same style are merged.
std::vector<RichTextRun> ParseRichText(std::string_view source, const RichTextStyle& base,
                                       bool richText = true);

struct TextLayoutSettings {
  Rect rect;  // the local rectangle the text is laid out in
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;       // break lines at the rectangle's width
  bool truncate = false;  // drop lines that do not fit its height
  float lineSpacing = 1;
  float fontSize = 14;  // height of lines without characters
};

struct TextGlyph {
  char32_t codePoint = 0;
  int run = 0;  // index into the runs
  int line = 0;
  Rect box;  // local space
};

struct TextLayout {
  std::vector<TextGlyph> glyphs;  // visible characters; spaces included, line breaks not
  std::vector<float> lineWidths;
  float width = 0;   // widest line
  float height = 0;  // all lines
};

// A clickable link of a text: its id, its visible text and one local
// rectangle per line it spans.
struct TextLink {
  std::string id;
  std::string text;
  std::vector<Rect> rects;
};

float GlyphAdvance(char32_t codePoint, float fontSize);
TextLayout LayoutRichText(const std::vector<RichTextRun>& runs, const TextLayoutSettings& settings);
std::vector<TextLink> CollectLinks(const std::vector<RichTextRun>& runs, const TextLayout& layout);

// UTF-8 helpers (malformed bytes read as U+FFFD, one byte each).
std::vector<char32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace engine
