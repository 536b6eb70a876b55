// Dresses, shirts and coats: they hang down from high above their place,
// turned a little, and their cloth swing is set up once they hang.
#pragma once

#include "core/item_base.h"

namespace engine {
class DynamicBoneCollider;
}

class DressItem : public ItemBase {
  TN_COMPONENT(DressItem)
 public:
  engine::Ref<engine::DynamicBoneCollider> boneCollider;  // of the cloth swing

  engine::Routine ShowItem(engine::Ref<ItemBasket> fromBasket, std::vector<UnitCubePtr> cubes,
                           engine::Vector3 pos, int32_t top) override;

  void Serialize(engine::Archive& ar) override;
};
