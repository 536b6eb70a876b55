/*
 * Works out the quad, bounds and texture coordinates of a sprite and keeps the list of enabled
 * renderers. localRect gives the unflipped quad; localBounds and GetWorldCorners build on it and
 * apply the flips themselves.
 */
#include "engine/sprite_renderer.h"

#include <algorithm>

#include "engine/asset_serializers.h"
#include "engine/component_registry.h"
#include "engine/transform.h"

namespace engine {
namespace {
std::vector<SpriteRenderer*>& Enabled() {
  // Holds plain pointers without owning them, so each OnEnable needs its OnDisable before the
  // renderer is destroyed.
  static std::vector<SpriteRenderer*> list;
  return list;
}
}  // namespace

Rect SpriteRenderer::localRect() const {
  if (!sprite) return Rect();
  float ppu = sprite->pixelsPerUnit() > 0 ? sprite->pixelsPerUnit() : 100.0f;
  Rect r = sprite->rect();
  float w = r.width / ppu, h = r.height / ppu;
  Vector2 pivot = sprite->pivot();
  // The pivot is a fraction of the size: 200x100 pixels at 100 per unit with pivot (0.5, 0.5)
  // gives (-1, -0.5, 2, 1).
  return Rect(-pivot.x * w, -pivot.y * h, w, h);
}

Bounds SpriteRenderer::localBounds() const {
  Rect r = localRect();
  Vector2 c = r.center();
  return Bounds({flipX ? -c.x : c.x, flipY ? -c.y : c.y, 0}, {r.width, r.height, 0});
}

void SpriteRenderer::GetWorldCorners(Vector3 (&corners)[4]) const {
  Rect r = localRect();
  float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
  // Flips negate positions but keep the array order, so each index stays tied to the same corner
  // of the image.
  const Vector3 local[4] = {{r.xMin() * sx, r.yMin() * sy, 0},
                            {r.xMin() * sx, r.yMax() * sy, 0},
                            {r.xMax() * sx, r.yMax() * sy, 0},
                            {r.xMax() * sx, r.yMin() * sy, 0}};
  const Matrix4x4& m = transform().localToWorldMatrix();
  for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(local[i]);
}

Rect SpriteRenderer::uvRect() const {
  if (!sprite || !sprite->texture() || sprite->texture()->width() <= 0 || sprite->texture()->height() <= 0)
    return Rect(0, 0, 1, 1);
  const Texture2D& t = *sprite->texture();
  Rect r = sprite->rect();
  // Pixels become fractions of the texture: x 64 and width 32 in a 128-wide texture give 0.5 and
  // 0.25.
  return Rect(r.x / t.width(), r.y / t.height(), r.width / t.width(), r.height / t.height());
}

const std::vector<SpriteRenderer*>& SpriteRenderer::All() { return Enabled(); }

void SpriteRenderer::OnEnable() { Enabled().push_back(this); }

void SpriteRenderer::OnDisable() { std::erase(Enabled(), this); }

void SpriteRenderer::Serialize(Archive& ar) {
  ar("sprite", sprite);
  ar("color", color);
  ar("sortingOrder", sortingOrder);
  ar("flipX", flipX);
  ar("flipY", flipY);
}

void RegisterSpriteComponents() { ComponentRegistry::Register<SpriteRenderer>(); }

}  // namespace engine
