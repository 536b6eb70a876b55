/*
 * Fills a single row of slots, the cells of cubes[0][0], as the player drags over the walls of the
 * wardrobe. OnDrag tells from the surface normal which wall was hit, TryPlace passes the point to
 * the wardrobe it belongs to, and TryToPlaceObj fills the slot at that x. Each success goes on to
 * Encourage, which counts neighbouring placements, also across related wardrobes. Dragging places
 * items only while the controller is in the Place state.
 */
#include "core/arrayed_wardrobe.h"

#include <cmath>
#include <string>

#include "core/config_tables.h"
#include "core/game_manager_hooks.h"
#include "core/item_base.h"
#include "core/item_basket.h"
#include "core/item_placing.h"
#include "core/level_controller.h"
#include "core/placement_search.h"
#include "engine/log.h"
#include "engine/transform.h"

using engine::GameObject;
using engine::PointerEventData;
using engine::Vector3;

namespace {

// Wall hits move this far inward, so that the slot next to the wall is chosen.
const Vector3 kHalfSlot{0.5f, 0, 0};

}  // namespace

void ArrayedWardrobe::OnDrag(PointerEventData& data, GameObject& obj) {
  WardrobeBase::OnDrag(data, obj);
  if (!controller || controller->state != LevelState::Place) return;

  const engine::RaycastResult& hit = data.pointerCurrentRaycast;
  GameObject* hitObj = hit.gameObject.get();
  if (!hitObj || !controller->CanPlaceItem(*this)) {
    controller->HideRed();
    return;
  }
  ArrayedWardrobe* found = hitObj->GetComponentInParent<ArrayedWardrobe>();
  if (!found) return;

  float pitch = transform().localEulerAngles().x;
  if (pitch > 180) pitch -= 360;
  // Seen from up, the back wall's normal is at -90 degrees plus the pitch. With a pitch of 10 it
  // is -80, and -80 - 10 + 90 gives 0.
  if (std::fabs(SignedAngleAboutX(Vector3::up(), hit.worldNormal) - pitch + 90) < 1) {
    TryPlace(*found, hit.worldPosition);  // a face looking toward the camera: the back wall
    return;
  }
  // Without pitch, the inside of the left wall is at -90 about z and that of the right wall at 90,
  // so the sign tells them apart.
  const float side = SignedAngleAboutZ(Vector3::up(), hit.worldNormal);
  if (std::fabs(side - pitch + 90) <= 1) {
    TryPlace(*found, hit.worldPosition + kHalfSlot);  // the inside of the left wall
  } else if (std::fabs(side - pitch - 90) <= 1) {
    TryPlace(*found, hit.worldPosition - kHalfSlot);  // the inside of the right wall
  }
}

void ArrayedWardrobe::TryPlace(ArrayedWardrobe& arrayed, Vector3 worldPos) {
  if (&arrayed == this) {
    TryToPlaceObj(transform().InverseTransformPoint(worldPos));
    return;
  }
  // The point is converted with the related wardrobe's own transform, since its slots are in its
  // local space. A wardrobe that is neither this one nor related is ignored.
  for (const auto& related : relatedWardrobe)
    if (related.get() == &arrayed) arrayed.TryToPlaceObj(arrayed.transform().InverseTransformPoint(worldPos));
}

bool ArrayedWardrobe::IsThereEnoughSpace(const ItemData& data) const {
  // The item is measured against minSize, the smallest unit, not against the whole wardrobe: a
  // Length of 2 does not fit a minSize.Length of 1, however many slots are free.
  return minSize.Length >= static_cast<float>(data.Length) &&
         minSize.Width >= static_cast<float>(data.Width) && minSize.Height >= static_cast<float>(data.Height);
}

