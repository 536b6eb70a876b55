/*
 * Runs the basket row from set-up to teardown. Init forwards each basket's pointer events to the
 * row: a press records where the drag starts, a drag scrolls between the bounds set in Awake, and
 * a click selects or deselects a basket unless a drag came first. Start then applies purchased
 * skins, reorders the row and places the task lock, in that order. Moves in and out of view share
 * the row's local z with the banner check in Update, which waits while either tween plays.
 */
#include "core/basket_controller.h"

#include <algorithm>
#include <cmath>

#include "core/config_tables.h"
#include "core/game_manager_hooks.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/ui_event.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/run_state.h"
#include "engine/transform.h"
#include "game/stored_keys.h"

using engine::GameObject;
using engine::PointerEventData;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

Ref<BasketController> BasketController::Instance;

namespace {

constexpr float kBannerMove = 0.25f;

bool BasketTasking(const IGameManager* gm) { return gm && gm->InTask() && gm->TaskType() == 2; }

}  // namespace

// ---------------------------------------------------------------- set-up

void BasketController::Awake() {
  Instance = this;
  if (basketCamera) basketCamera->depth = -1;
  // The size check also keeps size() - 2 from wrapping around. Five baskets laid out 9.5 apart
  // stand at -19, -9.5, 0, 9.5 and 19, which gives the bounds -9.5 and 9.5.
  if (baskets.size() >= 2) {
    const ItemBasket* second = baskets[1].get();
    const ItemBasket* secondToLast = baskets[baskets.size() - 2].get();
    if (second && secondToLast)
      moveLimit = Vector2(second->transform().localPosition().x, secondToLast->transform().localPosition().x);
  }
}

float BasketController::Init() {
  // Read before the next line parks the row at kOutZ, so defaultPos holds the place the row had
  // before parking.
  defaultPos = transform().position();
  transform().SetLocalPosition(Vector3(0, 0, kOutZ));
  const Vector3 angles = basketCamera ? basketCamera->transform().localEulerAngles() : Vector3();
  Ref<BasketController> self(this);
  using Handler = void (BasketController::*)(PointerEventData&, GameObject&);
  // Wraps a member handler for a relay. The Ref is resolved at each event, and an event that finds
  // no row is dropped.
  auto forward = [self](Handler handler) {
    return [self, handler](PointerEventData& data, GameObject& obj) {
      if (BasketController* row = self.get()) (row->*handler)(data, obj);
    };
  };
  float total = 0;
  for (const auto& basket : baskets) {
    if (!basket) continue;
    total += basket->Init(angles, true);
    if (UIEvent* relay = basket->uiEvent.get()) {
      relay->onPointerDown.AddListener(forward(&BasketController::OnPointerDown));
      // Begin-drag runs the same handler as drag, so moved is already true from the first drag
      // event and the click that may follow is ignored.
      relay->onBeginDrag.AddListener(forward(&BasketController::OnDrag));
      relay->onDrag.AddListener(forward(&BasketController::OnDrag));
      relay->onPointerClick.AddListener(forward(&BasketController::OnPointerClick));
    }
  }
  return total;
}

void BasketController::Start() {
  // Princess levels skip everything below, the task lock included.
  if (levelController && levelController->princess) return;
  IGameManager* gm = GameManagerInstance();

  std::vector<Ref<ItemBasket>> replaced;
  if (gm) {
    // One offer re-skins each basket of the kind it names. A basket matched by two offers is
    // listed twice in replaced.
    for (const ItemsStoreTemplate& offer : gm->PurchasedItems()) {
      for (const auto& basket : baskets) {
        if (!basket || offer.replace != ToString(basket->type)) continue;
        basket->DoReplace(offer);
        replaced.push_back(basket);
      }
    }
  }
  ArrangeToMiddle(replaced);
  // While the princess popup is open the purchases stay listed; otherwise they are dropped once
  // applied.
  if (gm && !gm->PrincessPopupOpen()) gm->ClearPurchasedItems();
  for (const auto& basket : baskets)
    if (basket && std::find(replaced.begin(), replaced.end(), basket) == replaced.end())
      basket->RandomReplace();

  // Comes after ArrangeToMiddle because ties between equal counts are settled by the final
  // left-to-right order. Without a game manager the level counts as 0.
  PutTaskLock(gm ? gm->Level() : 0);
}

