// The auto-player in the skins store after a level and in the skin
// collection (--bot-collection). In the store it buys, through taps
// on the cards' buy areas, every card that the cash pays for (a card the
// cash does not pay for shows its video and is left), then taps the
// continue button once it has popped up.
#include <functional>
#include <optional>
#include <string>

#include "app/bot/auto_player.h"
#include "app/bot/scene_probe.h"
#include "core/basket_controller.h"
#include "core/item_basket.h"
#include "core/item_type.h"
#include "core/level_controller.h"
#include "core/ui_event.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "game/achievement_panel.h"
#include "game/game_manager.h"
#include "game/skins_item.h"
#include "game/skins_store.h"

namespace bot {

namespace {

double Clock() { return engine::Engine::Current().time().unscaledTime; }

// Without a game manager the cash counts as 0, so a card with a positive price is then out of
// reach.
int32_t CashNow() {
  const GameManager* gm = GameManager::Instance.get();
  return gm ? gm->Cash : 0;
}

// The first card the cash buys now, or nullptr.
SkinsItem* AffordableCard(const SkinsStore& store) {
  // Cards are tried in the store's order, not by price, and cash equal to the price is enough:
  // with 500 in cash, cards at 600, 500 and 100 give the one at 500. Empty entries are passed
  // over, as are cards that are in state 0, purchased, marked isRv or without a buy area.
  for (const auto& card : store.items) {
    SkinsItem* c = card.get();
    if (c && c->GetState() != 0 && !c->purchased && !c->isRv && c->buy && CashNow() >= c->price) return c;
  }
  return nullptr;
}

// A tap that has not taken effect after this long is tried again.
constexpr double kStoreRetrySeconds = 3;

}  // namespace

engine::Routine AutoPlayer::VisitStore() {
  // A handle, not an address: the next level's controller may take the
  // memory of the one just played.
  const engine::Ref<LevelController> before = level_;
  // WaitFor takes a pointer to the condition, so each condition here is a named local that lives
  // in the coroutine frame until the wait is over.
  const std::function<bool()> storeOrNext = [before] {
    const LevelController* c = FindLevel();
    return SkinsStore::Instance || (c && c != before.get());
  };
  Expect("the skins store or the next level after " + LevelLabel());
  co_await WaitFor(&storeOrNext);
  if (!SkinsStore::Instance) co_return;
  engine::Debug::Log("Bot: " + LevelLabel() + ": the skins store offers " +
                     std::to_string(SkinsStore::Instance->items.size()) + " skins");

  // Each turn looks up the store and picks a card afresh, because cash, purchases and the store
  // itself can change during a wait. The loop ends when the store has gone or no remaining card is
  // affordable.
  for (;;) {
    SkinsStore* store = SkinsStore::Instance.get();
    SkinsItem* card = store ? AffordableCard(*store) : nullptr;
    if (!card) break;
    engine::Ref<SkinsItem> target(card);
    std::optional<engine::Vector2> p;
    // Also true when the card has gone, so the wait does not hang on it; otherwise it leaves the
    // tap position in p.
    const std::function<bool()> tappable = [&target, &p] {
      return !target || (target->buy && (p = TapPointOf(target->buy->gameObject())).has_value());
    };
    Expect("the buy area of the " + card->temp.item + " card");
    co_await WaitFor(&tappable);
    if (!target) continue;
    co_await Pause(0.6f);
    // The card may have moved or gone during the pause, so its position is taken again; if that
    // fails, the loop chooses anew.
    if (!target || !target->buy || !(p = TapPointOf(target->buy->gameObject()))) continue;
    const int32_t price = target->price;
    Tap(*p);
    const double at = Clock();
    const std::function<bool()> bought = [&target, at] {
      // Ends on success, when the card goes, or when the tap is late: tapped at 10.0 s and still
      // unbought, the wait ends just after 13.0 s and the loop picks again, possibly the same
      // card.
      return !target || target->purchased || Clock() - at > kStoreRetrySeconds;
    };
    Expect("the " + target->temp.item + " card to be bought");
    co_await WaitFor(&bought);
    if (target && target->purchased)
      engine::Debug::Log("Bot: " + LevelLabel() + ": bought the skin " + target->temp.item + "_" +
                         std::to_string(target->temp.type) + " for " + std::to_string(price) +
                         ", cash left " + std::to_string(CashNow()));
  }

  std::optional<engine::Vector2> p;
  const std::function<bool()> nextShown = [&p] {
    const SkinsStore* store = SkinsStore::Instance.get();
    return !store || (store->next && (p = TapPointOf(store->next->gameObject())).has_value());
  };
  // A store that has gone, or the Interrupt flag set on its button, counts as the tap having
  // worked; until then the loop taps again.
  const std::function<bool()> left = [] {
    const SkinsStore* store = SkinsStore::Instance.get();
    return !store || (store->next && store->next->Interrupt);
  };
  while (SkinsStore::Instance && !left()) {
    Expect("the continue button of the skins store");
    co_await WaitFor(&nextShown);
    co_await Pause(0.5f);
    const SkinsStore* store = SkinsStore::Instance.get();
    if (!store || !store->next || !(p = TapPointOf(store->next->gameObject()))) continue;
    Tap(*p);
    engine::Debug::Log("Bot: " + LevelLabel() + ": left the skins store");
    // Gives the tap a frame to take effect before left() is asked again.
    co_await engine::NextFrame{};
  }
}

// Works in three steps: open the panel, tap at most one unlock, close the panel. The conditions
// share p, the tap position found last, so it must have been filled for the button about to be
// tapped.
engine::Routine AutoPlayer::VisitCollection() {
  std::optional<engine::Vector2> p;
  const std::function<bool()> open = [] { return AchievementPanel::Instance != nullptr; };
  // open() is asked first, so p may be empty once the panel is up; the check after the wait leaves
  // the loop before p is used.
  const std::function<bool()> button = [&p, &open] {
    return open() || (p = TapPoint("Achievement")).has_value();
  };
  while (!open()) {
    Expect("the collection button on the HUD");
    co_await WaitFor(&button);
    if (open()) break;
    co_await Pause(0.6f);
    if (!(p = TapPoint("Achievement"))) continue;
    Tap(*p);
    const double at = Clock();
    const std::function<bool()> openOrLate = [&open, at] {
      return open() || Clock() - at > kStoreRetrySeconds;
    };
    Expect("the skin collection to open");
    co_await WaitFor(&openOrLate);
  }
  engine::Debug::Log("Bot: " + LevelLabel() + ": opened the skin collection");
  co_await Pause(0.8f);

  // The first slot in view whose cash button shows.
  engine::Ref<AchievementPanel> panel(AchievementPanel::Instance.get());
  int slot = -1;
  if (engine::Transform* content = panel ? panel->transform().Find(AchievementPanel::kSlotsPath) : nullptr) {
    for (int k = 0; k < content->childCount() && slot < 0; ++k) {
      engine::Transform* clock = content->GetChild(k)->Find("clock");
      // A failed TapPointOf empties p and a hit ends the search, so p belongs to the slot found.
      // The child index is also the slot number that PriceOf and Owned take, while the log counts
      // from 1: child 0 is slot 1.
      if (clock && (p = TapPointOf(clock->gameObject()))) slot = k;
    }
  }
  if (slot < 0) {
    engine::Debug::Log("Bot: " + LevelLabel() + ": the collection has nothing the cash pays for");
  } else {
    const int32_t price = panel->PriceOf(slot).value_or(0);
    Tap(*p);
    const double at = Clock();
    // Unlike a store card, the slot gets a single tap: after 3 seconds without ownership the visit
    // moves on and logs no unlock.
    const std::function<bool()> unlocked = [slot, at] {
      return AchievementPanel::Owned(slot) || Clock() - at > kStoreRetrySeconds;
    };
    Expect("collection slot " + std::to_string(slot + 1) + " to unlock");
    co_await WaitFor(&unlocked);
    if (AchievementPanel::Owned(slot))
      engine::Debug::Log("Bot: " + LevelLabel() + ": unlocked collection slot " + std::to_string(slot + 1) +
                         " for " + std::to_string(price) + ", cash left " + std::to_string(CashNow()));
  }

  const std::function<bool()> home = [&p] {
    const AchievementPanel* open = AchievementPanel::Instance.get();
    engine::Transform* t = open ? open->transform().Find(AchievementPanel::kHomePath) : nullptr;
    return !open || (t && (p = TapPointOf(t->gameObject())).has_value());
  };
  while (open()) {
    Expect("the home button of the skin collection");
    co_await WaitFor(&home);
    // If the panel closed by itself, the wait ended without a fresh p, so the loop stops before
    // the tap.
    if (!open()) break;
    co_await Pause(0.5f);
    Tap(*p);
    const double at = Clock();
    const std::function<bool()> closedOrLate = [&open, at] {
      return !open() || Clock() - at > kStoreRetrySeconds;
    };
    Expect("the skin collection to close");
    co_await WaitFor(&closedOrLate);
  }
  engine::Debug::Log("Bot: " + LevelLabel() + ": closed the skin collection");
}

void AutoPlayer::NoteNewSkins() const {
  const LevelController* level = FindLevel();
  const BasketController* row = level ? level->basketController.get() : nullptr;
  if (!row) return;
  for (const auto& basket : row->baskets) {
    if (!basket || !basket->newUnlock) continue;
    engine::Debug::Log("Bot: " + level->LevelName() + ": the " + std::string(ToString(basket->type)) +
                       " basket wears the new skin " + ToString(basket->type) + "_" +
                       std::to_string(basket->skinIndex));
  }
}

}  // namespace bot
