/*
 * Turns a configuration row into a grid of cells, tracks how many are filled, and routes pointer
 * events by the controller's state to opening, placing or taking back items. The sizes must be in
 * place before Start, which builds the grid from them and then attaches the handlers. Taking an
 * item back has two steps: a hit frees its cells at once, and a later pass drops it from the item
 * list. Related wardrobes act as a group: their fill rates are averaged, and blocking and
 * animation spread through them.
 */
#include "core/wardrobe_base.h"

#include <algorithm>
#include <cmath>

#include "core/basket_controller.h"
#include "core/config_tables.h"
#include "core/game_manager_hooks.h"
#include "core/item_base.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/ui_event.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/material.h"
#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "game/stored_keys.h"

using engine::GameObject;
using engine::PointerEventData;
using engine::Ref;
using engine::Vector3;

namespace {

// Cells along one axis: the nearest integer to size / cell (none for a
// cell size that does not divide anything).
int32_t CellCount(float size, float cell) {
  // Written as a negation so that a NaN cell size is refused along with zero and negative ones.
  if (!(cell > 0)) return 0;
  float n = size / cell;
  // Keeps NaN, infinity and anything under half a cell away from lround. A size of 5 with a cell
  // of 2 gives 2.5, which rounds to 3.
  if (!std::isfinite(n) || n < 0.5f) return 0;
  return static_cast<int32_t>(std::lround(n));
}

// How many footprints of `part` fill `whole` exactly (0 when some is left over).
int32_t Capacity(float whole, int32_t part) {
  if (part <= 0) return 0;
  float p = static_cast<float>(part);
  // A whole of 6 with a part of 2 gives 3; a whole of 7 leaves 1 over and gives 0.
  return std::fmod(whole, p) == 0 ? static_cast<int32_t>(whole / p) : 0;
}

}  // namespace

// ---------------------------------------------------------------- set-up

template <class Row>
void WardrobeBase::ApplySize(const Row& row) {
  areaIndex = row.Index;
  settings.Length = static_cast<float>(row.Length);
  settings.Width = static_cast<float>(row.Width);
  settings.Height = static_cast<float>(row.Height);
  // A cell is one unit on each side unless the row ignores width or height; then it spans that
  // entire side and InitGrids makes a single row or layer. Length 4, width 3 and height 5 with
  // IgnoreWidth give 4 x 5 x 1 = 20 cells.
  minSize.Length = 1;
  minSize.Width = row.IgnoreWidth ? static_cast<float>(row.Width) : 1.0f;
  minSize.Height = row.IgnoreHeight ? static_cast<float>(row.Height) : 1.0f;
}

bool WardrobeBase::ApplyPrincessRow(const std::string& key) {
  auto row = PrincessWardrobeTemplateData::Instance()->Tem(key);
  // Without a row the sizes keep their previous values.
  if (!row) {
    engine::Debug::LogError("Check PrincessWardrobeTemplateData!" + key + "!");
    return false;
  }
  ApplySize(*row);
  return true;
}

std::shared_ptr<const WardrobeTemplate> WardrobeBase::ApplyWardrobeRow(const std::string& key) {
  auto row = WardrobeTemplateData::Instance()->Tem(key);
  if (!row) {
    engine::Debug::LogError("Check WardrobeTemplateData!" + key + "!");
    return nullptr;
  }
  // The row is handed back as well, because InitTask reads the lock and task fields from it.
  ApplySize(*row);
  return row;
}

