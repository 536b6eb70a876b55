/*
 * Places a dress by running the base placing routine beside its own steps: the object spends a
 * frame at local height 100, then jumps to its place, and 0.05 s later the bone collider gets its
 * radius.
 */
#include "core/dress_item.h"

#include "core/item_basket.h"
#include "core/item_looks.h"
#include "engine/bone_physics.h"
#include "engine/game_object.h"
#include "engine/transform.h"

engine::Routine DressItem::ShowItem(engine::Ref<ItemBasket> fromBasket, std::vector<UnitCubePtr> cubes,
                                    engine::Vector3 pos, int32_t top) {
  // Started first because it sets relatedBasketObj, which the look below is chosen from.
  StartCoroutine(ItemBase::ShowItem(fromBasket, std::move(cubes), pos, top));
  transform().SetLocalPosition({0, 100, 0});
  if (body) body->SetLocalEulerAngles({0, -3, 0});
  if (relatedBasketObj) {
    matPath =
        ChooseLook(LookTable::Dress, type, LookSourceOf(*relatedBasketObj, fromBasket.get())).material();
    ApplyMatPath();
  }
  co_await engine::NextFrame{};
  transform().SetLocalPosition(pos);
  co_await engine::WaitForSeconds(0.05f);
  if (boneCollider) boneCollider->radius = 25;
}

void DressItem::Serialize(engine::Archive& ar) {
  ItemBase::Serialize(ar);
  ar("boneCollider", boneCollider);
}
