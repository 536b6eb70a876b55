// The basket row of an ad-recording scene: the shoe-box baskets in a row
// that its own camera draws, scrolled by dragging sideways and selected by a
// tap, one at a time; no tasks, guidance, skins or arrows.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/event_data.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class AdItemBasket;
class AdTestController;

class AdTestBasket : public engine::Component {
  TN_COMPONENT(AdTestBasket)
 public:
  static constexpr float kOutZ = -25;

  engine::Ref<engine::Camera> basketCamera;
  std::vector<engine::Ref<AdItemBasket>> baskets;
  engine::Vector2 moveLimit;  // left and right bound of the row's x
  engine::Ref<AdTestController> levelController;

  // --- state ---
  engine::Vector3 defaultPos;
  bool moved = false;
  engine::Ref<AdItemBasket> select;
  float pressPos = 0;

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& data, engine::GameObject& obj);
  void OnDrag(engine::PointerEventData& data, engine::GameObject& obj);
  void OnPointerClick(engine::PointerEventData& data, engine::GameObject& obj);
  // Tweens the row's local z to 0 (in) or kOutZ (out).
  void MoveInOutScreen(bool moveIn, float duration);

  void Serialize(engine::Archive& ar) override;

 private:
  float PointerWorldX(const engine::PointerEventData& data, const engine::GameObject& touched) const;
};
