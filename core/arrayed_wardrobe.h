// A wardrobe that is a row of slots along its length, such as a hanging
// rail: one layer of one row, each cell spanning the whole width and height.
// Every item takes exactly one slot, whatever its footprint, provided the
// footprint fits into a slot. Related arrayed wardrobes (the two halves of a
// rail) accept drops aimed at each other.
#pragma once

#include <string>

#include "core/wardrobe_base.h"
#include "engine/collider.h"

class ArrayedWardrobe : public WardrobeBase {
  TN_COMPONENT(ArrayedWardrobe)
 public:
  // --- content ---
  engine::Ref<engine::BoxCollider> touchCollider_back;   // the wall behind the slots
  engine::Ref<engine::BoxCollider> touchCollider_left;   // the left wall
  engine::Ref<engine::BoxCollider> touchCollider_right;  // the right wall
  engine::Ref<engine::BoxCollider> clickCollider;
  engine::Vector3 centerOffset;

  // This wardrobe took the last placement among itself and its related ones.
  bool lastCreate = false;

  void OnDrag(engine::PointerEventData& data, engine::GameObject& obj) override;
  // `position` in this wardrobe's local space.
  engine::GameObject* TryToPlaceObj(engine::Vector3 position) override;
  void Encourage(engine::Vector3 curPos, const ItemData& size) override;
  void RefreshCollider(const std::string& key, bool princess) override;

  // Places at `worldPos` in `arrayed` when it is this wardrobe or one of its
  // related wardrobes.
  void TryPlace(ArrayedWardrobe& arrayed, engine::Vector3 worldPos);
  // Whether a footprint fits into one slot.
  bool IsThereEnoughSpace(const ItemData& data) const;

  void Serialize(engine::Archive& ar) override;
};