void BasketController::PutTaskLock(int32_t level) {
  // A level whose task was won once offers it no more.
  if (ReadInt(kWardrobeTask.For(std::to_string(level))) != 0) return;
  auto row = BasketTemplateData::Instance()->Tem("level" + std::to_string(level));
  if (!row || row->TaskTime <= 0) return;
  // A null basket is entered as 0 to keep the indexes in step with baskets. TaskBasketIndex passes
  // over zeros, so the index it returns never points at a null entry.
  std::vector<int32_t> counts;
  for (const auto& basket : baskets) counts.push_back(basket ? basket->LastCount : 0);
  const int32_t index = TaskBasketIndex(counts);
  if (index < 0) return;
  baskets[static_cast<size_t>(index)]->InitTaskLock(row->TaskTime);
}

int32_t BasketController::TaskBasketIndex(const std::vector<int32_t>& counts) {
  // The strict comparison keeps the leftmost of equals: counts 4, 0, 2, 2 give index 2.
  int32_t best = -1;
  for (int32_t i = 0; i < static_cast<int32_t>(counts.size()); ++i)
    if (counts[static_cast<size_t>(i)] > 0 &&
        (best < 0 || counts[static_cast<size_t>(i)] < counts[static_cast<size_t>(best)]))
      best = i;
  return best;
}

std::vector<int32_t> BasketController::MiddlePositions(int32_t basketCount, int32_t replacedCount) {
  // With 5 baskets c is 2: one replaced basket goes to 2, two go to 1 and 3, three go to 2, 3 and
  // 1.
  const int32_t c = basketCount / 2;
  std::vector<int32_t> positions;
  positions.reserve(static_cast<size_t>(std::max(replacedCount, 0)));
  for (int32_t l = 0; l < replacedCount; ++l) {
    if (replacedCount % 2 == 1 && l == 0) {
      positions.push_back(c);
    } else {
      positions.push_back(l % 2 == 1 ? c + 1 : c - 1);  // c - (-1)^l
    }
  }
  return positions;
}

void BasketController::ArrangeToMiddle(const std::vector<Ref<ItemBasket>>& replaced) {
  const int32_t n = static_cast<int32_t>(baskets.size());
  const std::vector<int32_t> targets = MiddlePositions(n, static_cast<int32_t>(replaced.size()));
  for (size_t l = 0; l < replaced.size(); ++l) {
    const int32_t target = targets[l];
    // Looked up afresh each round, since an earlier swap may have moved this basket.
    auto at = std::find(baskets.begin(), baskets.end(), replaced[l]);
    // Targets can fall outside a short row: two replacements in a row of two aim at 0 and 2, and
    // the second is skipped.
    if (at == baskets.end() || target < 0 || target >= n) continue;
    const auto from = static_cast<size_t>(at - baskets.begin());
    const auto to = static_cast<size_t>(target);
    if (from == to) continue;
    ItemBasket* a = baskets[from].get();
    ItemBasket* b = baskets[to].get();
    // Places on screen and list entries are swapped together, so baskets stays ordered left to
    // right.
    if (a && b) {
      const Vector3 pa = a->transform().localPosition();
      a->transform().SetLocalPosition(b->transform().localPosition());
      b->transform().SetLocalPosition(pa);
    }
    std::swap(baskets[from], baskets[to]);
  }
}

// ---------------------------------------------------------------- scrolling and selecting

float BasketController::PointerWorldX(const PointerEventData& data, const GameObject& touched) const {
  const engine::Camera* cam = basketCamera.get();
  if (!cam) return data.position.x;
  // ScreenToWorldPoint needs a depth; using the touched object's distance makes pointer travel
  // match world travel at that object. Without a camera the raw screen x is returned instead.
  const float distance = Vector3::Distance(touched.transform().position(), cam->transform().position());
  return cam->ScreenToWorldPoint(Vector3(data.position.x, data.position.y, distance)).x;
}