void WardrobeBase::InitTask(const std::string& key, bool princess) {
  // Princess rows supply sizes only; the lock and task fields stay as they are.
  if (princess) {
    ApplyPrincessRow(key);
    return;
  }
  auto row = ApplyWardrobeRow(key);
  if (!row) return;

  isRv = row->NeedRv;
  task = row->Task;
  // A nonzero stored value for the current level cancels the task; with no manager the row's flag
  // stands.
  if (IGameManager* gm = GameManagerInstance()) {
    if (ReadInt(kWardrobeTask.For(gm->Level())) != 0) task = false;
  }
  taskTime = row->TaskTime;
  if (row->Task && taskTime <= 0) {
    // A task without time could only be lost: the wardrobe has none.
    engine::Debug::LogWarning("WardrobeTemplateData: " + key + " has a task of " + std::to_string(taskTime) +
                              " s; the wardrobe gets no task");
    task = false;
  }

  // A lock needs the "money" object; without it the wardrobe is treated as unlocked. The lock
  // itself comes in two layouts: one animator on the lock object, or three on parts below it.
  if (!isRv) return;
  engine::Transform* found = transform().FindDeep("money");
  if (!found) {
    isRv = false;
    return;
  }
  money = &found->gameObject();
  if (engine::Transform* lock = transform().FindDeep("ZEB310_princess_suo")) {
    lockObj = &lock->gameObject();
    rvAnim = lock->gameObject().GetComponent<engine::Animator>();
    return;
  }
  engine::Transform* lock = transform().FindDeep("ZEB310_princess_suo1");
  if (!lock) return;
  lockObj = &lock->gameObject();
  // The animator sits on the named part's first child. A missing or childless part gives nullptr,
  // which RvAnimRoutine tolerates.
  auto firstChildAnimator = [lock](std::string_view name) -> engine::Animator* {
    engine::Transform* part = lock->FindDeep(name);
    if (!part || part->childCount() == 0) return nullptr;
    return part->GetChild(0)->gameObject().GetComponent<engine::Animator>();
  };
  rvAnim = firstChildAnimator("lock");
  rvAnim1 = firstChildAnimator("left");
  rvAnim2 = firstChildAnimator("right");
}

void WardrobeBase::RefreshCollider(const std::string& key, bool princess) {
  if (princess) {
    ApplyPrincessRow(key);
    return;
  }
  // This swaps the table shared by all lookups, not just this wardrobe's. If the load fails, the
  // lookup that follows loads the default table instead.
  WardrobeTemplateData::Reload("Config/WardrobeTemplateNewData");
  ApplyWardrobeRow(key);
}

void WardrobeBase::Start() {
  InitGrids();
  // The resting pose is what OpenWardrobe returns to on closing, so it is taken before anything
  // moves the wardrobe.
  defaultPos = transform().localPosition();
  defaultRot = transform().localEulerAngles();
  if (!uiEvent) return;
  Ref<WardrobeBase> self(this);
  using Handler = void (WardrobeBase::*)(PointerEventData&, GameObject&);
  // The handlers hold a Ref and test it per event, so one that outlives the wardrobe does nothing.
  // Calling through the member pointer still dispatches virtually, so a derived override runs.
  auto forward = [self](Handler handler) {
    return [self, handler](PointerEventData& data, GameObject& obj) {
      if (WardrobeBase* w = self.get()) (w->*handler)(data, obj);
    };
  };
  uiEvent->onPointerDown.AddListener(forward(&WardrobeBase::OnPointerDown));
  uiEvent->onBeginDrag.AddListener(forward(&WardrobeBase::OnBeginDrag));
  uiEvent->onDrag.AddListener(forward(&WardrobeBase::OnDrag));
  uiEvent->onPointerUp.AddListener(forward(&WardrobeBase::OnPointerUp));
  uiEvent->onPointerClick.AddListener(forward(&WardrobeBase::OnPointerClick));
}

void WardrobeBase::InitGrids() {
  nx_ = CellCount(settings.Length, minSize.Length);
  ny_ = CellCount(settings.Height, minSize.Height);
  nz_ = CellCount(settings.Width, minSize.Width);
  // Cells are indexed as cubes[y][z][x]: layer, then row, then position along the length.
  cubes.assign(ny_, {});
  for (int32_t y = 0; y < ny_; ++y) {
    cubes[y].assign(nz_, {});
    for (int32_t z = 0; z < nz_; ++z) {
      cubes[y][z].reserve(nx_);
      for (int32_t x = 0; x < nx_; ++x) {
        auto cube = std::make_shared<UnitCube>();
        cube->x = x;
        cube->y = y;
        cube->z = z;
        // Centres are symmetric about the local origin: 4 cells lie at -1.5, -0.5, 0.5 and 1.5,
        // and 3 cells at -1, 0 and 1.
        cube->pos = Vector3((x + 0.5f - nx_ * 0.5f) * Measurement, (y + 0.5f - ny_ * 0.5f) * Measurement,
                            (z + 0.5f - nz_ * 0.5f) * Measurement);
        cubes[y][z].push_back(std::move(cube));
      }
    }
  }
  totalCubes = nx_ * ny_ * nz_;
}

