/*
 * Tests screen points against the rectangles of two mask components, letting a point through
 * whenever the mask is inactive or has no RectTransform.
 */
#include "engine/ui/mask.h"

#include "engine/serialize.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

RectTransform* RectMask2D::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Rect RectMask2D::paddedRect() const {
  RectTransform* rt = rectTransform();
  if (!rt) return Rect();
  Rect r = rt->rect();
  // Minimum edges add their inset and maximum edges subtract theirs: a rectangle from 0 to 100
  // with padding.x 10 and padding.z 20 spans 10 to 80.
  return Rect::MinMaxRect(r.xMin() + padding.x, r.yMin() + padding.y, r.xMax() - padding.z,
                          r.yMax() - padding.w);
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
  if (!isActiveAndEnabled()) return true;
  RectTransform* rt = rectTransform();
  if (!rt) return true;
  return RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera, padding);
}

void RectMask2D::Serialize(Archive& ar) { ar("padding", padding); }

RectTransform* Mask::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
  if (!isActiveAndEnabled()) return true;
  RectTransform* rt = rectTransform();
  if (!rt) return true;
  // No padding is passed, so the full rectangle accepts hits, whatever shape the masking graphic
  // draws.
  return RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

void Mask::Serialize(Archive& ar) { ar("showMaskGraphic", showMaskGraphic); }

}  // namespace engine