void BasketController::OnPointerDown(PointerEventData& data, GameObject& obj) {
  if (BasketTasking(GameManagerInstance())) return;
  moved = false;
  // OnDrag measures from this pair, row position and pointer x, rather than adding up steps
  // between events.
  defaultPos = transform().position();
  pressPos = PointerWorldX(data, obj);
}

void BasketController::OnDrag(PointerEventData& data, GameObject& obj) {
  moved = true;
  // Bounds that meet or cross (a row of three baskets or fewer; two baskets
  // give the second as the left bound and the first as the right) leave no
  // room to scroll: the row stays where it is.
  if (moveLimit.x < moveLimit.y) {
    Vector3 pos = transform().position();
    // With the row at 0, a press at 3 and the pointer now at 15, x becomes 12 and bounds of -9.5
    // and 9.5 cut it to 9.5.
    float x = defaultPos.x + (PointerWorldX(data, obj) - pressPos);
    x = std::min(x, moveLimit.y);
    x = std::max(x, moveLimit.x);
    transform().SetPosition(Vector3(x, pos.y, pos.z));
  }
  // Reported even when the bounds left no room to scroll.
  if (IGameManager* gm = GameManagerInstance()) gm->GuidedRowDrag(*this);
}

void BasketController::OnPointerClick(PointerEventData&, GameObject& obj) {
  if (moved) return;
  // The ItemBasket is looked up on the parent of the clicked object, not on the object itself.
  engine::Transform* parent = obj.transform().parent();
  ItemBasket* basket = parent ? parent->gameObject().GetComponent<ItemBasket>() : nullptr;
  if (!basket) return;
  IGameManager* gm = GameManagerInstance();
  if (!(gm && gm->GuideKeepsArrows())) HideArrow();

  // Tapping the selected basket again deselects it and ends here. Tapping another one switches the
  // old one off first, then goes on to select the new one.
  if (ItemBasket* current = select.get()) {
    current->Selected(false);
    if (current == basket) {
      select = nullptr;
      if (levelController) levelController->ClearSelect();
      return;
    }
  }

  if (gm) {
    auto at = std::find(baskets.begin(), baskets.end(), Ref<ItemBasket>(basket));
    // During this call select still names the previous basket, although that basket has already
    // been told it is deselected.
    gm->GuidedBasketTap(*this, static_cast<int>(at - baskets.begin()));
  }

  select = basket;
  basket->Selected(true);
  if (levelController) levelController->SetCurSelect(*basket);
}

void BasketController::ReleaseSelect() {
  ItemBasket* current = select.get();
  if (!current) return;
  // BlockRaycastAll does nothing during a basket task, so the relay of the released basket is
  // opened here directly.
  if (BasketTasking(GameManagerInstance()) && current->uiEvent) current->uiEvent->Interrupt = false;
  current->Selected(false);
  select = nullptr;
  if (levelController) levelController->ClearSelect();
}

// ---------------------------------------------------------------- moving in and out

void BasketController::MoveInOutScreen(bool moveIn, float duration) {
  HideArrow();
  // Input stays blocked until the tween completes.
  BlockRaycastAll(true);
  // Stops a move still running on this transform, which would otherwise compete with the new one
  // for z.
  engine::DOKill(transform());
  IGameManager* gm = GameManagerInstance();
  const float z = !moveIn ? kOutZ : (gm && gm->IsAdsReallyVisible() ? kBannerZ : kInZ);
  Ref<BasketController> self(this);
  // After moving out, input reopens at once; after moving in, OnMovedIn decides.
  moveTween_ = engine::DOLocalMoveZ(transform(), z, duration).OnComplete([self, moveIn] {
    BasketController* row = self.get();
    if (!row) return;
    if (moveIn)
      row->OnMovedIn();
    else
      row->BlockRaycastAll(false);
    for (const auto& basket : row->baskets)
      if (basket) basket->TryShowParticle();
  });
}

