// Base of everything a canvas draws (images, raw images, texts).
//
// Graphics draw in hierarchy order below their canvas: a parent before its
// children, earlier siblings before later ones, so later ones are on top.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

// A component that can veto a raycast hit on its object's graphics and on
// every graphic below it (canvas groups, masks, alpha-tested images).
struct ICanvasRaycastFilter {
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  virtual void SetColor(Color c);
  // Whether pointer raycasts can hit this graphic.
  bool raycastTarget = true;
  // Insets of the hit area: left, bottom, right, top; negative values grow it.
  Vector4 raycastPadding;

  RectTransform* rectTransform() const;
  // The nearest enabled canvas at or above this object.
  Canvas* canvas() const;

  // Colour multiplier set by transitions (button tints, toggle marks); the
  // transition is immediate, the duration is accepted for callers' sake.
  Color rendererColor() const { return rendererColor_; }
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  // The colour to draw with: color × renderer colour, alpha × canvas groups.
  Color drawColor() const;

  // Place in its root canvas's draw order (higher is drawn later, on top), or
  // -1 when it is not drawn (inactive, disabled, no canvas).
  int depth() const;

  // Whether the raycast filters at and above this object (canvas groups,
  // masks, alpha tests) let a hit at this screen point through. The
  // rectangle test itself is the raycaster's.
  virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

  // Clipping by the rectangle masks above (and on) this object, in world
  // space. IsClipped: the graphic lies wholly outside the clip rectangle.
  bool hasClipRect() const;
  Rect clipRect() const;
  bool IsClipped() const;

  // Sizes the rectangle to the content's own size (sprites, textures).
  virtual void SetNativeSize() {}

  // Bumped at every visual change, for a renderer to know what to rebuild.
  uint64_t revision() const { return revision_; }
  void SetVerticesDirty() { ++revision_; }
  // Marks the layout this graphic belongs to for rebuild.
  void SetLayoutDirty();

  // The enabled graphics of an object (usually one), or nullptr for none.
  static const std::vector<Graphic*>* EnabledOn(const GameObject& go);

  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& archive) override;

 protected:
  Graphic() = default;

 private:
  mutable RectTransform* rect_ = nullptr;  // the object's transform, once looked up
  mutable bool rectKnown_ = false;
  Color color_ = Color::white();
  Color rendererColor_ = Color::white();
  uint64_t revision_ = 0;
};

}  // namespace engine
