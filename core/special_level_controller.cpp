/*
 * Runs a dressing level from pointer input. Awake gathers the baskets and mannequins below two
 * nodes, hooks their input relays and fixes how many pieces are to be worn. A click on a basket
 * sets curSelect; clicks and drags over a mannequin then reach Dress, which puts a piece on or, in
 * revert mode, takes both off, and reports the difference as progress. A selected basket and
 * revert mode exclude each other, so switching one on switches the other off. Worn counts are read
 * from the mannequins on demand, so there is no second tally to keep in step.
 */
#include "core/special_level_controller.h"

#include <algorithm>
#include <string_view>

#include "core/game_manager_hooks.h"
#include "core/item_basket.h"
#include "core/item_type.h"
#include "core/manikin.h"
#include "core/ui_event.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/tween.h"

using engine::GameObject;
using engine::PointerEventData;
using engine::Vector3;

namespace {
constexpr float kRevertScale = 1.2f;
constexpr float kRevertTime = 0.2f;
}  // namespace

void SpecialLevelController::Awake() {
  // Listeners hold a Ref instead of a raw this and test it on each call, so an event that finds it
  // empty is dropped.
  engine::Ref<SpecialLevelController> self(this);
  auto bind = [self](void (SpecialLevelController::*handler)(PointerEventData&, GameObject&)) {
    return [self, handler](PointerEventData& data, GameObject& obj) {
      if (self) (self.get()->*handler)(data, obj);
    };
  };
  if (UIEvent* b = revert.get()) SetRevertButton(*b);

  baskets.clear();
  const Vector3 angles = basketCamera ? basketCamera->transform().localEulerAngles() : Vector3();
  if (engine::Transform* node = basketNode.get()) {
    for (int i = 0; i < node->childCount(); ++i) {
      ItemBasket* basket = node->GetChild(i)->gameObject().GetComponent<ItemBasket>();
      if (!basket) continue;
      if (UIEvent* relay = basket->uiEvent.get()) {
        relay->onPointerDown.AddListener(bind(&SpecialLevelController::OnPointerDownBasket));
        // Begin and move share one handler, so moved is set from the first drag event on.
        relay->onBeginDrag.AddListener(bind(&SpecialLevelController::OnDragBasket));
        relay->onDrag.AddListener(bind(&SpecialLevelController::OnDragBasket));
        relay->onPointerClick.AddListener(bind(&SpecialLevelController::OnPointerClickBasket));
      }
      basket->Init(angles, true);
      baskets.emplace_back(basket);
    }
  }

  manikins.clear();
  if (engine::Transform* node = manikinNode.get()) {
    for (int i = 0; i < node->childCount(); ++i) {
      Manikin* manikin = node->GetChild(i)->gameObject().GetComponent<Manikin>();
      if (!manikin) continue;
      if (UIEvent* relay = manikin->uiEvent.get()) HookManikinInput(*relay);
      manikins.emplace_back(manikin);
    }
  }
  if (UIEvent* own = uiEvent.get()) HookManikinInput(*own);
  // Reads both lists, so it has to follow the two loops that fill them.
  CountPiecesToWear();
  if (piecesToWear_ == 0)
    engine::Debug::LogWarning("SpecialLevelController: the level asks for no piece to be worn");
}

std::string SpecialLevelController::LevelName() const {
  static constexpr std::string_view kClone = "(Clone)";
  std::string name = gameObject().name();
  // Only a trailing suffix is cut: "Level5(Clone)" becomes "Level5".
  if (name.ends_with(kClone)) name.erase(name.size() - kClone.size());
  return name;
}

void SpecialLevelController::HookManikinInput(UIEvent& relay) {
  engine::Ref<SpecialLevelController> self(this);
  auto bind = [self](void (SpecialLevelController::*handler)(PointerEventData&, GameObject&)) {
    return [self, handler](PointerEventData& data, GameObject& obj) {
      if (self) (self.get()->*handler)(data, obj);
    };
  };
  relay.onPointerDown.AddListener(bind(&SpecialLevelController::OnPointerDown));
  relay.onBeginDrag.AddListener(bind(&SpecialLevelController::OnDrag));
  relay.onDrag.AddListener(bind(&SpecialLevelController::OnDrag));
  relay.onPointerClick.AddListener(bind(&SpecialLevelController::OnPointerClick));
}

