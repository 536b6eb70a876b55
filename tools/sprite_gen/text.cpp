/*
 * Turns a string into a signed distance field that a Shape samples. LoadFont must succeed first:
 * it parks the font in a function-local static that TextShape reads, and without it TextShape
 * answers a shape that is far from everything. TextShape picks a scale, lets Layout place the
 * pens, merges one distance bitmap per glyph into a shared Field, and hands back a function that
 * interpolates in it. Distances are in pixels, negative inside the letters.
 */
#include "tools/sprite_gen/text.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace sprite_gen {
namespace {

// `info` keeps a pointer into `bytes`, so the two live and die together and `bytes` must not
// change after stbtt_InitFont.
struct FontData {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
};

std::unique_ptr<FontData>& TheFont() {
  static std::unique_ptr<FontData> font;
  return font;
}

constexpr int kPad = 40;           // distance kept around each glyph, pixels
constexpr float kOnEdge = 128;     // SDF byte on the outline
constexpr float kPerPixel = 3.0f;  // SDF bytes per pixel of distance
constexpr float kFar = 1e9f;       // no glyph within reach

struct Field {
  int w = 0, h = 0;
  float ox = 0, oy = 0;  // where the field's top-left pixel sits
  std::vector<float> d;
  float At(float x, float y) const {
    // Samples sit at pixel centres, hence the half pixel: x = ox + 0.5 reads column 0 exactly, x =
    // ox + 1 blends columns 0 and 1 equally.
    float fx = x - ox - 0.5f, fy = y - oy - 0.5f;
    if (fx < 0 || fy < 0 || fx > w - 1 || fy > h - 1) return kFar;
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    float tx = fx - x0, ty = fy - y0;
    auto v = [&](int i, int j) { return d[static_cast<size_t>(j) * w + i]; };
    float top = v(x0, y0) + (v(x1, y0) - v(x0, y0)) * tx;
    float bottom = v(x0, y1) + (v(x1, y1) - v(x0, y1)) * tx;
    return top + (bottom - top) * ty;
  }
};

struct Placed {
  int cp;
  float x;
};

// Pen positions along a baseline at x = 0; answers the width.
float Layout(const stbtt_fontinfo* info, const std::string& text, float scale, std::vector<Placed>& placed) {
  placed.clear();
  float pen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int cp = static_cast<unsigned char>(text[i]);
    placed.push_back({cp, pen});
    int adv, lsb;
    stbtt_GetCodepointHMetrics(info, cp, &adv, &lsb);
    pen += adv * scale;
    // Kerning needs a following letter, so the last one adds only its advance.
    if (i + 1 < text.size())
      pen += stbtt_GetCodepointKernAdvance(info, cp, static_cast<unsigned char>(text[i + 1])) * scale;
  }
  return pen;
}

}  // namespace

bool LoadFont(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "sprite_gen: font %s not found; pictures are drawn without words\n", path.c_str());
    return false;
  }
  auto font = std::make_unique<FontData>();
  font->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!stbtt_InitFont(&font->info, font->bytes.data(), stbtt_GetFontOffsetForIndex(font->bytes.data(), 0))) {
    std::fprintf(stderr, "sprite_gen: %s is not a TrueType font\n", path.c_str());
    return false;
  }
  // Reached only after a successful init, so a failed load leaves an earlier font in place. Moving
  // the pointer does not move the FontData, so `info` stays valid.
  TheFont() = std::move(font);
  return true;
}

Shape TextShape(const std::string& text, float cx, float cy, float pixelHeight, float maxWidth) {
  const FontData* font = TheFont().get();
  if (!font || text.empty()) return {[](float, float) { return kFar; }, cx, cy, cx, cy};
  const stbtt_fontinfo* info = &font->info;
  // pixelHeight is the height of a capital: scale from the H.
  int hx0, hy0, hx1, hy1;
  stbtt_GetCodepointBox(info, 'H', &hx0, &hy0, &hx1, &hy1);
  float scale = pixelHeight / std::max(1, hy1 - hy0);
  std::vector<Placed> placed;
  float pen = Layout(info, text, scale, placed);
  if (pen > maxWidth) {  // too wide: smaller letters
    // Advances grow linearly with scale, so one correction is enough: a pen of 200 against a
    // maxWidth of 150 gives 0.75, and 40-pixel capitals become 30. pixelHeight must shrink too, as
    // the field's rows and the centring use it.
    scale *= maxWidth / pen;
    pixelHeight *= maxWidth / pen;
    pen = Layout(info, text, scale, placed);
  }
  auto field = std::make_shared<Field>();
  field->w = static_cast<int>(std::ceil(pen)) + 2 * kPad;
  int top = static_cast<int>(std::ceil(pixelHeight * 1.35f)) + kPad;  // room for ascenders
  int bottom = static_cast<int>(std::ceil(pixelHeight * 0.4f)) + kPad;
  field->h = top + bottom;
  field->d.assign(static_cast<size_t>(field->w) * field->h, kFar);
  for (const Placed& g : placed) {
    int w, h, xoff, yoff;
    unsigned char* sdf = stbtt_GetCodepointSDF(info, scale, g.cp, kPad, static_cast<unsigned char>(kOnEdge),
                                               kPerPixel, &w, &h, &xoff, &yoff);
    // Glyphs without an outline, such as the space, have no bitmap; their advance is already in
    // the pens.
    if (!sdf) continue;
    // xoff and yoff already include the padding, so adding kPad brings the first glyph back to
    // about column 0. Row `top` is the baseline.
    int gx = static_cast<int>(std::lround(g.x)) + kPad + xoff, gy = top + yoff;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        int x = gx + i, y = gy + j;
        if (x < 0 || y < 0 || x >= field->w || y >= field->h) continue;
        // Bytes rise towards the inside, so the sign flips: 128 gives 0, 158 gives -10 (inside),
        // 98 gives 10 (outside).
        float d = -(sdf[j * w + i] - kOnEdge) / kPerPixel;
        float& cell = field->d[static_cast<size_t>(y) * field->w + x];
        // Padded glyph boxes overlap their neighbours; the minimum is the union of the shapes,
        // where overwriting would cut into the previous letter.
        cell = std::min(cell, d);
      }
    stbtt_FreeSDF(sdf, nullptr);
  }
  // Centre the capitals on (cx, cy).
  field->ox = cx - field->w / 2.0f;
  // With 40-pixel capitals `top` is 94, so oy = cy - 74: the baseline lands at cy + 20 and the
  // capitals' tops at cy - 20.
  field->oy = cy + pixelHeight / 2 - top;
  // The lambda shares ownership of the field, so the shape stays usable after this function
  // returns.
  return {[field](float x, float y) { return field->At(x, y); }, field->ox, field->oy, field->ox + field->w,
          field->oy + field->h};
}

}  // namespace sprite_gen
