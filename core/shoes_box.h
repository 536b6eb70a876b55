// The shoe box of the ad-recording scenes. Its wardrobe hands it the basket
// object itself and starts the three-argument placing routine, which skips
// the game-flow side of placing (progress, sounds, haptics).
#pragma once

#include "core/item_base.h"

class ShoesBox : public ItemBase {
  TN_COMPONENT(ShoesBox)
 public:
  using ItemBase::ShowItem;
  // Stands at local position `pos`, drops its body in and takes the colour of
  // relatedBasketObj (set before this starts).
  engine::Routine ShowItem(std::vector<UnitCubePtr> cubes, engine::Vector3 pos, int32_t top);

  // Content preparation against the ad scenes' items table.
  void RefreshCollider() override;
};
