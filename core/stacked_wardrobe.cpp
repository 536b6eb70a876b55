/*
 * Fills a wardrobe with blocks of cells that stand on the floor or on each other. OnDrag turns a
 * hit on an upward or camera-facing face into a local point, and TryToPlaceObj turns that point
 * into a column, takes the column's lowest empty cell and searches for the nearest block covering
 * it. The block's cells are then marked filled, the item is created and its show routine started.
 * The grid is indexed as cubes[layer][row][column], and its isEmpty flags carry the result of one
 * placement to the next. The controller supplies the state, the held size and the current basket.
 */
#include "core/stacked_wardrobe.h"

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

// Front-face hits count a row when the hit lies just in front of its centre.
constexpr float kFrontRowReach = 0.5128205f;

}  // namespace

// ---------------------------------------------------------------- input

void StackedWardrobe::OnPointerDown(PointerEventData& data, GameObject& obj) {
  // Forgets the item made by the last drag, so a new press may place on top of it.
  newCreate = nullptr;
  WardrobeBase::OnPointerDown(data, obj);
}

void StackedWardrobe::OnBeginDrag(PointerEventData& data, GameObject& obj) {
  WardrobeBase::OnBeginDrag(data, obj);
}

void StackedWardrobe::OnPointerUp(PointerEventData& data, GameObject& obj) {
  WardrobeBase::OnPointerUp(data, obj);
}

void StackedWardrobe::OnPointerClick(PointerEventData& data, GameObject& obj) {
  WardrobeBase::OnPointerClick(data, obj);
}

void StackedWardrobe::OnDrag(PointerEventData& data, GameObject& obj) {
  WardrobeBase::OnDrag(data, obj);
  if (!controller || controller->state != LevelState::Place) return;

  const engine::RaycastResult& hit = data.pointerCurrentRaycast;
  GameObject* hitObj = hit.gameObject.get();
  if (!hitObj || hitObj->GetComponentInParent<WardrobeBase>() != this || !controller->CanPlaceItem(*this)) {
    controller->HideRed();
    return;
  }
  // While the pointer stays on the item just placed nothing more is placed; otherwise one held
  // drag would keep stacking on the same spot.
  if (newCreate == hitObj) return;
  newCreate = nullptr;

  // Euler angles can read 350 for a tilt of -10 degrees; this brings them back to the signed range
  // of the face tests.
  float pitch = transform().localEulerAngles().x;
  if (pitch > 180) pitch -= 360;
  const Vector3 local = transform().InverseTransformPoint(hit.worldPosition);
  Vector3 target;
  // Normals are in world space, so the floor of a wardrobe tilted by 10 degrees stands 10 degrees
  // off world up. Subtracting the pitch leaves about 0, within the one degree allowed.
  if (std::fabs(SignedAngleAboutX(Vector3::up(), hit.worldNormal) - pitch) < 1) {
    target = local;  // a face looking up: the floor or an item's top
  } else if (std::fabs(SignedAngleAboutX(Vector3::back(), hit.worldNormal) - pitch) < 1) {
    target = InversePosition(local);  // a face looking toward the camera
  } else {
    return;
  }
  // A none-position from InversePosition may arrive here; 999 matches no row, so the ghost is
  // hidden and null comes back.
  newCreate = TryToPlaceObj(target);
}

// ---------------------------------------------------------------- targeting

Vector3 StackedWardrobe::InversePosition(Vector3 q) const {
  return InversePosition(q, controller ? controller->curData().Height : 0);
}

// Maps a hit on a front face to the cell where the held item would stand with its top level with
// the hit layer. TryToPlaceObj uses only x and z of the result to pick the column; y merely weighs
// in the distance. A hit outside the grid gives the none-position.
Vector3 StackedWardrobe::InversePosition(Vector3 q, int held) const {
  const int nx = this->nx(), ny = this->ny(), nz = this->nz();
  if (nx <= 0 || ny <= 0 || nz <= 0) return kNonePosition;
  const float layers = minSize.Height > 0 ? settings.Height / minSize.Height : 0;

  int a = -1;
  for (int i = 0; i < layers && i < ny; ++i)
    if (std::fabs(q.y - cubes[i][0][0]->pos.y) <= 0.5f) a = i;
  int r = -1;
  // Larger z lies farther from the camera, so a positive d picks the row before the face that was
  // hit. With rows one unit apart, a face midway between two rows gives 0.5 for the nearer row and
  // -0.5 for the one behind.
  for (int i = nz - 1; i >= 0; --i) {
    const float d = q.z - cubes[0][i][0]->pos.z;
    if (d > 0 && d <= kFrontRowReach) r = i;
  }
  int c = -1;
  for (int j = 0; j < nx; ++j)
    if (std::fabs(q.x - cubes[0][0][j]->pos.x) <= 0.5f) c = j;
  if (a < 0 || r < 0 || c < 0) return kNonePosition;

  // Lowest layer the item may stand on: a hit in layer 2 with a held height of 2 gives s = 1, so
  // layer 0 must be filled and the first empty cell from layer 1 up is taken. At zero or below the
  // floor cell is used.
  const int s = a - held + 1;
  if (s <= 0) return cubes[0][r][c]->pos;
  for (int y = 0; y < s && y < ny; ++y)
    if (cubes[y][r][c]->isEmpty) return kNonePosition;
  for (int y = s; y < ny; ++y)
    if (cubes[y][r][c]->isEmpty) return cubes[y][r][c]->pos;
  return kNonePosition;
}

