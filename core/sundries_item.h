// Everything small (towels, socks, underwear, bags, jewellery...): its
// material and often its model follow the basket object it stands for.
#pragma once

#include "core/item_base.h"

class SundriesItem : public ItemBase {
  TN_COMPONENT(SundriesItem)
 public:
  engine::Ref<engine::MeshFilter> filter;  // holds the model's mesh

  engine::Routine ShowItem(engine::Ref<ItemBasket> fromBasket, std::vector<UnitCubePtr> cubes,
                           engine::Vector3 pos, int32_t top) override;

  void Serialize(engine::Archive& ar) override;
};
