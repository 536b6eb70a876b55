/*
 * Converts screen points to world and local points on a rectangle by casting a ray onto its plane.
 * Each test builds on the previous one: containment asks for the local point, which asks for the
 * world point, which asks for the ray. A failure at any stage is passed up as false, with the
 * output point left at zero.
 */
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
  // Ordinary ray and plane intersection. For an overlay ray from z -100 and an unrotated rectangle
  // at z 0, this is -100 / -1 = 100.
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
  // Project onto the rectangle's world axes (UI hierarchies are not skewed).
  // A rectangle scaled to nothing has no inside.
  const Matrix4x4& m = rect.localToWorldMatrix();
  Vector3 d{world.x - m.m[0][3], world.y - m.m[1][3], world.z - m.m[2][3]};
  Vector3 ax{m.m[0][0], m.m[1][0], m.m[2][0]};
  Vector3 ay{m.m[0][1], m.m[1][1], m.m[2][1]};
  float lx = ax.sqrMagnitude(), ly = ay.sqrMagnitude();
  // Guards the divisions below; the limit applies to squared lengths.
  if (lx < 1e-20f || ly < 1e-20f) return false;
  // Dividing by the squared axis length removes the scale: with an x axis of (2, 0, 0) and a
  // distance of 10, the local x is 20 / 4 = 5.
  localPoint = {Vector3::Dot(d, ax) / lx, Vector3::Dot(d, ay) / ly};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera, Vector4 padding) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  Rect r = rect.rect();
  // The lower edges count as inside and the upper ones do not, so rectangles that share an edge do
  // not both claim a point on it.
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
