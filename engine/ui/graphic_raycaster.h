// Finds the UI graphics under a screen point, for the event system.
#pragma once

#include <vector>

#include "engine/event_data.h"

namespace engine {

class Canvas;
class Graphic;

// Goes on a canvas object. Reports every raycast-target graphic of its
// canvas under the point (inside its rectangle less its raycast padding, not
// clipped away by a mask, not vetoed by canvas groups or alpha tests, active
// and enabled; alpha does not matter), the topmost drawn first, with its
// drawing depth. Nested canvases with a raycaster of their own report their
// own graphics.
class GraphicRaycaster : public BaseRaycaster {
  TN_COMPONENT(GraphicRaycaster)
 public:
  enum class BlockingObjects { None = 0, TwoD = 1, ThreeD = 2, All = 3 };

  // Skip graphics that face away from the viewer.
  bool ignoreReversedGraphics = true;
  // Other objects that could block UI hits; only None is supported.
  BlockingObjects blockingObjects = BlockingObjects::None;

  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
  // The camera of a camera or world canvas (world: the main camera when it
  // has none); nullptr for overlay canvases.
  Camera* eventCamera() const override;
  bool isUiRaycaster() const override { return true; }
  // Overlay canvases: their sorting order, and the highest render order (so
  // they beat every camera canvas); the lowest of both otherwise.
  int sortOrderPriority() const override;
  int renderOrderPriority() const override;
  Canvas* canvas() const;

  void Serialize(Archive& archive) override;
};

}  // namespace engine
