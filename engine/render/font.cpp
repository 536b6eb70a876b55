/*
 * Turns characters into coverage bitmaps and packs them into one texture for drawing text. Font
 * parses the file and scales its outlines, falling back to hollow boxes; GlyphAtlas asks it for a
 * bitmap the first time a character and size are requested, places it on a shelf and remembers the
 * result. The atlas only fills up: once a glyph does not fit, new ones are refused until Clear.
 */
#include "engine/render/font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/log.h"

namespace engine::render {
namespace {
// Characters drawn twice as wide as Latin ones when no glyph shows them.
bool IsWideFallback(char32_t cp) { return cp >= 0x2E80; }

// At 20 px a Latin character advances 12, giving a box 10 wide and 14 high, 1 pixel right of the
// pen; a wide one gets 16 by 14. The minimum of 3 leaves a hole inside the outline at tiny sizes.
GlyphBitmap BoxGlyph(char32_t cp, int px) {
  GlyphBitmap b;
  float advance = IsWideFallback(cp) ? px : 0.6f * px;
  b.width = std::max(3, static_cast<int>(std::lround(advance * 0.8f)));
  b.height = std::max(3, static_cast<int>(std::lround(px * 0.7f)));
  b.left = std::max(0, static_cast<int>(std::lround(advance * 0.1f)));
  b.top = b.height;
  int stroke = std::max(1, px / 14);
  b.coverage.assign(static_cast<size_t>(b.width) * b.height, 0);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if (x < stroke || y < stroke || x >= b.width - stroke || y >= b.height - stroke)
        b.coverage[static_cast<size_t>(y) * b.width + x] = 255;
  return b;
}
}  // namespace

struct Font::Info {
  stbtt_fontinfo font;
};

// Defaulted here, where Info is complete, because unique_ptr cannot delete an incomplete type.
Font::~Font() = default;

std::string Font::DefaultPath() { return std::string(TN_FONT_DIR) + "/DejaVuSans.ttf"; }

std::shared_ptr<Font> Font::Load(const std::string& path) {
  std::shared_ptr<Font> font(new Font());
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogError("Font not found: " + path + " (text draws as boxes)");
    return font;
  }
  // stb_truetype keeps a pointer into these bytes instead of copying them, so data_ must stay
  // unchanged for as long as info_ is set.
  font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  auto info = std::make_unique<Info>();
  int offset = font->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info->font, font->data_.data(), offset)) {
    Debug::LogError("Font is not a usable TrueType file: " + path + " (text draws as boxes)");
    font->data_.clear();
    return font;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info->font, &ascent, &descent, &gap);
  // Ascent 800 and descent -200 become 0.8 and -0.2. A zero or negative span would break the
  // division, so the defaults stay.
  if (ascent - descent > 0) {
    font->ascent_ = static_cast<float>(ascent) / (ascent - descent);
    font->descent_ = static_cast<float>(descent) / (ascent - descent);
  }
  font->info_ = std::move(info);
  return font;
}

bool Font::HasGlyph(char32_t cp) const {
  return info_ && stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp)) != 0;
}

float Font::Ascent(float fontSize) const { return ascent_ * fontSize; }

// The fallback widths are the ones BoxGlyph sizes its boxes from, so layout and drawing agree.
float Font::Advance(char32_t cp, float fontSize) const {
  if (!HasGlyph(cp)) return IsWideFallback(cp) ? fontSize : 0.6f * fontSize;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(cp), &advance, &bearing);
  return advance * stbtt_ScaleForPixelHeight(&info_->font, fontSize);
}

GlyphBitmap Font::Rasterize(char32_t cp, int px) const {
  // Blanks return an empty bitmap before the glyph lookup, so a font without them does not show a
  // box.
  if (cp == ' ' || cp == 0x3000 || cp == '\t') return {};
  if (!HasGlyph(cp)) return BoxGlyph(cp, px);
  float scale = stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(px));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&info_->font, static_cast<int>(cp), scale, scale, &x0, &y0, &x1, &y1);
  GlyphBitmap b;
  b.width = std::max(0, x1 - x0);
  b.height = std::max(0, y1 - y0);
  b.left = x0;
  // stb_truetype measures y downwards: y0 = -15 and y1 = 4 give height 19 and top 15, so the
  // bitmap reaches 4 pixels below the baseline.
  b.top = -y0;
  if (b.width == 0 || b.height == 0) return b;
  b.coverage.assign(static_cast<size_t>(b.width) * b.height, 0);
  stbtt_MakeCodepointBitmap(&info_->font, b.coverage.data(), b.width, b.height, b.width, scale, scale,
                            static_cast<int>(cp));
  return b;
}

// ---------------------------------------------------------------- GlyphAtlas

GlyphAtlas::GlyphAtlas(std::shared_ptr<const Font> font, int size)
    : font_(std::move(font)), texture_(std::make_shared<Texture2D>(size, size)), size_(size) {
  texture_->SetName("glyph atlas");
  Clear();
}

void GlyphAtlas::Clear() {
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  full_ = false;
  // White even where transparent, so filtering at glyph edges blends only alpha and does not
  // darken the colour.
  texture_->SetPixels32(std::vector<Color32>(static_cast<size_t>(size_) * size_, Color32(255, 255, 255, 0)));
  texture_->Apply();
}

// Fills the current shelf left to right and opens a new one above its tallest glyph when the width
// runs out: at size 1024, x 1020 and w 12 start a new shelf at x 0.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  if (w > size_ || h > size_) return false;
  if (shelfX_ + w > size_) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > size_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(char32_t cp, int px) {
  px = std::clamp(px, 1, 512);
  // The clamped size fits in the low 16 bits, so no two pairs share a key: 'A' (65) at 20 px gives
  // 65 * 65536 + 20 = 4259860.
  uint64_t key = (static_cast<uint64_t>(cp) << 16) | static_cast<uint64_t>(px);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  if (full_) return nullptr;
  GlyphBitmap b = font_->Rasterize(cp, px);
  Glyph g;
  if (b.width > 0 && b.height > 0) {
    // One clear pixel around each glyph keeps bilinear sampling from bleeding.
    int x = 0, y = 0;
    if (!Place(b.width + 2, b.height + 2, x, y)) {
      full_ = true;
      return nullptr;
    }
    std::vector<Color> block(static_cast<size_t>(b.width) * b.height);
    // Coverage starts at the top row and the texture at the bottom one, so rows are written in
    // reverse.
    for (int row = 0; row < b.height; ++row)
      for (int col = 0; col < b.width; ++col)
        block[static_cast<size_t>(b.height - 1 - row) * b.width + col] =
            Color(1, 1, 1, b.coverage[static_cast<size_t>(row) * b.width + col] / 255.0f);
    texture_->SetPixels(x + 1, y + 1, b.width, b.height, block);
    texture_->Apply();
    float s = static_cast<float>(size_);
    g.uv = Rect((x + 1) / s, (y + 1) / s, b.width / s, b.height / s);
    g.left = static_cast<float>(b.left);
    g.bottom = static_cast<float>(b.top - b.height);
    g.width = static_cast<float>(b.width);
    g.height = static_cast<float>(b.height);
  }
  // Empty glyphs are stored too, sparing another rasterisation. The map does not move its elements
  // when it grows, so the pointer holds until Clear.
  return &glyphs_.emplace(key, g).first->second;
}

}  // namespace engine::render
