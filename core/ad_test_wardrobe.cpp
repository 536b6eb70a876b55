/*
 * Opens a wardrobe on a tap and fills its grid of cells as the player taps or drags over it.
 * OnPointerClick opens it while the controller has no current wardrobe, and otherwise hands over
 * to OnDrag, which turns the raycast hit into a local point for TryToPlaceObj. That method picks a
 * cell, searches for a placement and creates the item. InitData, SetController and a selected
 * basket are all needed before anything can be placed. Created items send their pointer events
 * back here, so a stroke can continue across them.
 */
#include "core/ad_test_wardrobe.h"

#include <algorithm>
#include <cmath>

#include "core/ad_item_basket.h"
#include "core/ad_test_controller.h"
#include "core/config_tables.h"
#include "core/game_manager_hooks.h"
#include "core/item_base.h"
#include "core/placement_search.h"
#include "core/shoes_box.h"
#include "core/ui_event.h"
#include "engine/engine.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/material.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"

using engine::GameObject;
using engine::PointerEventData;
using engine::Vector3;

namespace {
constexpr const char* kTable = "Config/AdWardrobeData";
constexpr float kPanelTime = 0.7f;
}  // namespace

void AdTestWardrobe::InitData(const std::string& key) {
  WardrobeTemplateData::Reload(kTable);
  std::shared_ptr<const WardrobeTemplate> row = WardrobeTemplateData::Instance()->Tem(key);
  if (!row) {
    // Without a row, settings and minSize stay as they were.
    engine::Debug::LogError("AdTestWardrobe: no row '" + key + "' in " + kTable);
    return;
  }
  settings = {static_cast<float>(row->Length), static_cast<float>(row->Width),
              static_cast<float>(row->Height)};
  // An ignored dimension takes the wardrobe's full size as its minimum: a Width of 12 gives 12
  // with IgnoreWidth and 1 without. Length has no such switch and stays 1.
  minSize = {1, row->IgnoreWidth ? static_cast<float>(row->Width) : 1.0f,
             row->IgnoreHeight ? static_cast<float>(row->Height) : 1.0f};
}

bool AdTestWardrobe::IsCurrent() const {
  const AdTestController* c = testController.get();
  return c && c->curWardrobe.get() == this;
}

// ---------------------------------------------------------------- input

void AdTestWardrobe::OnPointerDown(PointerEventData&, GameObject&) { newCreate = nullptr; }

void AdTestWardrobe::OnBeginDrag(PointerEventData&, GameObject&) {}

void AdTestWardrobe::OnPointerUp(PointerEventData&, GameObject&) {}

void AdTestWardrobe::OnPointerClick(PointerEventData& data, GameObject& obj) {
  AdTestController* c = testController.get();
  if (!c) return;
  // The first tap only opens the wardrobe; placing begins with the next one. While a wardrobe is
  // open, taps on the others do nothing.
  if (!c->curWardrobe) {
    OpenWardrobe(true);
    return;
  }
  if (IsCurrent()) OnDrag(data, obj);
}

void AdTestWardrobe::OnDrag(PointerEventData& data, GameObject&) {
  AdTestController* c = testController.get();
  // IsCurrent is false without a controller, so c can be dereferenced after this test.
  if (!IsCurrent() || !c->curBasket) return;
  const engine::RaycastResult& hit = data.pointerCurrentRaycast;
  GameObject* hitObj = hit.gameObject.get();
  if (!hitObj || hitObj->GetComponentInParent<WardrobeBase>() != this) return;
  // newCreate is what this stroke placed last. While the pointer stays on it nothing is placed, or
  // each drag event would try to put another item on the one just made.
  if (newCreate == hitObj) return;
  newCreate = nullptr;

  float pitch = transform().localEulerAngles().x;
  // Brings the angle into the signed range of the comparisons below: 350 becomes -10.
  if (pitch > 180) pitch -= 360;
  const Vector3 local = transform().InverseTransformPoint(hit.worldPosition);
  Vector3 target;
  // The normal matches the wardrobe's own up direction, within one degree, so the hit is on a top
  // surface. Comparing with the pitch keeps this true for a tilted wardrobe.
  if (std::fabs(SignedAngleAboutX(Vector3::up(), hit.worldNormal) - pitch) < 1) {
    target = local;
  } else if (std::fabs(SignedAngleAboutX(Vector3::back(), hit.worldNormal) - pitch) < 1) {
    // Here the hit is on a face turned to the wardrobe's back direction, so the point is first
    // converted with the height of the item.
    target = InversePosition(local, c->curData.Height);
  } else {
    return;
  }
  // A failed attempt leaves newCreate null, so the next drag event may try again.
  newCreate = TryToPlaceObj(target);
}

// ---------------------------------------------------------------- placing