void SpecialLevelController::SetRevertButton(UIEvent& button) {
  // A second button is ignored. When the level has its own, Awake has already hooked it and a
  // later call changes nothing, so one click cannot toggle the mode twice.
  if (revertHooked_) return;
  revertHooked_ = true;
  revert = &button;
  engine::Ref<SpecialLevelController> self(this);
  button.onPointerClick.AddListener([self](PointerEventData&, GameObject&) {
    if (self) self->OnRevertClicked();
  });
}

void SpecialLevelController::BlockInput(bool value) { blocked_ = value; }

// ---------------------------------------------------------------- progress

void SpecialLevelController::CountPiecesToWear() {
  // The kinds are counted apart because spare pieces of one cannot fill slots of the other: 3
  // underpants slots with 2 pieces and 2 underwear slots with 5 pieces ask for 2 + 2 = 4.
  int32_t pantsSlots = 0, wearSlots = 0;
  for (const auto& m : manikins) {
    if (!m) continue;
    pantsSlots += m->CanWearUnderpants() ? 1 : 0;
    wearSlots += m->CanWearUnderwear() ? 1 : 0;
  }
  int32_t pants = 0, wear = 0;
  for (const auto& b : baskets) {
    if (!b) continue;
    // A negative LastCount counts as zero, so it cannot cancel what other baskets hold.
    if (b->type == ItemType::Underpants) pants += std::max(0, b->LastCount);
    if (b->type == ItemType::Underwear) wear += std::max(0, b->LastCount);
  }
  // A level whose baskets hold fewer pieces than its mannequins could wear
  // (or more) still ends once nothing more can be put on.
  piecesToWear_ = std::min(pantsSlots, pants) + std::min(wearSlots, wear);
}

int32_t SpecialLevelController::PiecesWorn() const {
  int32_t worn = 0;
  for (const auto& m : manikins)
    if (m) worn += m->PiecesWorn();
  return worn;
}

float SpecialLevelController::WornShare() const {
  // Avoids dividing by zero and agrees with AllDressed, which also holds when nothing is asked
  // for.
  if (piecesToWear_ <= 0) return 1.0f;
  return std::min(1.0f, static_cast<float>(PiecesWorn()) / static_cast<float>(piecesToWear_));
}

bool SpecialLevelController::AllDressed() const { return PiecesWorn() >= piecesToWear_; }

// ---------------------------------------------------------------- revert

void SpecialLevelController::OnRevertClicked() {
  UIEvent* b = revert.get();
  if (!b || blocked_) return;
  engine::Transform& t = b->transform();
  // Stops a scale tween still running from the previous click, which would otherwise pull against
  // the new one.
  engine::DOKill(t);
  if (revertPressed) {
    revertPressed = false;
    engine::DOScale(t, 1.0f, kRevertTime);
    return;
  }
  revertPressed = true;
  if (ItemBasket* selected = curSelect.get()) selected->Selected(false);
  curSelect = nullptr;
  engine::DOScale(t, kRevertScale, kRevertTime);
}

// ---------------------------------------------------------------- dressing

void SpecialLevelController::OnPointerDown(PointerEventData&, GameObject&) {}

void SpecialLevelController::OnDrag(PointerEventData& data, GameObject&) { Dress(data); }

void SpecialLevelController::OnPointerClick(PointerEventData& data, GameObject&) { Dress(data); }

