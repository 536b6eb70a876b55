// TrueType glyphs through stb_truetype, and the atlas texture they are packed
// into for drawing. A font that cannot be loaded is logged once and still
// answers: every glyph is then an empty box, as is any character the font
// has no glyph for (such as CJK characters in DejaVu Sans).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/font.h"
#include "engine/math.h"
#include "engine/texture.h"

namespace engine::render {

// One rasterised glyph: coverage row by row from the top, and where it sits
// relative to the pen on the baseline (pixels, y up).
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0;  // from the pen to the bitmap's left edge
  int top = 0;   // from the baseline up to the bitmap's top edge
  std::vector<uint8_t> coverage;
};

class Font : public FontMetrics {
 public:
  // DejaVu Sans from the system font folder.
  static std::string DefaultPath();
  // Reads a .ttf file; a missing or unreadable file is one log line and a
  // font that draws boxes.
  static std::shared_ptr<Font> Load(const std::string& path);
  ~Font() override;

  bool valid() const { return info_ != nullptr; }
  bool HasGlyph(char32_t codePoint) const;
  // Line metrics at a font size (the distance from ascent to descent).
  float Ascent(float fontSize) const;
  float Advance(char32_t codePoint, float fontSize) const override;
  // The glyph at a pixel size; the box shape for characters without one.
  GlyphBitmap Rasterize(char32_t codePoint, int pixelSize) const;

 private:
  Font() = default;
  struct Info;
  std::vector<unsigned char> data_;
  std::unique_ptr<Info> info_;
  float ascent_ = 0.8f, descent_ = -0.2f;  // fractions of the font size
};

// Glyphs packed on shelves into one texture, rasterised on first use. The
// texture keeps white colour and the coverage as alpha, so text draws with
// the same shader as images; its revision changes whenever glyphs are added.
class GlyphAtlas {
 public:
  struct Glyph {
    Rect uv;         // in texture fractions (v up)
    float left = 0;  // quad relative to the pen on the baseline, pixels
    float bottom = 0;
    float width = 0, height = 0;
  };

  explicit GlyphAtlas(std::shared_ptr<const Font> font, int size = 1024);
  // nullptr when the atlas is full (Clear, then ask again) .
  const Glyph* Find(char32_t codePoint, int pixelSize);
  // Forgets every glyph (the texture is blanked).
  void Clear();
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  const Font& font() const { return *font_; }
  size_t glyphCount() const { return glyphs_.size(); }
  bool full() const { return full_; }

 private:
  bool Place(int w, int h, int& x, int& y);
  std::shared_ptr<const Font> font_;
  std::shared_ptr<Texture2D> texture_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  int size_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool full_ = false;
};

}  // namespace engine::render
