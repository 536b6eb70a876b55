/*
 * Turns a pointer position into a ray through the sibling camera and appends one result for each
 * collider hit. The hits pass through a member buffer that is filled and emptied within each call.
 */
#include "engine/physics_raycaster.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/serialize.h"

namespace engine {

Camera* PhysicsRaycaster::eventCamera() const { return GetComponent<Camera>(); }

uint32_t PhysicsRaycaster::finalEventMask() const {
  Camera* cam = eventCamera();
  // Both masks must allow a layer: 0b0110 and 0b0011 leave 0b0010.
  return cam ? cam->cullingMask & eventMask : eventMask;
}

void PhysicsRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  Camera* cam = eventCamera();
  if (!cam || !cam->isActiveAndEnabled()) return;
  Rect viewport = cam->pixelRect();
  if (!viewport.Contains(eventData.position)) return;
  Ray ray = cam->ScreenPointToRay(eventData.position);
  // From the near plane to the far plane, measured along this ray.
  float along = std::fabs(Vector3::Dot(ray.direction, cam->transform().forward()));
  // An oblique ray travels farther between the planes: 100 units of depth at a cosine of 0.5 need
  // 200.
  float maxDistance = along > 1e-6f ? (cam->farClipPlane - cam->nearClipPlane) / along : Physics::Infinity;
  Physics::RaycastAll(ray, hits_, maxDistance, finalEventMask());
  for (const RaycastHit& hit : hits_) {
    Collider* c = hit.collider.get();
    if (!c) continue;
    RaycastResult r;
    r.gameObject = &c->gameObject();
    r.module = this;
    r.distance = hit.distance;
    r.worldPosition = hit.point;
    r.worldNormal = hit.normal;
    r.screenPosition = eventData.position;
    // The list is not cleared here, so indices continue after results already in it.
    r.index = static_cast<int>(results.size());
    results.push_back(r);
  }
  hits_.clear();
}

void PhysicsRaycaster::Serialize(Archive& ar) { ar("eventMask", eventMask); }

}  // namespace engine