GameObject* AdTestWardrobe::TryToPlaceObj(Vector3 q) {
  AdTestController* c = testController.get();
  AdItemBasket* basket = c ? c->curBasket.get() : nullptr;
  if (!basket) return nullptr;
  const int nx = this->nx(), ny = this->ny(), nz = this->nz();
  // An empty grid has to be turned away here, because the loops below index cubes[0] directly.
  if (nx <= 0 || ny <= 0 || nz <= 0) return nullptr;
  int r = -1, col = -1;
  // A cell matches when its centre is less than 0.5 away: 2.3 matches a centre at 2.5. The test is
  // strict, so a point exactly 0.5 from a centre does not match it.
  for (int i = 0; i < nz; ++i)
    if (std::fabs(q.z - cubes[0][i][0]->pos.z) < 0.5f) r = i;
  for (int j = 0; j < nx; ++j)
    if (std::fabs(q.x - cubes[0][0][j]->pos.x) < 0.5f) col = j;
  if (r < 0 || col < 0) return nullptr;
  // Takes the lowest empty cell of the column, whatever the height of the hit.
  const UnitCube* t = nullptr;
  for (int y = 0; y < ny && !t; ++y)
    if (cubes[y][r][col]->isEmpty) t = cubes[y][r][col].get();
  if (!t) return nullptr;

  const ItemData size = c->curData;
  std::vector<UnitCubePtr> scratch;
  PlacementChoice best = FindNearestPlacement(
      *t, q, nx, nz, size.Length, size.Width,
      [&](int j, int i, std::vector<UnitCubePtr>& out) {
        if (GetPlaceCubes(*t, j, i, size.Width, size.Length, size.Height, out)) return true;
        basket->ItemEnoughToPlace();  // an empty basket shakes
        return false;
      },
      scratch);
  // No cell has been marked yet, so returning here leaves the grid unchanged.
  if (!best.found() || !basket->ItemEnoughToPlace()) return nullptr;

  const std::string path = std::string("Prefabs/AdTest/") + ToString(basket->type);
  auto prefab = engine::Resources::Load<engine::Prefab>(path);
  GameObject* obj = prefab ? engine::Instantiate(*prefab, itemPlacePos.get()) : nullptr;
  ItemBase* item = obj ? obj->GetComponent<ItemBase>() : nullptr;
  if (!item) {
    engine::Debug::LogError("No item at \"" + path + "\"!");
    if (obj) engine::DestroyImmediate(obj);
    return nullptr;
  }
  // The cells are marked only once the item exists, so the failures above have nothing to undo. It
  // must also come before ShowItem, which is given best.cells by move.
  for (const UnitCubePtr& cell : best.cells) cell->isEmpty = false;
  if (UIEvent* relay = item->uiEvent ? item->uiEvent.get() : obj->GetComponent<UIEvent>()) {
    engine::Ref<AdTestWardrobe> self(this);
    using Handler = void (AdTestWardrobe::*)(PointerEventData&, GameObject&);
    auto forward = [self](Handler handler) {
      return [self, handler](PointerEventData& data, GameObject& from) {
        if (AdTestWardrobe* w = self.get()) (w->*handler)(data, from);
      };
    };
    relay->onPointerDown.AddListener(forward(&AdTestWardrobe::OnPointerDown));
    relay->onBeginDrag.AddListener(forward(&AdTestWardrobe::OnBeginDrag));
    relay->onDrag.AddListener(forward(&AdTestWardrobe::OnDrag));
    relay->onPointerUp.AddListener(forward(&AdTestWardrobe::OnPointerUp));
    relay->onPointerClick.AddListener(forward(&AdTestWardrobe::OnPointerClick));
  }
  item->wardrobeBase = this;
  AddItem(*item);
  // A shelf placement, as far as the guidance is concerned (its Step7).
  if (IGameManager* gm = GameManagerInstance()) gm->GuidedPlacement(PlacedIn::Stacked);
  if (auto* box = dynamic_cast<ShoesBox*>(item)) {
    box->relatedBasketObj = basket->PlaceItem();
    // The last argument is the item's top layer, counted from its lowest cell: from y 2 with a
    // height of 3 it is 4.
    box->StartCoroutine(box->ShowItem(std::move(best.cells), best.centre, t->y + size.Height - 1));
  }
  return obj;
}

// ---------------------------------------------------------------- opening

void AdTestWardrobe::OpenWardrobe(bool open) {
  AdTestController* c = testController.get();
  if (open) {
    if (c) c->OpenWardrobe(*this);
  } else {
    // When closing, the hide list is switched back at once; when opening, the controller switches
    // it only after the camera's flight.
    ActiveHideWardrobes(true);
  }
  if (move) {
    engine::DOKill(transform());
    engine::DOLocalMove(transform(), open ? movePos : defaultPos, moveSpeed);
  }
  if (!clapboard) return;
  const bool first = c && c->level == "level1";
  const char* path =
      first ? (open ? "OrvikBG_V1/Materials/Zeb310_wujian_Transparent" : "OrvikBG_V1/Materials/Zeb310_wujian")
            : (open ? "OrvikBG_V1/Materials/ZEB310_shoebox_Transparent"
                    : "OrvikBG_V1/Materials/ZEB310_shoebox1");
  std::shared_ptr<engine::Material> current = clapboard->sharedMaterial();
  if (auto loaded = engine::Resources::Load<engine::Material>(path)) {
    // The colour is changed and faded on a copy, so the loaded material itself keeps its values.
    auto panel = loaded->Clone();
    if (current) {
      // The old fade is stopped and its colour taken over, so a panel closed halfway, say at alpha
      // 0.6, fades on from there without a jump.
      engine::DOKill(*current);
      panel->SetColor("_Color", current->GetColor("_Color"));
    }
    clapboard->SetMaterial(panel);
  }
  // The fade does not depend on the load above: if that failed, the panel's present material fades
  // instead.
  if (std::shared_ptr<engine::Material> panel = clapboard->material()) {
    engine::DOKill(*panel);
    engine::DOFade(*panel, open ? 0.2f : 1.0f, kPanelTime);
  }
}

bool AdTestWardrobe::Contained(AdItemBasket& basket) {
  if (std::find(containsItem.begin(), containsItem.end(), basket.type) != containsItem.end()) return true;
  basket.ShakeBasket();
  return false;
}

void AdTestWardrobe::Serialize(engine::Archive& ar) {
  StackedWardrobe::Serialize(ar);
  ar("moveSpeed", moveSpeed);
  ar("controller", testController);
}
