/*
 * Turns images and text into triangles in local space, then into one world-space vertex and index
 * list cut into batches. ImageShape either slices a bordered sprite, emits one quad, or lets
 * FillShape build the shape in the unit square and scales it to the rectangle; TextShape places
 * quads from the glyph atlas. UiBatcher::Add then applies the matrix and tint. The shape functions
 * append without clearing, so positions and uvs must stay the same length and indices must count
 * from the vertices already there.
 */
#include "engine/render/ui_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine::render {
namespace {

// Where a radial fill sweeps from, as Image::IsFilledAt measures it.
struct Sweep {
  // In unit-square coordinates; start is a unit-length direction from center along the first edge
  // of the fan.
  Vector2 center, start;
  // Radians swept at a fill amount of 1; the turning direction is not stored here.
  float extent;
};

Vector2 Rotate(Vector2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Picks the pivot and first edge for each method. Radial90 from origin 0, clockwise: the inward
// diagonal (1, 1) turned by +45 degrees points straight up, and the sweep then runs down to the
// right-hand direction, covering the square exactly at 90 degrees.
Sweep RadialSweep(Image::FillMethod method, int origin, bool clockwise) {
  const float pi = Mathf::PI;
  // Keeps an out-of-range origin from reading past the four-entry tables.
  int o = Mathf::Clamp(origin, 0, 3);
  float turn = clockwise ? -1.0f : 1.0f;  // anticlockwise is positive
  switch (method) {
    case Image::FillMethod::Radial90: {
      static const Vector2 centers[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      static const Vector2 inward[4] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
      // Starts 45 degrees against the sweep from the inward diagonal.
      return {centers[o], Rotate(inward[o].normalized(), -turn * pi / 4), pi / 2};
    }
    case Image::FillMethod::Radial180: {
      static const Vector2 centers[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static const Vector2 inward[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
      return {centers[o], Rotate(inward[o], -turn * pi / 2), pi};
    }
    default: {
      static const Vector2 outward[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
      return {{0.5f, 0.5f}, outward[o], 2 * pi};
    }
  }
}

// Distance from `c` along `d` to the edge of the unit square.
float ToEdge(Vector2 c, Vector2 d) {
  // The nearest of the sides the ray heads for wins. The 1e-6 threshold matters when c lies on a
  // side: a rounding error of -4e-8 in d.x at c.x = 0 would otherwise give distance 0 and collapse
  // that fan point onto the center.
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
  return t;
}

// Builds a triangle fan around the pivot. Half of a clockwise full circle starting at the bottom
// has edges at 0 and 180 degrees and passes corners at 45 and 135, so it gives five vertices and
// three triangles.
void RadialFill(const Image& image, LocalShape& out) {
  Sweep s = RadialSweep(image.fillMethod, image.fillOrigin, image.fillClockwise);
  float turn = image.fillClockwise ? -1.0f : 1.0f;
  float end = image.fillAmount() * s.extent;
  // Angles where the fan's outline bends: its two edges and the corners between.
  std::vector<float> angles{0, end};
  const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (Vector2 corner : corners) {
    Vector2 d = corner - s.center;
    // A pivot that sits on a corner has no direction to it.
    if (d.sqrMagnitude() < 1e-10f) continue;
    // Signed angle from the start edge to the corner, flipped so that it grows along the sweep;
    // negative results wrap into 0 to 2 pi.
    float a = std::atan2(s.start.x * d.y - s.start.y * d.x, Vector2::Dot(s.start, d)) * turn;
    if (a < 0) a += 2 * Mathf::PI;
    // Corners on the fan's own edges are left out, since they would only add slivers.
    if (a > 1e-5f && a < end - 1e-5f) angles.push_back(a);
  }
  std::sort(angles.begin(), angles.end());
  uint32_t base = static_cast<uint32_t>(out.positions.size());
  out.positions.push_back(s.center);
  for (float a : angles) {
    Vector2 d = Rotate(s.start, turn * a);
    Vector2 p = s.center + d * ToEdge(s.center, d);
    out.positions.push_back({Mathf::Clamp01(p.x), Mathf::Clamp01(p.y)});
  }
  for (uint32_t i = 1; i + 1 < out.positions.size() - base; ++i)
    out.indices.insert(out.indices.end(), {base, base + i, base + i + 1});
  out.uvs.insert(out.uvs.end(), out.positions.begin() + base, out.positions.end());
}

// Converts the sprite's pixel rectangle to 0..1 texture coordinates; without a usable texture size
// the whole range is used, which also avoids dividing by zero.
Rect SpriteUv(const Image& image) {
  const Sprite* sprite = image.sprite().get();
  if (!sprite || !sprite->texture() || sprite->texture()->width() <= 0 || sprite->texture()->height() <= 0)
    return Rect(0, 0, 1, 1);
  float w = static_cast<float>(sprite->texture()->width()),
        h = static_cast<float>(sprite->texture()->height());
  Rect r = sprite->rect();
  return Rect(r.x / w, r.y / h, r.width / w, r.height / h);
}

// Fits the sprite's proportions inside the rectangle, centred. A square sprite in a 200 x 100
// rectangle becomes 100 x 100, moved right by 50.
Rect PreserveAspect(const Image& image, Rect rect) {
  const Sprite* sprite = image.sprite().get();
  if (!image.preserveAspect || !sprite || sprite->rect().height <= 0 || rect.height <= 0) return rect;
  float aspect = sprite->rect().width / sprite->rect().height;
  if (rect.width / rect.height > aspect) {
    float w = rect.height * aspect;
    return Rect(rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height);
  }
  float h = rect.width / aspect;
  return Rect(rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h);
}

// Cuts the rectangle into a 3 x 3 grid whose corners keep their size while the edges and middle
// stretch. The caller must have checked that the image has a sprite.
void SlicedShape(const Image& image, Rect rect, Rect uv, LocalShape& out) {
  const Sprite& sprite = *image.sprite();
  float ppu = image.pixelsPerUnit() * image.pixelsPerUnitMultiplier;
  // Written as a negated comparison so that NaN falls back to 1 as well.
  if (!(ppu > 0)) ppu = 1;
  Vector4 b = sprite.border;  // left, bottom, right, top (pixels)
  float l = b.x / ppu, bo = b.y / ppu, r = b.z / ppu, t = b.w / ppu;
  // Borders wider than the rectangle shrink together.
  if (l + r > rect.width && l + r > 0) {
    // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, leaving a middle column
    // of no width.
    float k = rect.width / (l + r);
    l *= k;
    r *= k;
  }
  if (bo + t > rect.height && bo + t > 0) {
    float k = rect.height / (bo + t);
    bo *= k;
    t *= k;
  }
  Rect sr = sprite.rect();
  // Texture coordinates per sprite pixel. The cuts in us and vs use the unshrunk pixel borders, so
  // a squeezed corner still shows its whole piece of the sprite.
  float du = sr.width > 0 ? uv.width / sr.width : 0, dv = sr.height > 0 ? uv.height / sr.height : 0;
  const float xs[4] = {rect.xMin(), rect.xMin() + l, rect.xMax() - r, rect.xMax()};
  const float ys[4] = {rect.yMin(), rect.yMin() + bo, rect.yMax() - t, rect.yMax()};
  const float us[4] = {uv.xMin(), uv.xMin() + b.x * du, uv.xMax() - b.z * du, uv.xMax()};
  const float vs[4] = {uv.yMin(), uv.yMin() + b.y * dv, uv.yMax() - b.w * dv, uv.yMax()};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !image.fillCenter) continue;
      // Drops cells without area, such as those of a zero border.
      if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
      out.AddQuad(Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]),
                  Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]));
    }
}

}  // namespace

