/*
 * Turns a pointer position over an image into hits in the 3D scene its target camera draws.
 * Raycast gives up if the image is inactive or clipped, then has ScreenToCameraPixel take the
 * screen point through image-local and texture coordinates to a camera pixel. The target camera's
 * ray through that pixel collects colliders, and the image itself is added after them. Two cameras
 * take part: the one viewing the canvas and the one filling the image.
 */
#include "engine/ui/raw_image_raycast.h"

#include <climits>
#include <cmath>

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/physics_raycaster.h"
#include "engine/serialize.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

RawImage* RawImageRaycaster::image() const { return GetComponent<RawImage>(); }

void RawImageRaycaster::Awake() {
  if (RawImage* img = image()) img->raycastTarget = false;
}

const Camera* RawImageRaycaster::canvasCamera() const {
  RawImage* img = image();
  Canvas* c = img ? img->canvas() : nullptr;
  if (!c) return nullptr;
  const Canvas* root = c->rootCanvas();
  switch (root->renderMode) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return root->screenCamera();
    case RenderMode::WorldSpace: {
      const Camera* cam = root->worldCamera.get();
      return cam ? cam : Camera::main();
    }
  }
  return nullptr;
}

Camera* RawImageRaycaster::eventCamera() const { return targetCamera.get(); }

int RawImageRaycaster::sortOrderPriority() const {
  RawImage* img = image();
  Canvas* c = img ? img->canvas() : nullptr;
  if (c && c->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay) return c->effectiveSortingOrder();
  return INT_MIN;
}

int RawImageRaycaster::renderOrderPriority() const {
  RawImage* img = image();
  Canvas* c = img ? img->canvas() : nullptr;
  if (c && c->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay) return INT_MAX;
  return INT_MIN;
}

bool RawImageRaycaster::ScreenToCameraPixel(Vector2 screen, Vector2& pixel) const {
  RawImage* img = image();
  Camera* cam = targetCamera.get();
  RectTransform* rt = img ? img->rectTransform() : nullptr;
  // Without a target camera there is no mapping, so Raycast adds nothing, not even the image.
  if (!rt || !cam) return false;
  if (Canvas* c = img->canvas()) c->rootCanvas()->RefreshGeometry();
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screen, canvasCamera(), local))
    return false;
  const Rect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return false;
  // The rectangle's origin need not be zero: with r.x -100, width 200 and local.x 50, nx is 0.75.
  // A uvRect with x 0.5 and width 0.5 makes that u 0.875, or pixel 448 of a 512 wide texture.
  const float nx = (local.x - r.x) / r.width;
  const float ny = (local.y - r.y) / r.height;
  if (nx < 0 || nx > 1 || ny < 0 || ny > 1) return false;
  const Rect uv = img->uvRect;
  const float u = uv.x + nx * uv.width;
  const float v = uv.y + ny * uv.height;
  const float w = cam->targetTexture ? static_cast<float>(cam->targetTexture->width())
                                     : static_cast<float>(Screen::width());
  const float h = cam->targetTexture ? static_cast<float>(cam->targetTexture->height())
                                     : static_cast<float>(Screen::height());
  pixel = Vector2(u * w, v * h);
  return true;
}

void RawImageRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  RawImage* img = image();
  if (!img || !img->isActiveAndEnabled() || img->IsClipped()) return;
  Vector2 pixel;
  if (!ScreenToCameraPixel(eventData.position, pixel)) return;

  Canvas* own = img->canvas();
  // Depth is the image's index in the root canvas's draw order, so the third graphic gets 2; it
  // stays 0 without a canvas.
  int depth = 0;
  if (own) {
    const std::vector<Graphic*> order = own->rootCanvas()->GetGraphicsInDrawOrder();
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i] == img) depth = static_cast<int>(i);
  }
  auto add = [&](GameObject& go, float distance, Vector3 point, Vector3 normal) {
    RaycastResult r;
    r.gameObject = &go;
    r.module = this;
    r.distance = distance;
    r.index = static_cast<int>(results.size());
    r.depth = depth;
    r.sortingLayer = own ? own->sortingLayerID : 0;
    r.sortingOrder = own ? own->effectiveSortingOrder() : 0;
    r.worldPosition = point;
    r.worldNormal = normal;
    r.screenPosition = eventData.position;
    results.push_back(r);
  };

  Camera* cam = targetCamera.get();
  // A uvRect reaching past 0..1 can put the pixel outside the camera's area; colliders are then
  // skipped, but the image is still reported below.
  if (cam && cam->isActiveAndEnabled() && cam->pixelRect().Contains(pixel)) {
    // A layer must pass every mask: culling 0111 and eventMask 0110 leave 0110, and a
    // PhysicsRaycaster mask of 0100 on the camera narrows that to 0100.
    uint32_t mask = cam->cullingMask & eventMask;
    if (auto* own3d = cam->GetComponent<PhysicsRaycaster>()) mask &= own3d->eventMask;
    const Ray ray = cam->ScreenPointToRay(pixel);
    // Clip planes are measured along the camera's forward axis, so a slanted ray needs more
    // length: a depth of 100 with along 0.5 gives 200. A nearly perpendicular ray gets Infinity
    // instead of a division by almost zero.
    const float along = std::fabs(Vector3::Dot(ray.direction, cam->transform().forward()));
    const float maxDistance =
        along > 1e-6f ? (cam->farClipPlane - cam->nearClipPlane) / along : Physics::Infinity;
    Physics::RaycastAll(ray, hits_, maxDistance, mask);
    for (const RaycastHit& hit : hits_)
      if (Collider* c = hit.collider.get()) add(c->gameObject(), hit.distance, hit.point, hit.normal);
    hits_.clear();
  }
  // Infinite distance ranks the image behind the colliders that share its depth.
  add(img->gameObject(), Physics::Infinity, img->transform().position(), -img->transform().forward());
}

void RawImageRaycaster::Serialize(Archive& ar) {
  ar("targetCamera", targetCamera);
  ar("eventMask", eventMask);
}

}  // namespace engine
