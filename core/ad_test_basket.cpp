/*
 * Turns the pointer events of the baskets into either a sideways scroll of the whole row or the
 * selection of one basket. Awake subscribes to each basket's event relay. A press stores the row's
 * position and the pointer's x, a drag places the row relative to those two values, and a click
 * selects only if no drag came in between. The selection is then reported to the controller in
 * levelController.
 */
#include "core/ad_test_basket.h"

#include <algorithm>

#include "core/ad_item_basket.h"
#include "core/ad_test_controller.h"
#include "core/ui_event.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"

using engine::GameObject;
using engine::PointerEventData;
using engine::Vector3;

void AdTestBasket::Awake() {
  engine::Camera* cam = basketCamera.get();
  if (cam) cam->depth = -1;
  const Vector3 angles = cam ? cam->transform().localEulerAngles() : Vector3();
  engine::Ref<AdTestBasket> self(this);
  using Handler = void (AdTestBasket::*)(PointerEventData&, GameObject&);
  auto forward = [self](Handler handler) {
    return [self, handler](PointerEventData& data, GameObject& obj) {
      if (AdTestBasket* row = self.get()) (row->*handler)(data, obj);
    };
  };
  for (const auto& ref : baskets) {
    AdItemBasket* basket = ref.get();
    if (!basket) continue;
    basket->Init(angles);
    if (UIEvent* relay = basket->uiEvent.get()) {
      relay->onPointerDown.AddListener(forward(&AdTestBasket::OnPointerDown));
      // The start of a drag goes to OnDrag as well, so moved is set from the first drag event on
      // and the click that ends the drag selects nothing.
      relay->onBeginDrag.AddListener(forward(&AdTestBasket::OnDrag));
      relay->onDrag.AddListener(forward(&AdTestBasket::OnDrag));
      relay->onPointerClick.AddListener(forward(&AdTestBasket::OnPointerClick));
    }
  }
}

float AdTestBasket::PointerWorldX(const PointerEventData& data, const GameObject& touched) const {
  const engine::Camera* cam = basketCamera.get();
  if (!cam) return data.position.x;
  // The distance to the touched object serves as the depth, so that the x is measured about where
  // that object lies.
  const float distance = Vector3::Distance(touched.transform().position(), cam->transform().position());
  return cam->ScreenToWorldPoint(Vector3(data.position.x, data.position.y, distance)).x;
}

void AdTestBasket::OnPointerDown(PointerEventData& data, GameObject& obj) {
  moved = false;
  defaultPos = transform().position();
  pressPos = PointerWorldX(data, obj);
}

void AdTestBasket::OnDrag(PointerEventData& data, GameObject& obj) {
  moved = true;
  if (moveLimit.x >= moveLimit.y) return;  // no room to scroll
  const Vector3 pos = transform().position();
  // The offset is taken from the press, not from the last event, so nothing accumulates. With the
  // row at 2, a press at 1 and the pointer now at 4, x would be 5; a moveLimit of -3 to 3 holds it
  // at 3.
  const float x =
      std::max(std::min(defaultPos.x + (PointerWorldX(data, obj) - pressPos), moveLimit.y), moveLimit.x);
  transform().SetPosition(Vector3(x, pos.y, pos.z));
}

void AdTestBasket::OnPointerClick(PointerEventData&, GameObject& obj) {
  if (moved) return;
  engine::Transform* parent = obj.transform().parent();
  AdItemBasket* basket = parent ? parent->gameObject().GetComponent<AdItemBasket>() : nullptr;
  if (!basket) return;
  // The old basket is deselected before the comparison, so a second tap on the same basket only
  // clears the selection.
  AdItemBasket* current = select.get();
  if (current) current->Selected(false);
  if (current == basket) {
    select = nullptr;
    if (AdTestController* c = levelController.get()) c->ClearSelect();
    return;
  }
  select = basket;
  basket->Selected(true);
  if (AdTestController* c = levelController.get()) c->SetCurSelect(*basket);
}

void AdTestBasket::MoveInOutScreen(bool moveIn, float duration) {
  // A slide still running is stopped first, or two tweens would drive the same z.
  engine::DOKill(transform());
  engine::DOLocalMoveZ(transform(), moveIn ? 0.0f : kOutZ, duration);
}

void AdTestBasket::Serialize(engine::Archive& ar) {
  ar("basketCamera", basketCamera);
  ar("baskets", baskets);
  ar("moveLimit", moveLimit);
  ar("levelController", levelController);
}
