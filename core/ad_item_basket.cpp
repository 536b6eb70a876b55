/*
 * Runs a basket that holds a stack of items, animates when selected and hands its items out one by
 * one. Init must run first, as it fills `items` and LastCount from the children of itemNode.
 * ItemEnoughToPlace then tells whether an item can be taken, and PlaceItem takes it. The `move`
 * and `shake` flags mark running tweens and are cleared when these complete.
 */
#include "core/ad_item_basket.h"

#include "core/basket_sprite.h"
#include "core/ui_event.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/particle_system.h"
#include "engine/tween.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {
// Compares raw enum numbers, so renumbering ItemType would change which kinds match.
bool IsTrousersKind(ItemType kind) {
  const int k = static_cast<int>(kind);
  return k == 9 || k == 24 || k == 32 || k == 60;
}
bool HasNamedIcon(ItemType kind) {
  const int k = static_cast<int>(kind);
  return k == 3 || k == 20 || k == 33 || k == 48;
}
}  // namespace

void AdItemBasket::Init(Vector3 eulerAngles) {
  if (frame) frame->transform().SetLocalEulerAngles(eulerAngles);
  if (IsTrousersKind(type)) {
    if (frame) frame->LoadSprite("UI/icon_tubiao_3");
    if (sign) sign->LoadSprite("UI/yijia3");
  }
  if (HasNamedIcon(type) && icon) icon->LoadSprite(std::string("UI/Icon/icon_") + ToString(type));
  items.clear();
  states.clear();
  LastCount = 0;
  if (!itemNode) return;
  for (engine::Transform* child : itemNode->children()) {
    // Items keep child order and PlaceItem takes from the back, so the last child leaves first.
    items.emplace_back(&child->gameObject());
    states.push_back({child->localPosition(), child->localEulerAngles(), child->localScale()});
    ++LastCount;
  }
}

void AdItemBasket::Selected(bool value) {
  if (select == value) return;
  move = true;
  // Cleared by hand because the DOKill below may stop a running shake before its completion
  // callback resets the flag.
  shake = false;
  select = value;
  engine::Transform& t = transform();
  engine::DOKill(t);
  engine::DOLocalMoveY(t, value ? 1.5f : 0.0f, 0.5f);
  // The callback holds a Ref and tests it, since the basket may be gone when the tween ends.
  Ref<AdItemBasket> self(this);
  engine::DOScale(t, value ? 1.2f : 1.0f, 0.5f).OnComplete([self] {
    if (self) self->move = false;
  });
}

void AdItemBasket::ShakeBasket() {
  if (shake) return;
  shake = true;
  Ref<AdItemBasket> self(this);
  engine::DOPunchRotation(transform(), Vector3(0, 0, 3), 1.0f, 10, 0.5f).OnComplete([self] {
    if (self) self->shake = false;
  });
}

bool AdItemBasket::ItemEnoughToPlace() {
  // A basket in motion refuses silently; only an empty one at rest shakes.
  if (move) return false;
  if (LastCount > 0) return true;
  if (!shake) ShakeBasket();
  return false;
}

GameObject* AdItemBasket::PlaceItem() {
  if (LastCount <= 0 || items.empty()) return nullptr;
  Ref<GameObject> obj = items.back();
  items.pop_back();
  // The object is hidden and kept in hideItems, not destroyed. Its entry in `states` stays.
  hideItems.push_back(obj);
  --LastCount;
  if (obj) obj->SetActive(false);
  return obj.get();
}

void AdItemBasket::Serialize(engine::Archive& ar) {
  ar("frame", frame);
  ar("sign", sign);
  ar("icon", icon);
  ar("arrow", arrow);
  ar("itemNode", itemNode);
  ar("type", type);
  ar("uiEvent", uiEvent);
  ar("collider", collider);
  ar("items", items);
  ar("states", states);
}