UnitCube* WardrobeBase::Cube(int32_t x, int32_t y, int32_t z) const {
  // Indices outside the grid answer nullptr, so callers can probe a neighbour without checking the
  // edges first.
  if (x < 0 || y < 0 || z < 0 || y >= static_cast<int32_t>(cubes.size())) return nullptr;
  const auto& layer = cubes[y];
  if (z >= static_cast<int32_t>(layer.size())) return nullptr;
  const auto& row = layer[z];
  if (x >= static_cast<int32_t>(row.size())) return nullptr;
  return row[x].get();
}

// ---------------------------------------------------------------- fill accounting

float WardrobeBase::GetFillRate() const {
  // A grid without cells counts as empty, which also avoids dividing by zero.
  if (totalCubes <= 0) return 0;
  return static_cast<float>(filledCubes) / static_cast<float>(totalCubes);
}

void WardrobeBase::AddFilledCubes(int32_t count) {
  filledCubes += count;
  if (filledCubes < totalCubes) return;
  filledCubes = totalCubes;
  // The sum starts at 1 for this wardrobe, which is full here. With one related wardrobe at 0.5
  // the average is 1.5 / 2 = 0.75 and nothing is reported; at 1 it is 2 / 2 and the level
  // finishes.
  float sum = 1;
  for (const auto& related : relatedWardrobe)
    if (related) sum += related->GetFillRate();
  float combined = sum / static_cast<float>(relatedWardrobe.size() + 1);
  if (combined >= 1) {
    if (IGameManager* gm = GameManagerInstance()) gm->ChangeFinishState(true);
  }
}

void WardrobeBase::ReduceFilledCubes(int32_t count) {
  // Tested before the subtraction, because only the step away from full withdraws the finish. A
  // count of 0 leaves the finish state alone.
  if (count > 0 && filledCubes >= totalCubes) {
    if (IGameManager* gm = GameManagerInstance()) gm->ChangeFinishState(false);
  }
  filledCubes -= count;
}

void WardrobeBase::InitCapacity(const ItemData& data) {
  // Divides the sizes in units, not the cell counts, so an ignored width or height still yields a
  // real capacity.
  xCapacity = Capacity(settings.Length, data.Length);
  yCapacity = Capacity(settings.Height, data.Height);
  zCapacity = Capacity(settings.Width, data.Width);
}

// ---------------------------------------------------------------- opening, blocking

