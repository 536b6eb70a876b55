// Pointer input through a raw image that shows what a camera draws into its
// target texture (the basket row's camera, for one): the relay sits on the
// RawImage, maps a screen point inside the image to the camera's pixel
// coordinates in that texture and casts the camera's ray from there, so the
// colliders the camera shows take pointer events as if they were on screen.
//
// It answers for the image: the image itself stops being a raycast target
// of its canvas's GraphicRaycaster, and the relay reports the colliders
// under the point (nearest first) and then the image itself, all at the
// image's drawing depth, so UI drawn over the image still hides them and the
// 3D scene behind the image stays hidden.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/event_data.h"
#include "engine/physics.h"

namespace engine {

class Camera;
class Canvas;
class RawImage;

class RawImageRaycaster : public BaseRaycaster {
  TN_COMPONENT(RawImageRaycaster)
 public:
  // The camera whose target texture the image shows.
  Ref<Camera> targetCamera;
  // Layers that take pointer events, on top of the camera's culling mask.
  uint32_t eventMask = 0xFFFFFFFFu;

  // The target camera's pixel position (in its target texture, or on the
  // screen when it has none) of a screen point; false when the point is not
  // on the image.
  bool ScreenToCameraPixel(Vector2 screenPoint, Vector2& cameraPixel) const;

  void Awake() override;
  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
  Camera* eventCamera() const override;
  bool isUiRaycaster() const override { return true; }
  int sortOrderPriority() const override;
  int renderOrderPriority() const override;
  void Serialize(Archive& archive) override;

 private:
  RawImage* image() const;
  // The camera the image's canvas is seen through; nullptr for overlays.
  const Camera* canvasCamera() const;
  std::vector<RaycastHit> hits_;
};

}  // namespace engine