// Corners go bottom-left, top-left, top-right, bottom-right, the order UiBatcher::AddQuad also
// uses. Colors are left alone, so a caller wanting them must add four itself.
void LocalShape::AddQuad(Rect pos, Rect uv) {
  uint32_t b = static_cast<uint32_t>(positions.size());
  positions.insert(positions.end(), {{pos.xMin(), pos.yMin()},
                                     {pos.xMin(), pos.yMax()},
                                     {pos.xMax(), pos.yMax()},
                                     {pos.xMax(), pos.yMin()}});
  uvs.insert(
      uvs.end(),
      {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}});
  indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

void LocalShape::Clear() {
  positions.clear();
  uvs.clear();
  colors.clear();
  indices.clear();
}

void FillShape(const Image& image, LocalShape& out) {
  float a = image.fillAmount();
  if (image.type != Image::Type::Filled || a >= 1) {
    out.AddQuad(Rect(0, 0, 1, 1), Rect(0, 0, 1, 1));
    return;
  }
  // Nothing is appended, so the batcher later skips the shape.
  if (a <= 0) return;
  Rect r(0, 0, 1, 1);
  switch (image.fillMethod) {
    case Image::FillMethod::Horizontal:
      // Filling 0.25 from the right gives x from 0.75 to 1. The same rectangle serves as uvs
      // below, so the image is cropped rather than squeezed.
      r = image.fillOrigin == static_cast<int>(Image::OriginHorizontal::Right) ? Rect(1 - a, 0, a, 1)
                                                                               : Rect(0, 0, a, 1);
      break;
    case Image::FillMethod::Vertical:
      r = image.fillOrigin == static_cast<int>(Image::OriginVertical::Top) ? Rect(0, 1 - a, 1, a)
                                                                           : Rect(0, 0, 1, a);
      break;
    default:
      RadialFill(image, out);
      return;
  }
  out.AddQuad(r, r);
}

