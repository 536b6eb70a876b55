// Conversions between screen points and UI rectangles.
//
// A null camera means a screen-space overlay canvas, whose world units are
// screen pixels: the screen point (x, y) looks straight down +z. Otherwise
// the camera's ray through the point is used (camera and world canvases).
#pragma once

#include "engine/math.h"

namespace engine {

class Camera;
class RectTransform;

namespace RectTransformUtility {
// The ray through a screen point.
Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint);
// Where the ray through a screen point meets the rectangle's plane; false
// when it runs parallel to it (or meets it behind the camera).
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector3& worldPoint);
// The same point in the rectangle's local space (pivot at the origin).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint);
// Whether the screen point falls inside the rectangle shrunk by `padding`
// (left, bottom, right, top; negative values grow it).
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                  const Camera* camera = nullptr, Vector4 padding = {});
Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
}  // namespace RectTransformUtility

}  // namespace engine
