// Trousers and long skirts: placed where they belong; their cloth swing is
// set up a moment later.
#pragma once

#include "core/item_base.h"

namespace engine {
class DynamicBoneCollider;
}

class TrousersItem : public ItemBase {
  TN_COMPONENT(TrousersItem)
 public:
  engine::Ref<engine::DynamicBoneCollider> boneCollider;  // of the cloth swing

  engine::Routine ShowItem(engine::Ref<ItemBasket> fromBasket, std::vector<UnitCubePtr> cubes,
                           engine::Vector3 pos, int32_t top) override;

  void Serialize(engine::Archive& ar) override;
};
