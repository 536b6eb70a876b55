// The wardrobe kind whose items stand on its floor or on other items
// (shelves, boxes, stacks of towels). Every drag event over a free spot
// places one item: the pointer's hit becomes a target cell, every block of
// the held footprint covering that cell is tried and the one whose centre is
// nearest the pointer wins. A straight run of placements that fills a row,
// column or stack shows the encouragement.
#pragma once

#include <vector>

#include "core/level_controller.h"  // before wardrobe_base.h: its inline SetController needs it
#include "core/placement_search.h"
#include "core/wardrobe_base.h"
#include "engine/collider.h"

class StackedWardrobe : public WardrobeBase {
  TN_COMPONENT(StackedWardrobe)
 public:
  // Content: the wall behind the grid, the floor slab under it and the tap box.
  engine::Ref<engine::BoxCollider> touchColliderBack;
  engine::Ref<engine::BoxCollider> touchColliderDown;
  engine::Ref<engine::BoxCollider> clickCollider;
  engine::Vector3 centerOffset;

  void RefreshCollider(const std::string& key, bool princess) override;
  void OnPointerDown(engine::PointerEventData& data, engine::GameObject& obj) override;
  void OnBeginDrag(engine::PointerEventData& data, engine::GameObject& obj) override;
  void OnDrag(engine::PointerEventData& data, engine::GameObject& obj) override;
  void OnPointerUp(engine::PointerEventData& data, engine::GameObject& obj) override;
  void OnPointerClick(engine::PointerEventData& data, engine::GameObject& obj) override;
  // Places one item of the held footprint around local point `pos`; the
  // created item's object, or nullptr.
  engine::GameObject* TryToPlaceObj(engine::Vector3 pos) override;
  void Encourage(engine::Vector3 curPos, const ItemData& size) override;

  // The target for a hit on a face looking toward the camera (local `pos`):
  // the cell where an item of the held height must stand for its top to
  // reach the layer hit, or the none-position.
  engine::Vector3 InversePosition(engine::Vector3 pos) const;
  // The same for an item `held` cells tall.
  engine::Vector3 InversePosition(engine::Vector3 pos, int held) const;
  // The block of len x wid x hei cells with front-left bottom corner at
  // (x, cube.y, z), rows growing toward the camera (z, z - 1, ...), when it
  // fits: under the ceiling, every cell free and every base cell standing on
  // a filled one. Fills `out` and answers true, or answers false (and may
  // show the ghost over the target's column).
  bool GetPlaceCubes(const UnitCube& cube, int z, int x, int wid, int len, int hei,
                     std::vector<UnitCubePtr>& out);
  // The same, returning the block (empty when it does not fit).
  std::vector<UnitCubePtr> GetPlaceCubes(const UnitCube& cube, int z, int x, int wid, int len, int hei);

  void Serialize(engine::Archive& ar) override;

 private:
  // Shows the ghost over the free part of the target's column.
  void ShowClippedGhost(const UnitCube& cube, int hei);
  bool BasketCanGive() const;

  std::vector<UnitCubePtr> scratch_;  // candidate blocks of one search
};