void SpecialLevelController::Dress(PointerEventData& data) {
  if (blocked_) return;
  // Uses what lies under the pointer now, not the object that received the event, so one drag can
  // dress several mannequins in passing. The hit object must be a direct child of the mannequin.
  GameObject* hit = data.pointerCurrentRaycast.gameObject.get();
  engine::Transform* parent = hit ? hit->transform().parent() : nullptr;
  Manikin* manikin = parent ? parent->gameObject().GetComponent<Manikin>() : nullptr;
  if (!manikin) return;
  // Progress is the difference in worn pieces: one put on gives +1, two taken off give -2. A drag
  // that keeps reporting over a mannequin already dressed gives 0 and ends below without sound or
  // haptics.
  const int32_t before = manikin->PiecesWorn();
  if (revertPressed) {
    manikin->HideUnderpants();
    manikin->HideUnderwear();
  } else if (ItemBasket* selected = curSelect.get()) {
    manikin->Show(*selected);
  }
  const int32_t change = manikin->PiecesWorn() - before;
  if (change == 0) return;
  if (IGameManager* gm = GameManagerInstance()) {
    gm->TouchFeedback(1);
    if (gm->CanPlaySound()) gm->PlaySound("SFX:skirt");
    gm->ChangeProgress(static_cast<float>(change));
  }
}

// ---------------------------------------------------------------- basket row

float SpecialLevelController::PointerWorldX(const PointerEventData& data, const GameObject& touched) const {
  const engine::Camera* cam = basketCamera.get();
  if (!cam) return data.position.x;
  // ScreenToWorldPoint needs a depth; the distance to the touched object makes the row move at
  // about the pointer's pace. With no camera the raw screen x stands in.
  const float distance = Vector3::Distance(touched.transform().position(), cam->transform().position());
  return cam->ScreenToWorldPoint(Vector3(data.position.x, data.position.y, distance)).x;
}

void SpecialLevelController::OnPointerDownBasket(PointerEventData& data, GameObject& obj) {
  // Sets the baseline for a possible drag: the row's position and the pointer's x, both in world
  // space when there is a camera.
  moved = false;
  if (engine::Transform* node = basketNode.get()) defaultPos = node->position();
  pressPos = PointerWorldX(data, obj);
}

void SpecialLevelController::OnDragBasket(PointerEventData& data, GameObject& obj) {
  moved = true;
  engine::Transform* node = basketNode.get();
  if (!node) return;
  const Vector3 pos = node->position();
  // Measured from the press and not from the last event, so rounding and clamping do not add up.
  // With the row at 1, a press at 2 and the pointer now at 2.5, x becomes 1.5 before the limits.
  float x = defaultPos.x + (PointerWorldX(data, obj) - pressPos);
  x = std::min(x, moveLimit.y);
  x = std::max(x, moveLimit.x);
  node->SetPosition(Vector3(x, pos.y, pos.z));
}

void SpecialLevelController::OnPointerClickBasket(PointerEventData&, GameObject& obj) {
  // moved tells a tap from the end of a drag, so sliding the row does not select a basket.
  if (moved || blocked_) return;
  engine::Transform* parent = obj.transform().parent();
  ItemBasket* basket = parent ? parent->gameObject().GetComponent<ItemBasket>() : nullptr;
  if (!basket) return;
  ItemBasket* current = curSelect.get();
  if (current) current->Selected(false);
  if (revertPressed) {
    revertPressed = false;
    if (UIEvent* b = revert.get()) {
      engine::DOKill(b->transform());
      engine::DOScale(b->transform(), 1.0f, kRevertTime);
    }
  }
  // A click on the basket already selected only deselects it; its highlight was switched off
  // above.
  if (current == basket) {
    curSelect = nullptr;
    return;
  }
  curSelect = basket;
  basket->Selected(true);
}

void SpecialLevelController::Serialize(engine::Archive& ar) {
  ar("next", next);
  ar("revert", revert);
  ar("uiEvent", uiEvent);
  ar("basketCamera", basketCamera);
  ar("manikinNode", manikinNode);
  ar("basketNode", basketNode);
  ar("moveLimit", moveLimit);
  ar("defaultSettings", defaultSettings);
}