void ImageShape(const Image& image, Rect rect, LocalShape& out) {
  Rect uv = SpriteUv(image);
  const Sprite* sprite = image.sprite().get();
  Vector4 b = sprite ? sprite->border : Vector4();
  bool bordered = b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0;
  if (image.type == Image::Type::Sliced && sprite && bordered) {
    SlicedShape(image, rect, uv, out);
    return;
  }
  if (image.type == Image::Type::Sliced || image.type == Image::Type::Tiled) {
    out.AddQuad(rect, uv);
    return;
  }
  rect = PreserveAspect(image, rect);
  // The shape may already hold other triangles; only the vertices added from here on are in
  // unit-square coordinates.
  size_t first = out.positions.size();
  FillShape(image, out);
  for (size_t i = first; i < out.positions.size(); ++i) {
    // A copy, because the position is overwritten before the uv is worked out from it.
    Vector2 n = out.positions[i];
    out.positions[i] = {rect.x + n.x * rect.width, rect.y + n.y * rect.height};
    out.uvs[i] = {uv.x + n.x * uv.width, uv.y + n.y * uv.height};
  }
}

void RawImageShape(const RawImage& image, Rect rect, LocalShape& out) { out.AddQuad(rect, image.uvRect); }

// Lays the text out in local units but fetches each glyph at its on-screen pixel size, then scales
// the quad back. Layout glyphs refer to the parsed runs by index, so an index outside that list is
// skipped.
void TextShape(const Text& text, GlyphAtlas& atlas, float pixelsPerUnit, LocalShape& out) {
  if (!(pixelsPerUnit > 0)) pixelsPerUnit = 1;
  std::vector<RichTextRun> runs = text.ParseRichText();
  TextLayout layout = text.Layout();
  const Font& font = atlas.font();
  float spacing = text.lineSpacing > 0 ? text.lineSpacing : 1;
  for (const TextGlyph& g : layout.glyphs) {
    if (g.codePoint == ' ' || g.run < 0 || g.run >= static_cast<int>(runs.size())) continue;
    const RichTextRun& run = runs[g.run];
    // A run of size 20 at 1.5 pixels per unit asks for 30-pixel glyphs, and s below becomes 20 /
    // 30. The minimum of 1 also keeps that division valid.
    int px = std::max(1, Mathf::RoundToInt(run.size * pixelsPerUnit));
    const GlyphAtlas::Glyph* glyph = atlas.Find(g.codePoint, px);
    if (!glyph || glyph->width <= 0) continue;
    float s = run.size / px;  // local units per atlas pixel
    // Measured down from the top of the glyph's box, with line spacing divided out of the box
    // height first so that it doesn't change the ascent.
    float baseline = g.box.yMax() - font.Ascent(g.box.height / spacing);
    Rect quad(g.box.x + glyph->left * s, baseline + glyph->bottom * s, glyph->width * s, glyph->height * s);
    // Bold is a second copy shifted right by px / 24 atlas pixels, at least one: 2 pixels at px =
    // 48.
    int copies = run.bold ? 2 : 1;
    for (int c = 0; c < copies; ++c) {
      size_t first = out.positions.size();
      out.AddQuad(Rect(quad.x + c * std::max(1.0f, px / 24.0f) * s, quad.y, quad.width, quad.height),
                  glyph->uv);
      // Slants around the baseline: a point 10 units above it moves 2 right, and parts below it
      // move left.
      if (run.italic)
        for (size_t i = first; i < out.positions.size(); ++i)
          out.positions[i].x += (out.positions[i].y - baseline) * 0.2f;
      // One colour per vertex; Add uses the colours only when their count equals the number of
      // positions.
      out.colors.insert(out.colors.end(), 4, run.color);
    }
  }
}

