#include "engine/ui/rect_transform_utility.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 screenPoint) {
  if (camera) return camera->ScreenPointToRay(screenPoint);
  return Ray({screenPoint.x, screenPoint.y, -100.0f}, Vector3::forward());
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
  worldPoint = Vector3::zero();
  Ray ray = ScreenPointToRay(camera, screenPoint);
  Vector3 normal = rect.rotation() * Vector3::back();
  float denom = Vector3::Dot(ray.direction, normal);
  if (std::fabs(denom) < 1e-6f) return false;
  float distance = Vector3::Dot(rect.position() - ray.origin, normal) / denom;
  // Without a camera the ray is a line through the screen point; a camera
  // does not see behind itself.
  if (camera && distance < 0) return false;
  worldPoint = ray.GetPoint(distance);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
  localPoint = Vector2::zero();
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  Vector3 local = rect.InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera, Vector4 padding) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  Rect r = rect.rect();
  return local.x >= r.xMin() + padding.x && local.x < r.xMax() - padding.z &&
         local.y >= r.yMin() + padding.y && local.y < r.yMax() - padding.w;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
  if (camera) {
    Vector3 p = camera->WorldToScreenPoint(worldPoint);
    return {p.x, p.y};
  }
  return {worldPoint.x, worldPoint.y};
}

}  // namespace engine
