/*
 * Takes over the cells and top layer it is given, moves to the local position and, when
 * relatedBasketObj is set, picks a material from that object's look before waiting one frame.
 */
#include "core/shoes_box.h"

#include "core/item_looks.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"

engine::Routine ShoesBox::ShowItem(std::vector<UnitCubePtr> cubes, engine::Vector3 pos, int32_t top) {
  placedCubes = std::move(cubes);
  topIndex = top;
  transform().SetLocalPosition(pos);
  // Eases the body from its current local height to 0, overshooting slightly before it settles.
  if (body) engine::DOLocalMoveY(*body, 0.0f, 0.3f).SetEase(engine::Ease::OutBack);
  if (relatedBasketObj) {
    matPath = ChooseLook(LookTable::ShoesBox, type, LookSourceOf(*relatedBasketObj, nullptr)).material();
    ApplyMatPath();
  }
  co_await engine::NextFrame{};
}

void ShoesBox::RefreshCollider() { RefreshColliderFrom("Config/AdItemData"); }
