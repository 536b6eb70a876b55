// Masks: the graphics below a mask are clipped to its rectangle and cannot be
// hit outside it.
#pragma once

#include "engine/component.h"
#include "engine/ui/graphic.h"

namespace engine {

class RectTransform;

// Clips to its rectangle, shrunk by `padding`; the graphics on its own object
// are clipped too.
class RectMask2D : public Component, public ICanvasRaycastFilter {
  TN_COMPONENT(RectMask2D)
 public:
  // Insets: left, bottom, right, top; negative values grow the clip area.
  Vector4 padding;

  RectTransform* rectTransform() const;
  // The padded rectangle in local space.
  Rect paddedRect() const;
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
  void Serialize(Archive& archive) override;
};

// Clips the graphics below it to the shape of its own graphic, taken here as
// its rectangle. The masking graphic itself is drawn only with
// showMaskGraphic.
class Mask : public Component, public ICanvasRaycastFilter {
  TN_COMPONENT(Mask)
 public:
  bool showMaskGraphic = true;

  RectTransform* rectTransform() const;
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
  void Serialize(Archive& archive) override;
};

}  // namespace engine
