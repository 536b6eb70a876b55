/*
 * Parses markup into styled runs, lays the runs out as positioned glyphs and finds the areas that
 * links cover. ParseRichText keeps a stack of open tags and emits text whenever a valid tag
 * changes the style. LayoutRichText flattens the runs into one sequence, breaks it into lines and
 * places the glyphs, which keep the index of their run. CollectLinks uses that index to trace
 * glyphs back to links, so it must be given the same runs the layout was made from.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/font.h"

namespace engine {
namespace {

enum class TagKind { Color, Bold, Italic, Size, Link };

// One parsed tag. Only the field that matches the kind is filled in, and only for an opening tag.
struct Tag {
  TagKind kind;
  bool closing = false;
  Color color;
  float size = 0;
  std::string link;
};

// The tags open at the current point. Each kind is tracked on its own, so tags may overlap: in
// <b><i></b></i> both closing tags find their match. Colours, sizes and links need stacks to bring
// back the outer value, while bold and italic need just a depth.
struct TagStack {
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0, italic = 0;
  std::vector<std::string> links;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Strips one pair of matching quotes. A lone or mismatched quote stays part of the value, as do
// spaces inside the quotes.
std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    s = s.substr(1, s.size() - 2);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Color> ParseColor(std::string_view value) {
  value = Unquote(value);
  if (!value.empty() && value.front() == '#') {
    std::string_view hex = value.substr(1);
    for (char c : hex)
      if (HexDigit(c) < 0) return std::nullopt;
    if (hex.size() == 6 || hex.size() == 8) {
      Color c;
      if (Color::TryParseHtmlString(std::string(value), c)) return c;
      return std::nullopt;
    }
    if (hex.size() == 3 || hex.size() == 4) {
      float ch[4] = {1, 1, 1, 1};
      // A short digit stands for itself doubled, which is what the factor 17 does: f is 15 * 17 =
      // 255, and 8 is 136, the same as 88. With three digits, alpha keeps its initial 1.
      for (size_t i = 0; i < hex.size(); ++i) ch[i] = HexDigit(hex[i]) * 17 / 255.0f;
      return Color(ch[0], ch[1], ch[2], ch[3]);
    }
    return std::nullopt;
  }
  struct Named {
    const char* name;
    Color color;
  };
  static const Named names[] = {
      {"aqua", {0, 1, 1, 1}},
      {"black", {0, 0, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"brown", {165 / 255.f, 42 / 255.f, 42 / 255.f, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"darkblue", {0, 0, 160 / 255.f, 1}},
      {"fuchsia", {1, 0, 1, 1}},
      {"green", {0, 128 / 255.f, 0, 1}},
      {"grey", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
      {"lightblue", {173 / 255.f, 216 / 255.f, 230 / 255.f, 1}},
      {"lime", {0, 1, 0, 1}},
      {"magenta", {1, 0, 1, 1}},
      {"maroon", {128 / 255.f, 0, 0, 1}},
      {"navy", {0, 0, 128 / 255.f, 1}},
      {"olive", {128 / 255.f, 128 / 255.f, 0, 1}},
      {"orange", {1, 165 / 255.f, 0, 1}},
      {"purple", {128 / 255.f, 0, 128 / 255.f, 1}},
      {"red", {1, 0, 0, 1}},
      {"silver", {192 / 255.f, 192 / 255.f, 192 / 255.f, 1}},
      {"teal", {0, 128 / 255.f, 128 / 255.f, 1}},
      {"white", {1, 1, 1, 1}},
      {"yellow", {1, 1, 0, 1}},
  };
  // Names are compared exactly, so upper-case letters do not match.
  for (const Named& n : names)
    if (value == n.name) return n.color;
  return std::nullopt;
}

std::optional<float> ParseSize(std::string_view value) {
  // Copied into a string because strtof needs a terminating null, which a view does not promise.
  std::string v(Unquote(value));
  // "20px" becomes "20". A bare "px" is left whole and then fails as a number.
  if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) v.resize(v.size() - 2);
  if (v.empty()) return std::nullopt;
  char* end = nullptr;
  float f = std::strtof(v.c_str(), &end);
  // The whole text must be a number, so "20 px" fails on the space left behind. Writing the test
  // as !(f >= 0) rejects NaN as well as negatives, and the upper limit also rejects infinity.
  if (end != v.c_str() + v.size() || !(f >= 0) || f > 1e6f) return std::nullopt;
  return f;
}

// Takes the text between the angle brackets. An empty result means the caller shows the tag as
// written, so a bad value rejects the whole tag.
std::optional<Tag> ParseTag(std::string_view body) {
  Tag tag{};
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body = Trim(body.substr(1));
  }
  std::string_view name = body, value;
  bool hasValue = false;
  // Splits at the first '=', so a link id may itself contain one.
  if (size_t eq = body.find('='); eq != std::string_view::npos) {
    name = Trim(body.substr(0, eq));
    value = body.substr(eq + 1);
    hasValue = true;
  }
  if (tag.closing && hasValue) return std::nullopt;
  if (name == "b" || name == "i") {
    if (hasValue) return std::nullopt;
    tag.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
    return tag;
  }
  if (name == "color") {
    tag.kind = TagKind::Color;
    if (tag.closing) return tag;
    if (auto c = ParseColor(value)) {
      tag.color = *c;
      return tag;
    }
    return std::nullopt;
  }
  if (name == "size") {
    tag.kind = TagKind::Size;
    if (tag.closing) return tag;
    if (auto s = ParseSize(value)) {
      tag.size = *s;
      return tag;
    }
    return std::nullopt;
  }
  if (name == "link") {
    tag.kind = TagKind::Link;
    if (tag.closing) return tag;
    std::string_view id = Unquote(value);
    if (!hasValue || id.empty()) return std::nullopt;
    tag.link = std::string(id);
    return tag;
  }
  return std::nullopt;
}

// False for a closing tag with nothing of its kind open.
bool CanApply(const Tag& tag, const TagStack& st) {
  if (!tag.closing) return true;
  switch (tag.kind) {
    case TagKind::Color:
      return !st.colors.empty();
    case TagKind::Size:
      return !st.sizes.empty();
    case TagKind::Bold:
      return st.bold > 0;
    case TagKind::Italic:
      return st.italic > 0;
    case TagKind::Link:
      return !st.links.empty();
  }
  return false;
}

// Call only after CanApply has agreed: a closing tag pops without checking, and popping an empty
// vector is undefined.
void Apply(const Tag& tag, TagStack& st) {
  switch (tag.kind) {
    case TagKind::Color:
      if (tag.closing)
        st.colors.pop_back();
      else
        st.colors.push_back(tag.color);
      break;
    case TagKind::Size:
      if (tag.closing)
        st.sizes.pop_back();
      else
        st.sizes.push_back(tag.size);
      break;
    case TagKind::Bold:
      st.bold += tag.closing ? -1 : 1;
      break;
    case TagKind::Italic:
      st.italic += tag.closing ? -1 : 1;
      break;
    case TagKind::Link:
      if (tag.closing)
        st.links.pop_back();
      else
        st.links.push_back(tag.link);
      break;
  }
}

// Includes the link, so text inside a link does not merge with equally styled text outside it.
bool SameStyle(const RichTextRun& a, const RichTextRun& b) {
  return a.color == b.color && a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
         a.link == b.link;
}

// Serves two purposes: the advance when there are no font metrics, and line breaking, where a line
// may break before or after such a character.
bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
         (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 0xC3 starts with 110 and so begins a
    // two-byte sequence. Zero marks a byte that cannot start one.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the first byte. For C3 A9 that is 0xC3 & 0x1F = 3, then 3
    // << 6 | 0x29 gives U+00E9.
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 0x2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips just the first byte, so readable text after it survives: E3 41 42 decodes to U+FFFD,
      // A, B.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

// Does not validate; the code point is expected to be at most 0x10FFFF. U+20AC takes the
// three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::vector<RichTextRun> ParseRichText(std::string_view source, const RichTextStyle& base, bool richText) {
  std::vector<RichTextRun> runs;
  TagStack st;
  // Adds text in the style of the tags open right now. The innermost colour, size and link win,
  // while bold and italic from the base style cannot be switched off by a tag.
  auto append = [&](std::string_view text) {
    if (text.empty()) return;
    RichTextRun style;
    style.color = st.colors.empty() ? base.color : st.colors.back();
    style.size = st.sizes.empty() ? base.size : st.sizes.back();
    style.bold = base.bold || st.bold > 0;
    style.italic = base.italic || st.italic > 0;
    style.link = st.links.empty() ? std::string() : st.links.back();
    if (!runs.empty() && SameStyle(runs.back(), style)) {
      runs.back().text += text;
    } else {
      style.text = std::string(text);
      runs.push_back(std::move(style));
    }
  };
  if (!richText) {
    append(source);
    return runs;
  }
  size_t literalStart = 0;
  for (size_t i = 0; i < source.size(); ++i) {
    if (source[i] != '<') continue;
    size_t close = source.find('>', i + 1);
    // No '>' is left, so nothing further can be a tag and the rest is literal.
    if (close == std::string_view::npos) break;
    size_t reopen = source.find('<', i + 1);
    // Another '<' comes before the '>', so this one is plain text, as in "1 < 2 <b>x</b>".
    if (reopen < close) continue;
    std::optional<Tag> tag = ParseTag(source.substr(i + 1, close - i - 1));
    // literalStart is not moved, so a rejected tag comes out with the surrounding text.
    if (!tag || !CanApply(*tag, st)) continue;
    // The text before the tag must be emitted first, while the stack still holds the style it was
    // written in.
    append(source.substr(literalStart, i - literalStart));
    Apply(*tag, st);
    literalStart = close + 1;
    i = close;
  }
  append(source.substr(literalStart));
  return runs;
}

float GlyphAdvance(char32_t cp, float fontSize) {
  if (const FontMetrics* m = Fonts::metrics()) return m->Advance(cp, fontSize);
  return IsWide(cp) ? fontSize : 0.5f * fontSize;
}

TextLayout LayoutRichText(const std::vector<RichTextRun>& runs, const TextLayoutSettings& settings) {
  struct G {
    char32_t cp;
    int run;
    float size, advance;
  };
  std::vector<G> seq;
  for (size_t r = 0; r < runs.size(); ++r)
    for (char32_t cp : DecodeUtf8(runs[r].text)) {
      // Dropped so that a CR LF pair counts as one line break.
      if (cp == '\r') continue;
      seq.push_back({cp, static_cast<int>(r), runs[r].size, cp == '\n' ? 0 : GlyphAdvance(cp, runs[r].size)});
    }

  // Greedy line breaking: at the last space or before a full-width
  // character; a word longer than the line is broken anywhere.
  struct Line {
    // Indices into seq, with end exclusive. After a line break, end is the index of the '\n'
    // itself, which the height of an empty line relies on.
    size_t begin, end;
  };
  std::vector<Line> lines;
  float maxWidth = settings.rect.width;
  bool wrap = settings.wrap && maxWidth > 0;
  size_t lineStart = 0;
  float width = 0;
  size_t lastBreak = 0;  // where the next line would start; 0 or <= lineStart: none
  for (size_t k = 0; k < seq.size(); ++k) {
    const G& g = seq[k];
    if (g.cp == '\n') {
      lines.push_back({lineStart, k});
      lineStart = k + 1;
      width = 0;
      lastBreak = 0;
      continue;
    }
    bool wide = IsWide(g.cp);
    // Requiring k > lineStart leaves at least one character on a line, even in a rectangle
    // narrower than it. Spaces never start a new line; they hang over the edge.
    if (wrap && k > lineStart && g.cp != ' ' && width + g.advance > maxWidth + 1e-3f) {
      // With a width of 35 and 7 per character, "ab cdef" overflows at e. The last break is index
      // 3, after the space, so "ab " ends the line and "cd" moves down with the e.
      size_t at = (!wide && lastBreak > lineStart) ? lastBreak : k;
      lines.push_back({lineStart, at});
      lineStart = at;
      width = 0;
      lastBreak = 0;
      // Characters carried over to the new line have already been passed, so their width is added
      // up again.
      for (size_t j = lineStart; j < k; ++j) {
        width += seq[j].advance;
        if (seq[j].cp == ' ' || IsWide(seq[j].cp)) lastBreak = j + 1;
      }
    }
    width += g.advance;
    if (g.cp == ' ' || wide) lastBreak = k + 1;
  }
  // Added even when empty, so empty text has one line and a trailing line break opens another.
  lines.push_back({lineStart, seq.size()});

  TextLayout out;
  std::vector<float> heights;
  float total = 0;
  for (const Line& line : lines) {
    float h = 0;
    for (size_t k = line.begin; k < line.end; ++k) h = std::max(h, seq[k].size);
    // A line without height takes the size of the character that ended it, or of the last
    // character at the end of the text; with no text at all the settings decide.
    if (h == 0)
      h = line.end < seq.size() ? seq[line.end].size : (seq.empty() ? settings.fontSize : seq.back().size);
    h *= settings.lineSpacing;
    // Stops at the first line that does not fit, so later lines go too, even lower ones. From here
    // on heights, not lines, tells how many lines are kept.
    if (settings.truncate && total + h > settings.rect.height + 1e-3f) break;
    heights.push_back(h);
    total += h;
  }
  out.height = total;
  const Rect& rect = settings.rect;
  // The free height is shared out by the alignment: with a height of 100, text of 40 and a
  // fraction of 0.5, the text starts 30 below the top. Text taller than the rectangle makes this
  // negative and starts above it.
  float top = rect.yMax() - (rect.height - total) * AnchorFractionFromTop(settings.alignment);
  float fx = AnchorFractionX(settings.alignment);
  for (size_t li = 0; li < heights.size(); ++li) {
    const Line& line = lines[li];
    // Trailing spaces do not count towards the width, so they do not shift centred or
    // right-aligned text. They still get glyphs below.
    size_t visibleEnd = line.end;
    while (visibleEnd > line.begin && seq[visibleEnd - 1].cp == ' ') --visibleEnd;
    float lineWidth = 0;
    for (size_t k = line.begin; k < visibleEnd; ++k) lineWidth += seq[k].advance;
    out.lineWidths.push_back(lineWidth);
    out.width = std::max(out.width, lineWidth);
    float x = rect.xMin() + (rect.width - lineWidth) * fx;
    float h = heights[li];
    for (size_t k = line.begin; k < line.end; ++k) {
      // y points up, so the box starts at the line's bottom. Boxes are as high as the line, even
      // for smaller characters in it.
      out.glyphs.push_back(
          {seq[k].cp, seq[k].run, static_cast<int>(li), Rect(x, top - h, seq[k].advance, h)});
      x += seq[k].advance;
    }
    top -= h;
  }
  return out;
}

std::vector<TextLink> CollectLinks(const std::vector<RichTextRun>& runs, const TextLayout& layout) {
  std::vector<TextLink> links;
  // Maps each run to its entry in links, or -1 outside links. Neighbouring runs with the same id,
  // such as a link with a bold word in it, share an entry; the same id after other text starts a
  // new one.
  std::vector<int> occurrence(runs.size(), -1);
  for (size_t r = 0; r < runs.size(); ++r) {
    if (runs[r].link.empty()) continue;
    if (r > 0 && occurrence[r - 1] >= 0 && runs[r - 1].link == runs[r].link) {
      occurrence[r] = occurrence[r - 1];
      links[occurrence[r]].text += runs[r].text;
    } else {
      occurrence[r] = static_cast<int>(links.size());
      links.push_back({runs[r].link, runs[r].text, {}});
    }
  }
  // The line of each link's latest rectangle. Glyphs come in line order, so a change of line means
  // a new rectangle. A link whose glyphs were all truncated keeps its text but has no rectangles.
  std::vector<int> lastLine(links.size(), -1);
  for (const TextGlyph& g : layout.glyphs) {
    int o = g.run < static_cast<int>(occurrence.size()) ? occurrence[g.run] : -1;
    if (o < 0) continue;
    std::vector<Rect>& rects = links[o].rects;
    if (lastLine[o] == g.line && !rects.empty()) {
      Rect& r = rects.back();
      r = Rect::MinMaxRect(std::min(r.xMin(), g.box.xMin()), std::min(r.yMin(), g.box.yMin()),
                           std::max(r.xMax(), g.box.xMax()), std::max(r.yMax(), g.box.yMax()));
    } else {
      rects.push_back(g.box);
      lastLine[o] = g.line;
    }
  }
  return links;
}

}  // namespace engine