void BasketController::OnMovedIn() {
  IGameManager* gm = GameManagerInstance();
  // When the guide answers true, the row's input is left blocked.
  if (gm && gm->GuidedRowArrived(*this)) return;
  BlockRaycastAll(false);
}

void BasketController::BlockRaycastAll(bool value) {
  if (BasketTasking(GameManagerInstance())) return;
  for (const auto& basket : baskets)
    if (basket && basket->uiEvent) basket->uiEvent->Interrupt = value;
}

// ---------------------------------------------------------------- arrows

void BasketController::ShowArrow(const std::vector<ItemType>& kinds) {
  if (IGameManager* gm = GameManagerInstance()) gm->TouchFeedback(2);
  // While arrows are up, a call with other kinds changes nothing until HideArrow; the touch
  // feedback above still plays.
  if (showArrow) return;
  showArrow = true;
  for (const auto& basket : baskets)
    if (basket && std::find(kinds.begin(), kinds.end(), basket->type) != kinds.end()) basket->ShowArrow(true);
}

void BasketController::HideArrow() {
  if (!showArrow) return;
  showArrow = false;
  for (const auto& basket : baskets)
    if (basket) basket->ShowArrow(false);
}

void BasketController::ShowGuideArrow() {
  // Set here too, because HideArrow returns early without it and the guide arrows would stay.
  showArrow = true;
  for (size_t i = 1; i <= 2 && i < baskets.size(); ++i)
    if (baskets[i]) baskets[i]->ShowArrow(true);
}

int32_t BasketController::ItemsLeft() const {
  int32_t left = 0;
  // A negative LastCount adds nothing: 3, -1 and 2 make 5.
  for (const auto& basket : baskets)
    if (basket) left += std::max(basket->LastCount, 0);
  return left;
}

std::string BasketController::GetSurpluses() const {
  std::string out;
  for (const auto& basket : baskets) {
    if (!basket) continue;
    if (!out.empty()) out += ",";
    out += basket->GetRate();
  }
  return out;
}

// ---------------------------------------------------------------- banner room

void BasketController::Update() { CheckBasketPos(); }

void BasketController::CheckBasketPos() {
  IGameManager* gm = GameManagerInstance();
  if (gm && gm->IsAdsRemoved()) return;
  // The row's own moves and a running make-room move are left to finish.
  if (moveTween_.IsPlaying() || bannerTween_.IsPlaying()) return;
  const bool banner = gm && gm->IsAdsReallyVisible();
  const float z = transform().localPosition().z;
  // A row parked at kOutZ has a negative z and matches neither branch, so a banner never pulls it
  // into view. At kBannerZ with the banner still showing, nothing moves either.
  if (z > 0 && !banner) {
    bannerTween_ = engine::DOLocalMoveZ(transform(), kInZ, kBannerMove);
  } else if (z == 0 && banner) {
    bannerTween_ = engine::DOLocalMoveZ(transform(), kBannerZ, kBannerMove);
  } else {
    return;
  }
  if (gm) gm->GuidedRowShift(*this);
}

// ---------------------------------------------------------------- content

void BasketController::RefreshBaskets() {
  baskets.clear();
  engine::Transform& row = transform();
  const int n = row.childCount();
  for (int i = 0; i < n; ++i) {
    engine::Transform* child = row.GetChild(i);
    if (ItemBasket* basket = child->gameObject().GetComponent<ItemBasket>()) {
      child->gameObject().SetName(ToString(basket->type));
      baskets.emplace_back(basket);
    }
    Vector3 pos = child->localPosition();
    // Five children get -19 to 19, four get -14.25 to 14.25. A child without an ItemBasket still
    // takes up a place, though it is not listed.
    pos.x = kSpacing * (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f);
    child->SetLocalPosition(pos);
  }
}

void BasketController::Serialize(engine::Archive& ar) {
  ar("basketCamera", basketCamera);
  ar("baskets", baskets);
  ar("moveLimit", moveLimit);
  ar("levelController", levelController);
  ar("defaultPos", defaultPos);
}

// Instance is static and outlives a single row, so it is emptied through the run-state reset.
TN_RUN_STATE("BasketController", [] { BasketController::Instance = nullptr; });