void WardrobeBase::OpenWardrobe(bool open) {
  if (open) {
    if (controller) {
      controller->BlockOtherWardrobes(*this);
      controller->MoveCameraToTarget(cameraSettings);
      controller->BlockAllWardrobesEvent(false);
    }
  } else {
    ActiveHideWardrobes(true);
  }

  if (move) {
    engine::Transform& t = transform();
    // Ends any tween still running, so that a quick open and close do not pull the transform two
    // ways.
    engine::DOKill(t);
    // Chosen by exact type name, so a class derived from StackedWardrobe with its own name gets
    // the other sound.
    const std::string sound = std::string_view(TypeName()) == "StackedWardrobe" ? "SFX:drawer" : "SFX:pants";
    Ref<engine::Transform> self(t);
    if (open) {
      if (IGameManager* gm = GameManagerInstance()) gm->PlaySound(sound);
      Vector3 rot = moveRot;
      // Opening slides first and turns afterwards; closing turns back first and then slides,
      // retracing the path. The callbacks run later, so they carry their own copies of the values
      // and check that the transform still exists.
      engine::DOLocalMove(t, movePos, 0.35f).OnComplete([self, rot] {
        if (self) engine::DORotate(*self, rot, 0.35f);
      });
    } else {
      Vector3 pos = defaultPos;
      engine::DORotate(t, defaultRot, 0.35f).OnComplete([self, pos, sound] {
        if (!self) return;
        if (IGameManager* gm = GameManagerInstance()) gm->PlaySound(sound);
        engine::DOLocalMove(*self, pos, 0.35f);
      });
    }
  }

  if (clapboard) {
    const bool princessLevel = controller && controller->princess;
    if (princessLevel && clapboard->gameObject().name() == "ZEB310_princess_ding")
      controller->DecorateAlpha(open);
    const char* path = princessLevel ? (open ? "Materials/princess_Transparent" : "Materials/princess_Opaque")
                                     : (open ? "Materials/design_wardrobe02_Transparent"
                                             : "Materials/design_wardrobe02_Opaque");
    // Fetched before the swap so that the new copy starts from the colour shown now, including a
    // half-finished fade; otherwise the panel would jump.
    std::shared_ptr<engine::Material> current = clapboard->sharedMaterial();
    if (auto loaded = engine::Resources::Load<engine::Material>(path)) {
      // The panel gets its own copy, so that fading it fades no other panel.
      auto panel = loaded->Clone();
      if (current) {
        engine::DOKill(*current);
        panel->SetColor("_Color", current->GetColor("_Color"));
      }
      clapboard->SetMaterial(panel);
    }
    // Without the material asset the panel keeps its own look and still fades.
    // A renderer with no material at all has nothing to fade.
    if (std::shared_ptr<engine::Material> panel = clapboard->material()) {
      engine::DOKill(*panel);
      engine::DOFade(*panel, open ? 0.2f : 1.0f, 0.7f);
    }
  }
}

void WardrobeBase::ActiveHideWardrobes(bool show) {
  for (const auto& obj : hideWardrobes)
    if (obj) obj->SetActive(show);
}

// A refused basket type is answered here with a shake and arrows for the accepted types, so
// callers need only stop.
bool WardrobeBase::Contained(ItemBasket& basket) {
  if (std::find(containsItem.begin(), containsItem.end(), basket.type) != containsItem.end()) return true;
  basket.ShakeBasket();
  if (controller && controller->basketController) controller->basketController->ShowArrow(containsItem);
  return false;
}

void WardrobeBase::BlockRaycast(bool value) {
  // True means input is let through: the relay and collider come on and the items are unblocked,
  // hence the negation in the last call.
  if (uiEvent) uiEvent->SetEnabled(value);
  if (colliderObj) colliderObj->SetActive(value);
  BlockItems(!value);
}

void WardrobeBase::BlockEvent(bool value) {
  if (eventCollider) eventCollider->SetActive(value);
}

void WardrobeBase::BlockItems(bool value) {
  // Besides saving work, this check ends the recursion when two wardrobes list each other, so
  // itemBlocked must be set before the related ones are visited.
  if (itemBlocked == value) return;
  for (const auto& item : items)
    if (item && item->uiEvent) item->uiEvent->Interrupt = value;
  itemBlocked = value;
  for (const auto& related : relatedWardrobe)
    if (related) related->BlockItems(value);
}

// ---------------------------------------------------------------- items

void WardrobeBase::AddItem(ItemBase& item) {
  items.push_back(&item);
  IGameManager* gm = GameManagerInstance();
  // The item is already listed by now; a guide holding the buttons only suppresses the ShowRevert
  // call.
  if (gm && gm->GuideHoldsButtons()) {
    engine::Debug::Log("DO nothing");
    return;
  }
  if (gm) gm->ShowRevert(true, {});
}

bool WardrobeBase::CanRevertItem(ItemBase& item) {
  WardrobeBase* owner = item.wardrobeBase.get();
  WardrobeBase* current = controller ? controller->curWardrobe.get() : nullptr;
  // The item's owner must be the current wardrobe or list it as related.
  if (!owner || !current || !owner->IsOrRelates(*current)) return false;
  std::vector<UnitCubePtr> top = item.GetTopUnitCubes();
  if (top.empty()) return true;
  // An item reaching the last layer has no cells above it to check.
  if (item.topIndex >= owner->ny() - 1) return true;
  for (const UnitCubePtr& cell : top) {
    if (!cell) continue;
    // One filled cell above any top cell is enough to refuse, since taking the item away would
    // leave that cell's item unsupported.
    UnitCube* above = owner->Cube(cell->x, cell->y + 1, cell->z);
    if (above && !above->isEmpty) return false;
  }
  return true;
}

