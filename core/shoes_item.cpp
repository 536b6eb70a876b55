/*
 * Starts the base placing routine as a coroutine of its own, then sets the position and, given a
 * relatedBasketObj, the material chosen from that object and the basket.
 */
#include "core/shoes_item.h"

#include "core/item_basket.h"
#include "core/item_looks.h"
#include "engine/game_object.h"
#include "engine/transform.h"

engine::Routine ShoesItem::ShowItem(engine::Ref<ItemBasket> fromBasket, std::vector<UnitCubePtr> cubes,
                                    engine::Vector3 pos, int32_t top) {
  // cubes is moved away here, so nothing below may read it.
  StartCoroutine(ItemBase::ShowItem(fromBasket, std::move(cubes), pos, top));
  transform().SetLocalPosition(pos);
  if (relatedBasketObj) {
    matPath =
        ChooseLook(LookTable::Shoes, type, LookSourceOf(*relatedBasketObj, fromBasket.get())).material();
    ApplyMatPath();
  }
  co_await engine::NextFrame{};
}