// ---------------------------------------------------------------- UiBatcher

void UiBatcher::Clear() {
  // The three lists go together, since batches point into indices and indices into vertices.
  vertices_.clear();
  indices_.clear();
  batches_.clear();
}

// Compares with the last batch only, which preserves paint order: textures A, B, A make three
// batches. Must run before the caller pushes indices, because firstIndex is taken from the current
// list length.
void UiBatcher::StartBatch(const Texture* texture, const PixelRect* clip, bool additive) {
  bool same = !batches_.empty() && batches_.back().texture == texture &&
              batches_.back().clipped == (clip != nullptr) && (!clip || batches_.back().clip == *clip) &&
              batches_.back().additive == additive;
  if (same) return;
  UiBatch b;
  b.texture = texture;
  b.clipped = clip != nullptr;
  if (clip) b.clip = *clip;
  b.additive = additive;
  b.firstIndex = static_cast<uint32_t>(indices_.size());
  batches_.push_back(b);
}

// Every index in the given range must refer to the given vertex range, as they are rebased: index
// 12 with firstVertex 10 and base 40 becomes 42. The source must be a different batcher, since a
// vector can't insert a range of itself.
void UiBatcher::Append(const UiBatcher& from, uint32_t firstVertex, uint32_t vertexCount, uint32_t firstIndex,
                       uint32_t indexCount, const Texture* texture, const PixelRect* clip, bool additive) {
  // Returns before StartBatch so that no empty batch is left behind.
  if (indexCount == 0) return;
  StartBatch(texture, clip, additive);
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), from.vertices_.begin() + firstVertex,
                   from.vertices_.begin() + firstVertex + vertexCount);
  for (uint32_t k = firstIndex; k < firstIndex + indexCount; ++k)
    indices_.push_back(from.indices_[k] - firstVertex + base);
  batches_.back().indexCount += indexCount;
}

void UiBatcher::Add(const LocalShape& shape, const Matrix4x4& m, Color color, const Texture* texture,
                    const PixelRect* clip) {
  if (shape.indices.empty()) return;
  StartBatch(texture, clip);
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  // Otherwise the shape's colours are ignored and the tint alone applies.
  bool perVertex = shape.colors.size() == shape.positions.size();
  for (size_t i = 0; i < shape.positions.size(); ++i) {
    Vector3 p = m.MultiplyPoint3x4({shape.positions[i].x, shape.positions[i].y, 0});
    Color c = color;
    if (perVertex)
      c = {c.r * shape.colors[i].r, c.g * shape.colors[i].g, c.b * shape.colors[i].b,
           c.a * shape.colors[i].a};
    vertices_.push_back({p.x, p.y, p.z, shape.uvs[i].x, shape.uvs[i].y, c.r, c.g, c.b, c.a});
  }
  for (uint32_t i : shape.indices) indices_.push_back(base + i);
  batches_.back().indexCount += static_cast<uint32_t>(shape.indices.size());
}

// Takes corners already in world space, so no matrix is applied; the quad joins an unclipped,
// non-additive batch.
void UiBatcher::AddQuad(const Vector3 (&c)[4], Rect uv, Color color, const Texture* texture) {
  StartBatch(texture, nullptr);
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  const Vector2 uvs[4] = {
      {uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
  for (int i = 0; i < 4; ++i)
    vertices_.push_back({c[i].x, c[i].y, c[i].z, uvs[i].x, uvs[i].y, color.r, color.g, color.b, color.a});
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  batches_.back().indexCount += 6;
}

}  // namespace engine::render
