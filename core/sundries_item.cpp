/*
 * Starts the base placing routine, sets the position, then takes both material and mesh from one
 * look chosen by relatedBasketObj and the basket. Without that object the current look stays.
 */
#include "core/sundries_item.h"

#include "core/item_basket.h"
#include "core/item_looks.h"
#include "engine/game_object.h"
#include "engine/renderer.h"
#include "engine/transform.h"

engine::Routine SundriesItem::ShowItem(engine::Ref<ItemBasket> fromBasket, std::vector<UnitCubePtr> cubes,
                                       engine::Vector3 pos, int32_t top) {
  StartCoroutine(ItemBase::ShowItem(fromBasket, std::move(cubes), pos, top));
  transform().SetLocalPosition(pos);
  if (relatedBasketObj) {
    const ItemLook look =
        ChooseLook(LookTable::Sundries, type, LookSourceOf(*relatedBasketObj, fromBasket.get()));
    matPath = look.material();
    meshPath = look.mesh;
    // Several materials are loaded as a list; a single one goes through matPath.
    if (look.materials.size() > 1)
      LoadMaterials(look.materials);
    else
      ApplyMatPath();
    // An empty mesh path keeps the current model.
    if (!meshPath.empty()) LoadMesh(filter.get(), meshPath);
  }
  co_await engine::NextFrame{};
}

void SundriesItem::Serialize(engine::Archive& ar) {
  ItemBase::Serialize(ar);
  ar("filter", filter);
}
