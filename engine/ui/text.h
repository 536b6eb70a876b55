// UI text, with optional rich text markup (see rich_text.h for the tags and
// for how glyphs are measured until a font back end exists).
#pragma once

#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_types.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
  TN_COMPONENT(Text)
 public:
  enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
  enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
  enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  FontStyle fontStyle = FontStyle::Normal;
  // The font's content path, for the font back end.
  std::string font;

  // The text split into styled runs (one run when rich text is off).
  std::vector<RichTextRun> ParseRichText() const;
  // The text as shown: markup removed.
  std::string visibleText() const;
  // Glyph boxes in the rectangle's local space.
  TextLayout Layout() const;
  // The links with their local rectangles.
  std::vector<TextLink> links() const;
  // The index into links() of the link under a screen point, or -1.
  int FindLinkIndexAt(Vector2 screenPoint, const Camera* camera = nullptr) const;
  // The id of the link under a screen point, or "" beside every link.
  std::string FindLinkAt(Vector2 screenPoint, const Camera* camera = nullptr) const;

  // Width of the longest line without wrapping; height with wrapping at the
  // current width.
  float preferredWidth() const override;
  float preferredHeight() const override;

  void Serialize(Archive& archive) override;

 private:
  RichTextStyle BaseStyle() const;
  TextLayoutSettings Settings() const;
  std::string text_;
  int fontSize_ = 14;
};

}  // namespace engine
