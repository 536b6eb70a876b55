// One basket of the basket row: it shows its kind's frame and icon, holds the
// little item objects that stand for the items still to be placed, hands one
// out per placement and takes it back when an item is sent back, shakes when
// it cannot serve, points an arrow, may wear a bought or randomly chosen
// skin, and carries the progress weight of one item.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/item_data.h"
#include "core/item_type.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

class BasketSprite;
class UIEvent;
struct ItemsStoreTemplate;

class ItemBasket : public engine::Component {
  TN_COMPONENT(ItemBasket)
 public:
  // --- content ---
  engine::Ref<BasketSprite> frame;  // basket frame
  engine::Ref<BasketSprite> sign;   // hanger sign
  engine::Ref<BasketSprite> icon;   // kind icon
  engine::Ref<engine::Transform> arrow;
  engine::Ref<engine::Transform> itemNode;  // parent of the basket's item objects
  ItemType type = ItemType::Dress;
  engine::Ref<UIEvent> uiEvent;  // input relay, on a child of the basket
  engine::Ref<engine::Collider> collider;

  // --- state ---
  std::vector<engine::Ref<engine::GameObject>> items;      // still shown, in slot order
  std::vector<ItemDefaultState> states;                    // rest pose of each slot
  std::vector<engine::Ref<engine::GameObject>> hideItems;  // handed out to placed items
  bool isReplaced = false;                                 // wears a skin
  int32_t skinIndex = 0;                                   // the skin worn
  bool newUnlock = false;                                  // the skin was just bought: the basket glows
  int32_t LastCount = 0;                                   // items left (the size of items)
  float weight = 1;                                        // progress per item
  bool select = false;                                     // raised as the selected basket
  engine::Ref<engine::ParticleSystem> particle;            // the glow, or none
  // The task lock (a timed challenge on this basket).
  bool task = false;
  bool tasked = false;
  int32_t taskTime = 0;
  engine::Ref<engine::GameObject> lockObj;
  engine::Ref<engine::Animator> anim1;
  engine::Ref<engine::Animator> anim2;
  engine::Ref<engine::Animator> anim3;
  engine::Ref<engine::Transform> clock;
  bool move = false;   // a selection tween runs
  bool shake = false;  // a shake runs

  // Dresses the basket: the frame faces `eulerAngles` (the basket camera's),
  // frame, sign and icon follow the kind, and with `initData` the item
  // objects under itemNode and their rest poses are collected and the
  // weight is read from the items table. Returns weight x LastCount.
  float Init(engine::Vector3 eulerAngles, bool initData);
  // Raises (true) or lowers the basket.
  void Selected(bool value);
  // A haptic tap and a short sideways punch, unless one is running.
  void ShakeBasket();
  // Whether an item can be handed out now; an empty basket shakes instead.
  bool ItemEnoughToPlace();
  // Hides the last shown object and hands it out; nullptr when empty.
  engine::GameObject* PlaceItem();
  // Takes a handed-out object back into the first free slot.
  void RevertItem(engine::GameObject& obj);
  void ShowArrow(bool value);
  // Creates the glow of a just-bought skin, once.
  void TryShowParticle();
  // Wears the skin of a store offer.
  void DoReplace(const ItemsStoreTemplate& offer);
  // Wears a random owned skin of the kind, or stays as it is.
  void RandomReplace();
  // The share of items left, floored to hundredths ("0.75").
  std::string GetRate() const;
  // Puts a task lock of `time` seconds on the basket.
  void InitTaskLock(int32_t time);

  // The frame, sign and icon sprites of a kind ("" keeps the template's).
  static const char* FramePath(ItemType kind);
  static const char* SignPath(ItemType kind);
  static std::string IconPath(ItemType kind);
  // The skins of `kind` the player owns, ascending (the stored "{kind}_{n}").
  static std::vector<int32_t> OwnedSkins(ItemType kind, int32_t skinCount);

  void Serialize(engine::Archive& ar) override;

 private:
  // Frame angles and the kind's sprites.
  void DressLook(engine::Vector3 eulerAngles);
  // Replaces every shown object by the model of `skin` ("Dress_2") at
  // `path` ("*" stands for the old object's name). False, with one log line,
  // when no object could be replaced.
  bool ReplaceItems(const std::string& path, const std::string& skin);
  engine::Routine OpenLockRoutine();
};