void WardrobeBase::CheckRevertItem() {
  // The survivors are collected in a new list, so nothing is erased while iterating. Items whose
  // CheckRevert answers true are left out.
  std::vector<Ref<ItemBase>> kept;
  kept.reserve(items.size());
  for (const auto& item : items) {
    if (!item) continue;  // destroyed elsewhere
    if (!item->CheckRevert()) kept.push_back(item);
  }
  items = std::move(kept);
}

void WardrobeBase::PlayAnim() {
  if (isPlaying) return;
  // Set before the related wardrobes are called, so that mutual links do not recurse forever.
  isPlaying = true;
  for (const auto& item : items)
    if (item) item->PlayAnim();
  for (const auto& related : relatedWardrobe)
    if (related) related->PlayAnim();
}

void WardrobeBase::StopAnim() {
  if (!isPlaying) return;
  isPlaying = false;
  for (const auto& item : items)
    if (item) item->StopAnim();
  for (const auto& related : relatedWardrobe)
    if (related) related->StopAnim();
}

void WardrobeBase::ClearNum() {
  num = 0;
  dir = Vector3::one();
}

bool WardrobeBase::IsOrRelates(const WardrobeBase& other) const {
  if (&other == this) return true;
  // Looks only at this wardrobe's own list: the relation is neither followed further nor checked
  // from the other side.
  for (const auto& related : relatedWardrobe)
    if (related.get() == &other) return true;
  return false;
}

// ---------------------------------------------------------------- task and lock

void WardrobeBase::BeginTask() {
  IGameManager* gm = GameManagerInstance();
  // The tasked flag is set only once StartTask runs, so InTask is what covers the time while the
  // challenge is showing.
  if (!task || tasked || !gm || gm->InTask()) return;
  gm->SetInTask(kWardrobeTaskType);
  Ref<WardrobeBase> self(this);
  gm->ShowTimeChallenge(true, [self] {
    if (self) self->StartTask();
  });
}

void WardrobeBase::StartTask() {
  // Checked again because this runs from a callback, and a second call must not restart the timer.
  if (!task || tasked) return;
  tasked = true;
  if (IGameManager* gm = GameManagerInstance()) gm->ShowTimer(taskTime);
}

void WardrobeBase::PlayRvAnim() { StartCoroutine(RvAnimRoutine()); }

engine::Routine WardrobeBase::RvAnimRoutine() {
  // Cleared at once so that further taps do not take the locked path; unlocking_ makes idle taps
  // do nothing until the animation is over.
  isRv = false;
  unlocking_ = true;
  // No other wardrobe opens while this one unlocks.
  if (controller) controller->BlockAllWardrobesEvent(false);
  if (rvAnim) rvAnim->SetTrigger("open");
  // Both branches wait 2 seconds in total; with side animators, these are switched on halfway.
  // They are tested again after the wait because they may be gone by then.
  if (rvAnim1 && rvAnim2) {
    co_await engine::WaitForSeconds(1.0f);
    if (rvAnim1) rvAnim1->SetEnabled(true);
    if (rvAnim2) rvAnim2->SetEnabled(true);
    co_await engine::WaitForSeconds(1.0f);
  } else {
    co_await engine::WaitForSeconds(2.0f);
  }
  // The level may have left Idle during the wait; then the lock still goes, but the wardrobe is
  // not opened.
  if (!controller || controller->state == LevelState::Idle) {
    OpenWardrobe(true);
    BeginTask();
  }
  // Matches the opening: a slide and a turn of 0.35 s each, and a panel fade of 0.7 s.
  co_await engine::WaitForSeconds(0.7f);
  unlocking_ = false;
  if (money) money->SetActive(false);
  if (lockObj) engine::Destroy(lockObj.get());
  if (IGameManager* gm = GameManagerInstance()) gm->ShowCashParticle(150, "2", {});
}

// ---------------------------------------------------------------- input

void WardrobeBase::OnPointerDown(PointerEventData&, GameObject&) {
  ClearNum();
  for (const auto& related : relatedWardrobe)
    if (related) related->ClearNum();
}

