/*
 * Turns the controller's selected row into a live item standing in a wardrobe. The path picks the
 * prefab, the instance goes under the wardrobe's placing parent, and its pointer events are wired
 * before it joins the item list. StartShowItem is a separate, later step, since it needs the cells
 * and position.
 */
#include "core/item_placing.h"

#include "core/item_base.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/ui_event.h"
#include "core/wardrobe_base.h"
#include "engine/engine.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/resources.h"

using engine::GameObject;
using engine::PointerEventData;
using engine::Ref;

std::string PlacedItemPath(const LevelController& controller, const ItemBasket* basket) {
  std::string path = controller.ItemPath();
  // skinIndex counts only for a replaced basket: "Items/Dress" with skin 2 gives "Items/Dress_2".
  if (basket && basket->isReplaced) path += "_" + std::to_string(basket->skinIndex);
  return path;
}

ItemBase* CreatePlacedItem(WardrobeBase& wardrobe, LevelController& controller, const ItemBasket* basket) {
  const std::string path = PlacedItemPath(controller, basket);
  auto prefab = engine::Resources::Load<engine::Prefab>(path);
  GameObject* obj = prefab ? engine::Instantiate(*prefab, wardrobe.itemPlacePos.get()) : nullptr;
  ItemBase* item = obj ? obj->GetComponent<ItemBase>() : nullptr;
  if (!item) {
    engine::Debug::LogError("No item at \"" + path + "\"!");
    // An instance without an ItemBase is removed at once, so a failed call leaves the wobble phase
    // and the item list untouched.
    if (obj) engine::DestroyImmediate(obj);
    return nullptr;
  }

  UIEvent* relay = item->uiEvent ? item->uiEvent.get() : obj->GetComponent<UIEvent>();
  if (relay) {
    // The listeners test this reference on each event, so nothing is called once it is empty.
    Ref<WardrobeBase> self(wardrobe);
    using Handler = void (WardrobeBase::*)(PointerEventData&, GameObject&);
    auto forward = [self](Handler handler) {
      return [self, handler](PointerEventData& data, GameObject& from) {
        if (WardrobeBase* w = self.get()) (w->*handler)(data, from);
      };
    };
    relay->onPointerDown.AddListener(forward(&WardrobeBase::OnPointerDown));
    relay->onBeginDrag.AddListener(forward(&WardrobeBase::OnBeginDrag));
    relay->onDrag.AddListener(forward(&WardrobeBase::OnDrag));
    relay->onPointerUp.AddListener(forward(&WardrobeBase::OnPointerUp));
    relay->onPointerClick.AddListener(forward(&WardrobeBase::OnPointerClick));
  }
  item->wardrobeBase = &wardrobe;

  // Each item wobbles in the phase opposite to the one placed before it.
  if (controller.AnimReverse) {
    // With the flag starting false, the second, fourth and later even items are reversed.
    item->SetBackForward();
    controller.AnimReverse = false;
  } else {
    controller.AnimReverse = true;
  }
  wardrobe.AddItem(*item);
  return item;
}

void StartShowItem(ItemBase& item, ItemBasket& basket, std::vector<UnitCubePtr> cells, engine::Vector3 pos,
                   int top) {
  item.StartCoroutine(item.ShowItem(Ref<ItemBasket>(basket), std::move(cells), pos, top));
}