GameObject* ArrayedWardrobe::TryToPlaceObj(Vector3 q) {
  if (!controller || cubes.empty() || cubes[0].empty()) return nullptr;
  ItemBasket* basket = controller->curBasket.get();
  const ItemData size = controller->curData();
  for (const UnitCubePtr& cell : cubes[0][0]) {
    if (!(std::fabs(q.x - cell->pos.x) < 0.5f)) continue;
    // The slot under the pointer is taken, so the attempt ends here and no neighbouring slot is
    // tried.
    if (!cell->isEmpty) {
      controller->HideRed();
      return nullptr;
    }
    if (!IsThereEnoughSpace(size)) {
      // The red mark is shown only if the basket still has something to place; an empty basket is
      // not a question of space.
      if (basket && basket->ItemEnoughToPlace())
        controller->ShowRed(transform().TransformPoint(cell->pos), Vector3());
      continue;
    }

    controller->HideRed();
    if (!basket || !basket->ItemEnoughToPlace()) return nullptr;
    // The slot is claimed before the item is created and given back if that fails, so a failed
    // creation does not block it.
    cell->isEmpty = false;
    ItemBase* item = CreatePlacedItem(*this, *controller, basket);
    if (!item) {
      cell->isEmpty = true;
      return nullptr;
    }
    Encourage(cell->pos, size);
    if (IGameManager* gm = GameManagerInstance()) gm->GuidedPlacement(PlacedIn::Arrayed);
    AddFilledCubes(1);
    GameObject& made = item->gameObject();
    StartShowItem(*item, *basket, {cell}, cell->pos, 0);
    return &made;
  }
  return nullptr;
}

void ArrayedWardrobe::Encourage(Vector3 curPos, const ItemData& size) {
  if (xCapacity == 0) return;
  // lastCreate marks the wardrobe of the latest placement. Setting it here and clearing it on the
  // related ones lets the next call see that the stroke has moved over.
  lastCreate = true;
  bool handedOver = false;  // the last placement of the stroke was in a related wardrobe
  for (const auto& related : relatedWardrobe) {
    auto* other = dynamic_cast<ArrayedWardrobe*>(related.get());
    if (other && other->lastCreate) {
      other->lastCreate = false;
      handedOver = true;
    }
  }
  // A move from a related wardrobe, or the very first placement, starts the count again at 1.
  if (handedOver || num == 0) {
    num = 1;
  } else if (std::fabs(std::fabs(lastPos.x - curPos.x) - static_cast<float>(size.Length)) < 0.01f) {
    ++num;
  }
  lastPos = curPos;
  // The test is for equality, so going past xCapacity does not trigger it again.
  if (num == xCapacity) {
    if (IGameManager* gm = GameManagerInstance()) gm->ShowEncourage();
  }
}

void ArrayedWardrobe::RefreshCollider(const std::string& key, bool princess) {
  WardrobeBase::RefreshCollider(key, princess);
  const bool hasRow = princess ? PrincessWardrobeTemplateData::Instance()->Tem(key) != nullptr
                               : WardrobeTemplateData::Instance()->Tem(key) != nullptr;
  // If the key has no row in the table chosen by princess, the colliders below keep their size and
  // position.
  if (!hasRow) return;
  const float len = settings.Length, wid = settings.Width, hei = settings.Height;
  if (touchCollider_back) {
    // The plate is 1 thick and begins where the interior ends: with a width of 4 its centre is at
    // 2.5, so it spans 2 to 3.
    touchCollider_back->size = Vector3(len, hei, 1);
    touchCollider_back->center = Vector3::forward() * ((wid + 1) * 0.5f) + centerOffset;
  }
  if (touchCollider_left) {
    // The side plates also lie just outside the interior: with a length of 6 the left centre is at
    // -3.05, and the plate spans -3.1 to -3.
    touchCollider_left->size = Vector3(0.1f, hei, wid);
    touchCollider_left->center = Vector3::left() * ((len + 0.1f) * 0.5f) + centerOffset;
  }
  if (touchCollider_right) {
    touchCollider_right->size = Vector3(0.1f, hei, wid);
    touchCollider_right->center = Vector3::right() * ((len + 0.1f) * 0.5f) + centerOffset;
  }
  if (clickCollider) {
    clickCollider->size = Vector3(len, hei, wid);
    clickCollider->center = centerOffset;
  }
}

void ArrayedWardrobe::Serialize(engine::Archive& ar) {
  WardrobeBase::Serialize(ar);
  ar("touchCollider_back", touchCollider_back);
  ar("touchCollider_left", touchCollider_left);
  ar("touchCollider_right", touchCollider_right);
  ar("clickCollider", clickCollider);
  ar("centerOffset", centerOffset);
}
