/*
 * Turns a marked-up string into styled runs, glyph layout and link areas, and reports preferred
 * sizes. Nothing is cached here: each query parses the string again and lays it out with settings
 * built from the current fields and rectangle. Changes to the string or font size therefore only
 * need to mark vertices and layout dirty.
 */
#include "engine/ui/text.h"

#include "engine/serialize.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::SetFontSize(int size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  SetVerticesDirty();
  SetLayoutDirty();
}

RichTextStyle Text::BaseStyle() const {
  RichTextStyle s;
  s.color = color();
  s.size = static_cast<float>(fontSize_);
  s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  return s;
}

TextLayoutSettings Text::Settings() const {
  TextLayoutSettings s;
  RectTransform* rt = rectTransform();
  // Without a rect transform the layout gets a default rectangle instead of failing.
  s.rect = rt ? rt->rect() : Rect();
  s.alignment = alignment;
  s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
  s.lineSpacing = lineSpacing;
  s.fontSize = static_cast<float>(fontSize_);
  return s;
}

std::vector<RichTextRun> Text::ParseRichText() const {
  // The engine:: prefix is needed because this method hides the free function of the same name.
  return engine::ParseRichText(text_, BaseStyle(), supportRichText);
}

std::string Text::visibleText() const {
  std::string out;
  for (const RichTextRun& r : ParseRichText()) out += r.text;
  return out;
}

TextLayout Text::Layout() const { return LayoutRichText(ParseRichText(), Settings()); }

std::vector<TextLink> Text::links() const {
  // The same runs feed the layout and the link collection, so the two agree.
  std::vector<RichTextRun> runs = ParseRichText();
  return CollectLinks(runs, LayoutRichText(runs, Settings()));
}

int Text::FindLinkIndexAt(Vector2 screenPoint, const Camera* camera) const {
  RectTransform* rt = rectTransform();
  if (!rt) return -1;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, camera, local)) return -1;
  std::vector<TextLink> all = links();
  // A link can own several rectangles, so each is tested; where links overlap, the lowest index
  // wins.
  for (size_t i = 0; i < all.size(); ++i)
    for (const Rect& r : all[i].rects)
      if (r.Contains(local)) return static_cast<int>(i);
  return -1;
}

std::string Text::FindLinkAt(Vector2 screenPoint, const Camera* camera) const {
  int i = FindLinkIndexAt(screenPoint, camera);
  return i < 0 ? std::string() : links()[i].id;
}

float Text::preferredWidth() const {
  TextLayoutSettings s = Settings();
  s.wrap = false;
  s.truncate = false;
  return LayoutRichText(ParseRichText(), s).width;
}

float Text::preferredHeight() const {
  // Wrapping stays as configured, so set the width before asking for the height.
  TextLayoutSettings s = Settings();
  s.truncate = false;
  return LayoutRichText(ParseRichText(), s).height;
}

void Text::Serialize(Archive& ar) {
  Graphic::Serialize(ar);
  ar("text", text_);
  ar("fontSize", fontSize_);
  ar("alignment", alignment);
  ar("supportRichText", supportRichText);
  ar("horizontalOverflow", horizontalOverflow);
  ar("verticalOverflow", verticalOverflow);
  ar("lineSpacing", lineSpacing);
  ar("fontStyle", fontStyle);
  ar("font", font);
  // Reading fills the fields without the setters, so the dirty marks are made here.
  if (ar.reading()) {
    SetVerticesDirty();
    SetLayoutDirty();
  }
}

}  // namespace engine