// ---------------------------------------------------------------- placing

bool StackedWardrobe::BasketCanGive() const {
  return controller && controller->curBasket && controller->curBasket->ItemEnoughToPlace();
}

GameObject* StackedWardrobe::TryToPlaceObj(Vector3 q) {
  if (!controller) return nullptr;
  const int nx = this->nx(), ny = this->ny(), nz = this->nz();
  int r = -1, c = -1;
  // The nx and ny tests keep cubes[0][i][0] from being read in an empty grid.
  for (int i = 0; i < nz && nx > 0 && ny > 0; ++i)
    if (std::fabs(q.z - cubes[0][i][0]->pos.z) < 0.5f) r = i;
  if (r < 0) {
    controller->HideRed();
    return nullptr;
  }
  for (int j = 0; j < nx; ++j)
    if (std::fabs(q.x - cubes[0][0][j]->pos.x) < 0.5f) c = j;
  if (c < 0) {
    controller->HideRed();
    return nullptr;
  }
  // The height of q plays no part here: the item goes to the lowest empty cell of the column.
  const UnitCube* t = nullptr;
  for (int y = 0; y < ny && !t; ++y)
    if (cubes[y][r][c]->isEmpty) t = cubes[y][r][c].get();
  if (!t) {
    controller->HideRed();
    return nullptr;
  }

  // Copied before HideRed, since the size comes from the ghost and is needed again after it is
  // hidden.
  const ItemData size = controller->curData();
  PlacementChoice best = FindNearestPlacement(
      *t, q, nx, nz, size.Length, size.Width,
      [&](int j, int i, std::vector<UnitCubePtr>& out) {
        return GetPlaceCubes(*t, j, i, size.Width, size.Length, size.Height, out);
      },
      scratch_);
  // The ghost is left alone, because a rejected candidate may have just shown it through
  // GetPlaceCubes.
  if (!best.found()) return nullptr;

  controller->HideRed();
  if (!BasketCanGive()) return nullptr;
  ItemBasket& basket = *controller->curBasket;
  // The cells are taken before the item is created and given back if creation fails, so a failed
  // attempt leaves the grid unchanged.
  for (const UnitCubePtr& cell : best.cells) cell->isEmpty = false;

  ItemBase* item = CreatePlacedItem(*this, *controller, &basket);
  if (!item) {
    for (const UnitCubePtr& cell : best.cells) cell->isEmpty = true;
    return nullptr;
  }
  Encourage(best.centre, size);
  if (IGameManager* gm = GameManagerInstance()) gm->GuidedPlacement(PlacedIn::Stacked);
  AddFilledCubes(static_cast<int32_t>(best.cells.size()));
  GameObject& made = item->gameObject();
  // Moves the cell list away, so its size had to be read before. The last argument is the item's
  // top layer: bottom layer 1 with height 2 gives 2.
  StartShowItem(*item, basket, std::move(best.cells), best.centre, t->y + size.Height - 1);
  return &made;
}

// Collects the block from row z toward lower rows and from column x toward higher ones. On false,
// out may hold part of a block and must be discarded, as the search and the other overload do. A
// misfit may also show the ghost as a side effect.
bool StackedWardrobe::GetPlaceCubes(const UnitCube& cube, int z, int x, int wid, int len, int hei,
                                    std::vector<UnitCubePtr>& out) {
  const int nx = this->nx();
  const int y0 = cube.y;
  if (y0 < 0 || y0 >= ny()) return false;  // not a cell of this grid
  // Room above the bottom layer: in a wardrobe of height 3, layer 2 leaves 1, too little for an
  // item of height 2.
  bool ok = settings.Height - static_cast<float>(y0) >= static_cast<float>(hei);
  bool failed = false;  // a row in front of the grid
  for (int k = 0; k < wid && !failed; ++k) {
    if (z - k < 0 || z - k >= nz()) {
      failed = true;
      break;
    }
    for (int l = 0; l < len; ++l) {
      if (x + l < 0 || x + l >= nx) {
        ok = false;
        break;
      }
      if (y0 > 0) {
        // Above the floor each bottom cell needs a filled cell under it, so an item cannot
        // overhang its support.
        UnitCube* below = Cube(x + l, y0 - 1, z - k);
        ok = ok && below && !below->isEmpty;
      }
      const UnitCubePtr& cell = cubes[y0][z - k][x + l];
      ok = ok && cell->isEmpty;
      out.push_back(cell);
    }
  }
  if (!failed && ok) {
    for (int y = y0 + 1; y < y0 + hei; ++y)
      for (int k = 0; k < wid; ++k)
        for (int l = 0; l < len; ++l) {
          if (!Cube(x + l, y, z - k)) return false;  // layers thinner than a unit
          out.push_back(cubes[y][z - k][x + l]);
        }
    return true;
  }
  ShowClippedGhost(cube, hei);
  return false;
}

