/*
 * Builds the store screen from a list of offers and decides when its continue button appears. Show
 * instantiates the layout and only then hands over the offers and the callback, so the code
 * depends on Start running after Show has filled them in. Start turns the offers into cards and
 * wires the button; from then on CheckItemState, which asks the cards, chooses between a delayed
 * pop and an immediate endless pulse. A tap on the button runs the callback.
 */
#include "game/skins_store.h"

#include <utility>

#include "core/ui_event.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/run_state.h"
#include "engine/serialize.h"
#include "engine/transform.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui/layout_group.h"
#include "game/game_manager.h"
#include "game/skins_item.h"
#include "game/utils.h"

namespace {
constexpr float kPressedScale = 0.875f;
constexpr float kPressTime = 0.15f;
constexpr float kNextDelay = 3.0f;
constexpr float kNextPopTime = 0.25f;
constexpr float kNextPulseScale = 1.15f;
constexpr float kNextPulseTime = 0.75f;
}  // namespace

void SkinsStore::ResetStatics() {
  Instance = nullptr;
  purchasedItems.clear();
  SkinsItem::Instance = nullptr;
}

void SkinsStore::Show(engine::Transform* parent, std::vector<ItemsStoreTemplate> templates,
                      std::function<void()> callBack) {
  if (Instance) return;
  engine::GameObject* go = Utils::InstantiateDump(kPrefabPath, parent);
  SkinsStore* store = go ? go->GetComponent<SkinsStore>() : nullptr;
  if (!store) {
    // Without its layout the store cannot be shown: the level goes on as
    // when there is nothing to offer.
    if (go) {
      std::string line = kPrefabPath;
      line += " has no SkinsStore";
      engine::Debug::LogError(line);
      engine::Destroy(go);
    }
    if (callBack) callBack();
    return;
  }
  store->itemsTemplate = std::move(templates);
  store->nextClick = std::move(callBack);
}

// Set this early so that a second Show is refused even before Start has run.
void SkinsStore::Awake() { Instance = this; }

void SkinsStore::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void SkinsStore::Serialize(engine::Archive& ar) {
  ar("popup", popup);
  ar("itemPos", itemPos);
  ar("next", next);
  ar("layout", layout);
  ar("level", level);
}

void SkinsStore::Start() {
  Instance = this;
  if (GameManager* gm = GameManager::Instance.get()) gm->SetCashBar();
  purchasedItems.clear();
  for (const ItemsStoreTemplate& offer : itemsTemplate) {
    engine::GameObject* go = Utils::InstantiateDump(SkinsItem::kPrefabPath, itemPos.get());
    SkinsItem* card = go ? go->GetComponent<SkinsItem>() : nullptr;
    // An offer whose card cannot be made is skipped and the rest still appear, so items can be
    // shorter than itemsTemplate and their indexes need not match.
    if (!card) continue;
    card->Init(offer);
    items.emplace_back(card);
  }
  WireNext();
  if (!next) return;
  if (CheckItemState()) {
    // Should PlayNextAnim be called during the 3 s wait, it kills this tween and shows the button
    // at once.
    engine::DOScale(next->transform(), 1.0f, kNextPopTime).SetEase(engine::Ease::InSine).SetDelay(kNextDelay);
  } else {
    // Every card was handed over at once: nothing holds the player here.
    PlayNextAnim();
  }
}

void SkinsStore::WireNext() {
  if (!next) return;
  engine::Ref<engine::Transform> button(&next->transform());
  next->onPointerDown.AddListener([button](engine::PointerEventData&, engine::GameObject&) {
    if (button) engine::DOScale(*button, kPressedScale, kPressTime);
  });
  next->onPointerUp.AddListener([button](engine::PointerEventData&, engine::GameObject&) {
    if (button) engine::DOScale(*button, 1.0f, kPressTime);
  });
  engine::Ref<SkinsStore> self(this);
  next->onPointerClick.AddListener([self](engine::PointerEventData&, engine::GameObject&) {
    SkinsStore* store = self.get();
    // The level is left once, however often the button is tapped.
    if (!store || store->continued_) return;
    store->continued_ = true;
    if (store->next) store->next->SetInterrupt(true);
    GameManager::TouchFeedback(1);
    GameManager::PlaySound("Common:button");
    if (store->nextClick) store->nextClick();
  });
}

void SkinsStore::IsCashEnough() {
  for (const auto& card : items)
    if (card) card->IsCashEnough();
  // Repeated calls are harmless to the animation: isPlaying lets the pulse start only once.
  if (!CheckItemState()) PlayNextAnim();
}

// A store without cards also answers false, which makes Start pulse the button straight away.
bool SkinsStore::CheckItemState() const {
  for (const auto& card : items)
    if (card && card->GetState() != 0) return true;
  return false;
}

void SkinsStore::PlayNextAnim() {
  if (isPlaying || !next) return;
  isPlaying = true;
  engine::Transform& t = next->transform();
  // A pending pop or press tween would go on writing the same scale, so it is ended first; the
  // scale it left behind may be anything, hence the reset to 1. The pulse then runs from 1 to 1.15
  // in 0.75 s and back in the next 0.75 s, without end.
  engine::DOKill(t);
  t.SetLocalScale(engine::Vector3::one());
  engine::DOScale(t, kNextPulseScale, kNextPulseTime)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

TN_RUN_STATE("SkinsStore", [] { SkinsStore::ResetStatics(); });

void RegisterSkinsComponents() {
  engine::ComponentRegistry::Register<SkinsStore>();
  engine::ComponentRegistry::Register<SkinsItem>();
}