void WardrobeBase::OnBeginDrag(PointerEventData& data, GameObject& obj) {
  // Goes through the virtual OnDrag, so the first event of a drag already takes back the item
  // under the pointer.
  if (controller && controller->state == LevelState::Revert) OnDrag(data, obj);
}

void WardrobeBase::OnDrag(PointerEventData& data, GameObject&) {
  if (controller && controller->state == LevelState::Revert) TryRevertHit(data);
}

void WardrobeBase::TryRevertHit(PointerEventData& data) {
  GameObject* hit = data.pointerCurrentRaycast.gameObject.get();
  if (!hit) return;
  // A hit on anything but an item, or on an item that carries another, is ignored.
  ItemBase* item = hit->GetComponent<ItemBase>();
  if (!item || !CanRevertItem(*item)) return;
  // The freed cells belong to the item's own wardrobe (this one or a related one).
  Ref<WardrobeBase> owner = item->wardrobeBase;
  // The owner was read beforehand, so the count does not depend on the item's state after this
  // call. The item stays in the list until CheckRevertItem runs on pointer up or click.
  int32_t freed = item->RevertToBasket();
  if (owner) owner->ReduceFilledCubes(freed);
}

void WardrobeBase::OnPointerUp(PointerEventData&, GameObject&) {
  if (!controller) return;
  if (controller->state == LevelState::Revert) {
    CheckRevertItem();
    for (const auto& related : relatedWardrobe)
      if (related) related->ClearNum();
  } else if (controller->state == LevelState::Place) {
    // Only the count is cleared here; dir keeps its value, unlike in the related wardrobes.
    num = 0;
    for (const auto& related : relatedWardrobe)
      if (related) related->ClearNum();
    controller->HideRed();
  }
}

void WardrobeBase::OnPointerClick(PointerEventData& data, GameObject& obj) {
  if (!controller) return;
  switch (controller->state) {
    case LevelState::Revert:
      TryRevertHit(data);
      CheckRevertItem();
      for (const auto& related : relatedWardrobe)
        if (related) related->CheckRevertItem();
      break;
    case LevelState::Place:
      // A tap without a drag takes the same path as a drag event, so a derived OnDrag can place an
      // item from it. The controller is tested again afterwards because that override may run
      // other code.
      OnDrag(data, obj);
      if (controller) controller->HideRed();
      break;
    case LevelState::Idle: {
      if (unlocking_) break;
      IGameManager* gm = GameManagerInstance();
      // A true answer means the manager has dealt with the tap, so the wardrobe stays shut.
      if (isRv && gm && gm->LockedWardrobeTap(*this)) break;
      OpenWardrobe(true);
      BeginTask();
      if (gm) gm->GuidedWardrobeTap();
      break;
    }
    case LevelState::MoveCamera:
      break;
  }
}

// Kinds that place items override this; the default creates nothing.
engine::GameObject* WardrobeBase::TryToPlaceObj(Vector3) { return nullptr; }

void WardrobeBase::Encourage(Vector3, const ItemData&) {}

// ---------------------------------------------------------------- content

void WardrobeBase::Serialize(engine::Archive& ar) {
  // The grid, the placed items and the fill count are not part of the content; Start builds the
  // grid from the sizes read here or set later from a table.
  ar("areaIndex", areaIndex);
  ar("settings", settings);
  ar("minSize", minSize);
  ar("cameraSettings", cameraSettings);
  ar("containsItem", containsItem);
  ar("relatedWardrobe", relatedWardrobe);
  ar("itemPlacePos", itemPlacePos);
  ar("colliderObj", colliderObj);
  ar("eventCollider", eventCollider);
  ar("uiEvent", uiEvent);
  ar("move", move);
  ar("movePos", movePos);
  ar("moveRot", moveRot);
  ar("clapboard", clapboard);
  ar("hideWardrobes", hideWardrobes);
  ar("lockObj", lockObj);
  ar("money", money);
  ar("rvAnim", rvAnim);
  ar("rvAnim1", rvAnim1);
  ar("rvAnim2", rvAnim2);
}