std::vector<UnitCubePtr> StackedWardrobe::GetPlaceCubes(const UnitCube& cube, int z, int x, int wid, int len,
                                                        int hei) {
  std::vector<UnitCubePtr> out;
  if (!GetPlaceCubes(cube, z, x, wid, len, hei, out)) out.clear();
  return out;
}

// Shows the ghost over the target cell's column alone, cut off at the wardrobe's top: height 3.5,
// bottom layer 2 and item height 3 give top = 3, so just layer 2 is averaged. Nothing is shown
// when the basket cannot give an item or no layer remains.
void StackedWardrobe::ShowClippedGhost(const UnitCube& cube, int hei) {
  if (!BasketCanGive()) return;
  const int y0 = cube.y;
  const int top = std::min(y0 + hei, static_cast<int>(std::floor(settings.Height)));
  if (top <= y0) return;
  Vector3 sum;
  int count = 0;
  bool anyEmpty = false;
  for (int y = y0; y < top; ++y) {
    UnitCube* cell = Cube(cube.x, y, cube.z);
    if (!cell) continue;
    anyEmpty = anyEmpty || cell->isEmpty;
    sum += cell->pos;
    ++count;
  }
  if (!anyEmpty || count == 0) return;
  controller->ShowRed(transform().TransformPoint(sum / static_cast<float>(count)),
                      transform().localEulerAngles());
}

// ---------------------------------------------------------------- encouragement

void StackedWardrobe::Encourage(Vector3 curPos, const ItemData& size) {
  // Tracks a straight run of neighbouring items. The first sets dir to all ones, so a second along
  // any axis makes num 2; a change of axis also restarts at 2, because the last two items already
  // form a run. Items of length 2 at x = 0, 2, 4 count 1, 2, 3.
  if (num == 0) {
    num = 1;
    dir = Vector3::one();
    lastPos = curPos;
    return;
  }
  const Vector3 d = curPos - lastPos;
  auto near = [](float delta, int32_t step) {
    return std::fabs(std::fabs(delta) - static_cast<float>(step)) < 0.001f;
  };
  int32_t capacity = 0;
  if (d.z == 0 && d.y == 0 && near(d.x, size.Length)) {
    num = dir.x == 1 ? num + 1 : 2;
    dir = Vector3(1, 0, 0);
    capacity = xCapacity;
  } else if (d.y == 0 && d.x == 0 && near(d.z, size.Width)) {
    num = dir.z == 1 ? num + 1 : 2;
    dir = Vector3(0, 0, 1);
    capacity = zCapacity;
  } else if (d.z == 0 && d.x == 0 && near(d.y, size.Height)) {
    num = dir.y == 1 ? num + 1 : 2;
    dir = Vector3(0, 1, 0);
    capacity = yCapacity;
  } else {
    // A jump ends the run, and the next item starts a new one at 1 wherever it lands.
    num = 0;
    lastPos = curPos;
    return;
  }
  // Equality rather than at least, so a run that grows past the capacity does not cheer again.
  if (num == capacity) {
    if (IGameManager* gm = GameManagerInstance()) gm->ShowEncourage();
  }
  lastPos = curPos;
}

// ---------------------------------------------------------------- content

void StackedWardrobe::RefreshCollider(const std::string& key, bool princess) {
  WardrobeBase::RefreshCollider(key, princess);
  // The base step leaves the wardrobe alone (and logs) when the row is missing.
  const bool hasRow = princess ? PrincessWardrobeTemplateData::Instance()->Tem(key) != nullptr
                               : WardrobeTemplateData::Instance()->Tem(key) != nullptr;
  if (!hasRow) return;
  const float len = settings.Length, wid = settings.Width, hei = settings.Height;
  if (touchColliderBack) {
    // The slab is 0.5 thick and shifted by half of depth plus thickness, so its front meets the
    // inner back: depth 4 puts the centre at 2.25 and the face at 2. The floor slab below works
    // the same way with the height.
    touchColliderBack->size = Vector3(len, hei, 0.5f);
    touchColliderBack->center = Vector3::forward() * ((wid + 0.5f) * 0.5f) + centerOffset;
  }
  if (touchColliderDown) {
    touchColliderDown->size = Vector3(len, 0.5f, wid);
    touchColliderDown->center = Vector3::down() * ((hei + 0.5f) * 0.5f) + centerOffset;
  }
  if (clickCollider) {
    clickCollider->size = Vector3(len, hei, wid);
    clickCollider->center = centerOffset;
  }
}

void StackedWardrobe::Serialize(engine::Archive& ar) {
  WardrobeBase::Serialize(ar);
  ar("touchColliderBack", touchColliderBack);
  ar("touchColliderDown", touchColliderDown);
  ar("clickCollider", clickCollider);
  ar("centerOffset", centerOffset);
}
