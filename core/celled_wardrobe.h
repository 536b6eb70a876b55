// A wardrobe that is a flat grid of cells seen from above, such as a drawer
// with compartments: items take Length x Width cells of its single layer,
// chosen by the nearest-centre search of the stacked kind, without support
// or height rules.
#pragma once

#include <string>
#include <vector>

#include "core/wardrobe_base.h"
#include "engine/collider.h"

class CelledWardrobe : public WardrobeBase {
  TN_COMPONENT(CelledWardrobe)
 public:
  // --- content ---
  engine::Ref<engine::BoxCollider> touchCollider;  // the drawer's floor
  engine::Ref<engine::BoxCollider> clickCollider;
  engine::Vector3 centerOffset;

  void OnDrag(engine::PointerEventData& data, engine::GameObject& obj) override;
  // `position` in this wardrobe's local space.
  engine::GameObject* TryToPlaceObj(engine::Vector3 position) override;
  void Encourage(engine::Vector3 curPos, const ItemData& size) override;
  void RefreshCollider(const std::string& key, bool princess) override;

  // The len x wid cells of layer 0 from (x, z) towards +x and -z, or an
  // empty list when one is outside the grid or filled.
  std::vector<UnitCubePtr> GetPlaceCubes(int32_t z, int32_t x, int32_t wid, int32_t len) const;

  void Serialize(engine::Archive& ar) override;
};
