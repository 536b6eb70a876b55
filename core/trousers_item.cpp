/*
 * Starts the base placing routine, sets position and material at once, and adjusts the bone
 * collider after a short wait.
 */
#include "core/trousers_item.h"

#include "core/item_basket.h"
#include "core/item_looks.h"
#include "engine/bone_physics.h"
#include "engine/game_object.h"
#include "engine/transform.h"

engine::Routine TrousersItem::ShowItem(engine::Ref<ItemBasket> fromBasket, std::vector<UnitCubePtr> cubes,
                                       engine::Vector3 pos, int32_t top) {
  // cubes is moved into the base routine and is empty of use from here on.
  StartCoroutine(ItemBase::ShowItem(fromBasket, std::move(cubes), pos, top));
  transform().SetLocalPosition(pos);
  if (relatedBasketObj) {
    matPath =
        ChooseLook(LookTable::Trousers, type, LookSourceOf(*relatedBasketObj, fromBasket.get())).material();
    ApplyMatPath();
  }
  co_await engine::WaitForSeconds(0.05f);
  // Runs only after the 0.05 second wait; without a collider it is skipped.
  if (boneCollider) boneCollider->radius = 20;
}

void TrousersItem::Serialize(engine::Archive& ar) {
  ItemBase::Serialize(ar);
  ar("boneCollider", boneCollider);
}
