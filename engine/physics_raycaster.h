// Finds the colliders under the pointer through the camera on the same object.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/event_data.h"
#include "engine/physics.h"

namespace engine {

class PhysicsRaycaster : public BaseRaycaster {
  TN_COMPONENT(PhysicsRaycaster)
 public:
  // Layers that take pointer events, on top of the camera's culling mask.
  uint32_t eventMask = 0xFFFFFFFFu;

  Camera* eventCamera() const override;
  uint32_t finalEventMask() const;
  // Hits along the camera ray through the pointer between the near and far
  // planes, nearest first; nothing when the pointer is outside the camera's
  // viewport.
  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
  void Serialize(Archive& archive) override;

 private:
  std::vector<RaycastHit> hits_;
};

}  // namespace engine
