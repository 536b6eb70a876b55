// The UI's triangles, built on the CPU: the shapes of images (simple,
// sliced, filled, radial), raw images and text glyphs in a graphic's local
// rectangle, and the batcher that turns them into one vertex list with runs
// of triangles that share a texture and a clip rectangle (one draw each).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace engine {
class Image;
class RawImage;
class Text;
class Texture;
}  // namespace engine

namespace engine::render {

class GlyphAtlas;
class Font;

// Triangles in a graphic's local space with texture coordinates.
struct LocalShape {
  std::vector<Vector2> positions;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;  // empty: the graphic's colour everywhere
  std::vector<uint32_t> indices;
  void AddQuad(Rect pos, Rect uv);
  void Clear();
};

// The part of an image the fill leaves showing, as triangles over the unit
// square (x right, y up); uvs equal positions. Filled images follow
// fillMethod, fillOrigin, fillClockwise and fillAmount; other types cover
// the whole square.
void FillShape(const Image& image, LocalShape& out);
// An image's triangles in its rectangle, with its sprite's texture coordinates.
void ImageShape(const Image& image, Rect rect, LocalShape& out);
void RawImageShape(const RawImage& image, Rect rect, LocalShape& out);
// A text's glyph quads, with per-glyph colours (run colour times the
// graphic's tint and group alpha); `pixelsPerUnit` is screen pixels per
// local unit, to rasterise glyphs at the size they show.
void TextShape(const Text& text, GlyphAtlas& atlas, float pixelsPerUnit, LocalShape& out);

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct UiVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
};

struct UiBatch {
  const Texture* texture = nullptr;  // nullptr: white
  bool clipped = false;
  PixelRect clip;         // target pixels, when clipped
  bool additive = false;  // adds onto what is below instead of covering it
  uint32_t firstIndex = 0, indexCount = 0;
};

class UiBatcher {
 public:
  void Clear();
  // Appends a shape placed in the world by `localToWorld`, tinted `color`.
  void Add(const LocalShape& shape, const Matrix4x4& localToWorld, Color color, const Texture* texture,
           const PixelRect* clip);
  // Appends vertices [firstVertex, +vertexCount) of another batcher with the
  // indices [firstIndex, +indexCount) that use them.
  void Append(const UiBatcher& from, uint32_t firstVertex, uint32_t vertexCount, uint32_t firstIndex,
              uint32_t indexCount, const Texture* texture, const PixelRect* clip, bool additive = false);
  // Appends one quad given by its world corners (bottom-left, top-left,
  // top-right, bottom-right) and the texture rectangle it shows.
  void AddQuad(const Vector3 (&corners)[4], Rect uv, Color color, const Texture* texture);
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UiBatch>& batches() const { return batches_; }

 private:
  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiBatch> batches_;
  void StartBatch(const Texture* texture, const PixelRect* clip, bool additive = false);
};

}  // namespace engine::render
