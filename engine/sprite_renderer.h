// SpriteRenderer: a sprite drawn in the world as a flat textured quad in the
// object's xy plane (basket frames, signs, icons). Its size in world units is
// the sprite's pixel size over its pixels per unit, placed around the
// sprite's pivot, then scaled by the transform. Sprites draw after the
// meshes of each camera, lower sortingOrder first and, within one order, the
// farthest first. Fields: "sprite" (content path), "color", "sortingOrder",
// "flipX", "flipY".
#pragma once

#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {

class SpriteRenderer : public Renderer {
  TN_COMPONENT(SpriteRenderer)
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  int sortingOrder = 0;

  // The quad in local space (empty without a sprite); flips mirror it about
  // the object's origin.
  Rect localRect() const;
  Bounds localBounds() const override;
  // The quad's corners in world space: bottom-left, top-left, top-right,
  // bottom-right (before flipping), and their texture coordinates.
  void GetWorldCorners(Vector3 (&corners)[4]) const;
  Rect uvRect() const;

  // Enabled sprite renderers on active objects, in the order they were enabled.
  static const std::vector<SpriteRenderer*>& All();

  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& archive) override;
};

void RegisterSpriteComponents();

}  // namespace engine
