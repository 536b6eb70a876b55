// Pairs of shoes: placed where they belong, coloured after the basket object.
#pragma once

#include "core/item_base.h"

class ShoesItem : public ItemBase {
  TN_COMPONENT(ShoesItem)
 public:
  engine::Routine ShowItem(engine::Ref<ItemBasket> fromBasket, std::vector<UnitCubePtr> cubes,
                           engine::Vector3 pos, int32_t top) override;
};
