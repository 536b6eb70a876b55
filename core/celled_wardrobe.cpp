/*
 * Places items on a grid of cells in the lowest layer, where an item covers as many cells as its
 * footprint. OnDrag lets through upward faces, TryToPlaceObj finds the touched cell and asks
 * FindNearestPlacement for the closest free block, and GetPlaceCubes answers whether a block fits.
 * The chosen cells are then claimed, the item is created and shown, and Encourage counts runs
 * along x or z.
 */
#include "core/celled_wardrobe.h"

#include <cmath>

#include "core/config_tables.h"
#include "core/game_manager_hooks.h"
#include "core/item_base.h"
#include "core/item_basket.h"
#include "core/item_placing.h"
#include "core/level_controller.h"
#include "core/placement_search.h"
#include "engine/transform.h"

using engine::GameObject;
using engine::PointerEventData;
using engine::Vector3;

namespace {

bool NearStep(float delta, int32_t step) {
  // The sign is dropped, so a step of 2 matches 2 and -2 alike.
  return std::fabs(std::fabs(delta) - static_cast<float>(step)) < 0.001f;
}

}  // namespace

void CelledWardrobe::OnDrag(PointerEventData& data, GameObject& obj) {
  WardrobeBase::OnDrag(data, obj);
  if (!controller || controller->state != LevelState::Place) return;

  const engine::RaycastResult& hit = data.pointerCurrentRaycast;
  if (!hit.gameObject || !controller->CanPlaceItem(*this)) {
    controller->HideRed();
    return;
  }
  float pitch = transform().localEulerAngles().x;
  if (pitch > 180) pitch -= 360;
  // Only faces looking up (the drawer's floor, items' tops) take drops.
  if (std::fabs(SignedAngleAboutX(Vector3::up(), hit.worldNormal) - pitch) < 1)
    TryToPlaceObj(transform().InverseTransformPoint(hit.worldPosition));
}

std::vector<UnitCubePtr> CelledWardrobe::GetPlaceCubes(int32_t z, int32_t x, int32_t wid, int32_t len) const {
  std::vector<UnitCubePtr> cells;
  // The block grows from its corner towards lower z and higher x: z 3, x 1, wid 2, len 3 covers
  // rows 3 and 2, columns 1 to 3. An edge or a taken cell gives an empty list, which means no fit.
  // The caller must keep z below the row count and x at 0 or more.
  for (int32_t k = 0; k < wid; ++k) {
    for (int32_t l = 0; l < len; ++l) {
      if (z - k < 0 || x + l >= nx()) return {};
      const UnitCubePtr& cell = cubes[0][z - k][x + l];
      if (!cell->isEmpty) return {};
      cells.push_back(cell);
    }
  }
  return cells;
}

GameObject* CelledWardrobe::TryToPlaceObj(Vector3 q) {
  if (!controller || cubes.empty()) return nullptr;
  const UnitCube* t = nullptr;
  for (const auto& row : cubes[0]) {
    for (const UnitCubePtr& cell : row) {
      // The borders are included, so a point on the line between two cells goes to the one found
      // first.
      if (std::fabs(q.x - cell->pos.x) <= 0.5f && std::fabs(q.z - cell->pos.z) <= 0.5f) {
        t = cell.get();
        break;
      }
    }
    if (t) break;
  }
  if (!t) return nullptr;
  if (!t->isEmpty) {
    controller->HideRed();
    return nullptr;
  }

  ItemBasket* basket = controller->curBasket.get();
  const ItemData size = controller->curData();
  std::vector<UnitCubePtr> scratch;
  PlacementChoice best = FindNearestPlacement(
      *t, q, nx(), nz(), size.Length, size.Width,
      [this, &size](int j, int i, std::vector<UnitCubePtr>& out) {
        out = GetPlaceCubes(j, i, size.Width, size.Length);
        return !out.empty();
      },
      scratch);
  if (!best.found()) {
    if (basket && basket->ItemEnoughToPlace())
      controller->ShowRed(transform().TransformPoint(t->pos), Vector3());
    return nullptr;
  }

  controller->HideRed();
  if (!basket || !basket->ItemEnoughToPlace()) return nullptr;
  // The whole block is claimed before creation and released again if no item results.
  for (const UnitCubePtr& cell : best.cells) cell->isEmpty = false;
  ItemBase* item = CreatePlacedItem(*this, *controller, basket);
  if (!item) {
    for (const UnitCubePtr& cell : best.cells) cell->isEmpty = true;
    return nullptr;
  }
  Encourage(best.centre, size);
  // The count has to be taken here, because best.cells is moved away in the StartShowItem call.
  AddFilledCubes(static_cast<int32_t>(best.cells.size()));
  GameObject& made = item->gameObject();
  StartShowItem(*item, *basket, std::move(best.cells), best.centre, 0);
  return &made;
}

void CelledWardrobe::Encourage(Vector3 curPos, const ItemData& size) {
  if (num == 0) {
    num = 1;
    // Starting with ones on all axes lets the second placement continue the run along either x or
    // z.
    dir = Vector3::one();
  } else {
    const Vector3 d = curPos - lastPos;
    // No count equals -1, so a placement that is not a neighbour cannot trigger the praise; it
    // also leaves num and dir alone.
    int32_t capacity = -1;
    if (d.z == 0 && NearStep(d.x, size.Length)) {
      // With Length 2, placements at x 0, 2 and 4 count 1, 2 and 3. Turning to z afterwards starts
      // at 2, since the last item and the new one already form a pair.
      num = dir.x == 1 ? num + 1 : 2;
      dir = Vector3(1, 0, 0);
      capacity = xCapacity;
    } else if (d.x == 0 && NearStep(d.z, size.Width)) {
      num = dir.z == 1 ? num + 1 : 2;
      dir = Vector3(0, 0, 1);
      capacity = zCapacity;
    }
    if (num == capacity) {
      if (IGameManager* gm = GameManagerInstance()) gm->ShowEncourage();
    }
  }
  lastPos = curPos;
}

void CelledWardrobe::RefreshCollider(const std::string& key, bool princess) {
  WardrobeBase::RefreshCollider(key, princess);
  const bool hasRow = princess ? PrincessWardrobeTemplateData::Instance()->Tem(key) != nullptr
                               : WardrobeTemplateData::Instance()->Tem(key) != nullptr;
  if (!hasRow) return;
  const float len = settings.Length, wid = settings.Width, hei = settings.Height;
  if (clickCollider) {
    clickCollider->size = Vector3(len, hei, wid);
    clickCollider->center = centerOffset;
  }
  if (touchCollider) {
    // The touch box is a plate 1 high around the local origin; unlike the click box, it ignores
    // centerOffset and the height.
    touchCollider->size = Vector3(len, 1, wid);
    touchCollider->center = Vector3();
  }
}

void CelledWardrobe::Serialize(engine::Archive& ar) {
  WardrobeBase::Serialize(ar);
  ar("touchCollider", touchCollider);
  ar("clickCollider", clickCollider);
  ar("centerOffset", centerOffset);
}
