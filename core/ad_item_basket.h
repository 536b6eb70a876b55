// The reduced basket of the ad-recording scenes: it shows its kind's frame
// and icon, holds its item objects, hands them out and shakes, but has no
// skins, weight, arrow or taking back.
#pragma once

#include <cstdint>
#include <vector>

#include "core/item_data.h"
#include "core/item_type.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Collider;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

class BasketSprite;
class UIEvent;

class AdItemBasket : public engine::Component {
  TN_COMPONENT(AdItemBasket)
 public:
  engine::Ref<BasketSprite> frame;
  engine::Ref<BasketSprite> sign;
  engine::Ref<BasketSprite> icon;
  engine::Ref<engine::Transform> arrow;
  engine::Ref<engine::Transform> itemNode;
  ItemType type = ItemType::Dress;
  engine::Ref<UIEvent> uiEvent;
  engine::Ref<engine::Collider> collider;
  std::vector<engine::Ref<engine::GameObject>> items;
  std::vector<ItemDefaultState> states;
  std::vector<engine::Ref<engine::GameObject>> hideItems;
  bool isReplaced = false;
  int32_t skinIndex = 0;
  bool newUnlock = false;
  int32_t LastCount = 0;
  bool select = false;
  bool move = false;
  bool shake = false;

  // Frame angles, the kind's sprites and the item objects under itemNode.
  void Init(engine::Vector3 eulerAngles);
  void Selected(bool value);
  void ShakeBasket();
  bool ItemEnoughToPlace();
  engine::GameObject* PlaceItem();

  void Serialize(engine::Archive& ar) override;
};
