// The auto-player in the guided first levels: it does what the guide's hand
// shows, as a person would. Where the hand taps, it taps at the fingertip;
// where the hand presses and moves, it presses where the hand shows and
// moves the pointer along with the hand until the step is over; where the
// arrows mark baskets, it taps the first marked one. In level 1 the lesson
// leaves the player alone at Step10 with an item of the lesson in the first
// wardrobe: the auto-player leaves revert mode, goes back to the closet and,
// when it opens a wardrobe that the lesson left items in, sends those back
// before it plays its plan, which starts from an empty level. In level 2 it
// swipes the basket row with the hand, which ends the guidance.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "app/bot/auto_player.h"
#include "app/bot/bot_options.h"
#include "app/bot/scene_probe.h"
#include "core/basket_controller.h"
#include "core/item_base.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/wardrobe_base.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "game/finger.h"
#include "game/game_manager.h"
#include "game/princess_popup.h"
#include "tools/solver/level_session.h"

using engine::NextFrame;
using engine::Vector2;

namespace bot {

namespace {

double Now() { return engine::Engine::Current().time().unscaledTime; }

// A tap that has not moved the lesson on after this long is tried again.
constexpr double kGuideRetrySeconds = 3;
// Game time the auto-player looks at a tapping hand before it taps.
constexpr float kLookSeconds = 0.4f;

// The run's clock (the one --screenshot-at counts), to the millisecond.
std::string Seconds() {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", Now());
  return text;
}

bool Lesson() {
  if (!GameManager::needGuide || !GameManager::Instance) return false;
  // Level 1 runs its steps up to Step10; level 2 waits at Step10 for the swipe.
  return GameManager::step < GuideStep::Step10 || GameManager::level == 2;
}

Finger* Hand() {
  GameManager* gm = GameManager::Instance.get();
  return gm ? gm->finger.get() : nullptr;
}

// The fingertip on the screen while the hand shows.
std::optional<Vector2> HandPoint() {
  const Finger* hand = Hand();
  if (!hand || !hand->Showing()) return std::nullopt;
  return UiCenter(hand->gameObject());
}

std::string StepName() { return ToString(GameManager::step); }

std::string At(Vector2 p) {
  return "(" + std::to_string(static_cast<int>(std::lround(p.x))) + ", " +
         std::to_string(static_cast<int>(std::lround(p.y))) + ")";
}

}  // namespace

bool AutoPlayer::GuidanceAhead() { return Lesson(); }

// ---------------------------------------------------------------- the princess offer

bool AutoPlayer::PrincessOfferOpen() { return PrincessPopup::Instance.get() != nullptr; }

engine::Routine AutoPlayer::AnswerPrincessOffer() {
  const bool accept = options.princess && current_ < static_cast<int>(plans.size()) &&
                      plans[static_cast<size_t>(current_)].princessPlan;
  const char* button = accept ? "Rv" : "refuse";
  std::optional<Vector2> p;
  const std::function<bool()> ready = [&p, button] { return !PrincessOfferOpen() || (p = TapPoint(button)); };
  Expect("the princess offer's refuse button");
  co_await WaitFor(&ready);
  if (!PrincessOfferOpen() || !p) co_return;
  engine::Debug::Log("Bot: " + LevelLabel() + ": the princess offer shows at " + Seconds() + " s");
  co_await engine::WaitForSeconds(kLookSeconds);
  co_await Pause(0.6f);
  if (!(p = TapPoint(button))) co_return;
  Tap(*p);
  if (accept) {
    Report("Bot: " + LevelLabel() + ": accepted the princess offer at " + At(*p) + " at " + Seconds() + " s");
    princessAccepted_ = true;
    const std::function<bool()> gone = [] { return !PrincessOfferOpen() && GameManager::princessLevel != 0; };
    Expect("the princess scene");
    co_await WaitFor(&gone);
    co_return;
  }
  engine::Debug::Log("Bot: " + LevelLabel() + ": refused the princess offer at " + At(*p));
  const std::function<bool()> closed = [] { return !PrincessOfferOpen(); };
  Expect("the princess offer to close");
  co_await WaitFor(&closed);
}

engine::Routine AutoPlayer::FollowGuidance() {
  guided_ = true;
  engine::Debug::Log("Bot: " + LevelLabel() + ": following the guide from " + StepName());
  while (!done_ && Lesson()) {
    const GuideStep step = GameManager::step;
    if (step == GuideStep::Step6) {
      co_await TapMarkedBasket();
      continue;
    }
    const std::function<bool()> shown = [step] {
      return !Lesson() || GameManager::step != step || HandPoint().has_value();
    };
    Expect("the guide's hand at " + StepName());
    co_await WaitFor(&shown);
    if (!Lesson() || GameManager::step != step) continue;
    const Finger* hand = Hand();
    if (hand && hand->Moving())
      co_await DragWithHand();
    else
      co_await TapWithHand();
  }
  if (done_) co_return;
  engine::Debug::Log("Bot: " + LevelLabel() + ": the guide leaves the player alone at " + StepName() +
                     (GameManager::needGuide ? "" : " (guidance over)"));
}

engine::Routine AutoPlayer::TapWithHand() {
  const GuideStep step = GameManager::step;
  std::optional<Vector2> p = HandPoint();
  if (!p) co_return;
  engine::Debug::Log("Bot: " + LevelLabel() + ": " + StepName() + ": the hand taps at " + At(*p) + " at " +
                     Seconds() + " s");
  // A person takes in where the hand points before tapping there.
  co_await engine::WaitForSeconds(kLookSeconds);
  co_await Pause(0.6f);
  if (!(p = HandPoint()) || GameManager::step != step) co_return;
  Tap(*p);
  engine::Debug::Log("Bot: " + LevelLabel() + ": " + StepName() + ": tapped where the hand taps, at " +
                     At(*p));
  const double at = Now();
  const std::function<bool()> moved = [step, at] {
    return !Lesson() || GameManager::step != step || Now() - at > kGuideRetrySeconds;
  };
  Expect("the guide to go on from " + StepName());
  co_await WaitFor(&moved);
}

engine::Routine AutoPlayer::DragWithHand() {
  const GuideStep step = GameManager::step;
  const bool lessonOn = GameManager::needGuide;
  std::optional<Vector2> p = HandPoint();
  if (!p) co_return;
  Press(*p);
  engine::Debug::Log("Bot: " + LevelLabel() + ": " + StepName() + ": pressed where the hand presses, at " +
                     At(*p) + " at " + Seconds() + " s");
  Vector2 last = *p;
  // Along with the hand, frame by frame, until the step is over or the hand
  // starts its move again (it hides in between).
  for (;;) {
    co_await NextFrame{};
    if (GameManager::step != step || GameManager::needGuide != lessonOn) break;
    p = HandPoint();
    if (!p) break;
    if (Vector2::Distance(*p, last) > 0.5f) {
      MoveTo(*p);
      last = *p;
    }
  }
  Release(last);
  engine::Debug::Log("Bot: " + LevelLabel() + ": released at " + At(last) +
                     (GameManager::step != step || GameManager::needGuide != lessonOn
                          ? ", the step is over"
                          : ", the hand starts again"));
  for (int f = 0; f < solver::kSettleFrames; ++f) co_await NextFrame{};
}

engine::Routine AutoPlayer::TapMarkedBasket() {
  const GuideStep step = GameManager::step;
  std::optional<Vector2> p;
  int marked = -1;
  const std::function<bool()> ready = [this, step, &p, &marked] {
    if (!Lesson() || GameManager::step != step) return true;
    BasketController* row = level_ ? level_->basketController.get() : nullptr;
    if (!row) return false;
    for (int i = 0; i < static_cast<int>(row->baskets.size()); ++i) {
      const ItemBasket* b = row->baskets[static_cast<size_t>(i)].get();
      if (!b || !b->arrow || !b->arrow->gameObject().activeInHierarchy()) continue;
      if ((p = BasketPoint(*level_, i))) {
        marked = i;
        return true;
      }
    }
    return false;
  };
  Expect("a basket marked by the guide's arrows");
  co_await WaitFor(&ready);
  if (!Lesson() || GameManager::step != step || !p) co_return;
  co_await Pause(0.6f);
  if (!(p = BasketPoint(*level_, marked))) co_return;
  Tap(*p);
  engine::Debug::Log("Bot: " + LevelLabel() + ": " + StepName() + ": tapped basket " +
                     std::to_string(marked + 1) + ", marked by an arrow");
  const double at = Now();
  const std::function<bool()> moved = [step, at] {
    return !Lesson() || GameManager::step != step || Now() - at > kGuideRetrySeconds;
  };
  Expect("the guide to go on from " + StepName());
  co_await WaitFor(&moved);
}

engine::Routine AutoPlayer::LeaveLesson() {
  selected_ = -1;  // the lesson picked baskets of its own
  if (!level_) co_return;
  if (level_->state == LevelState::Revert) co_await SwitchRevert(false);
  if (done_ || !level_) co_return;
  if (level_->state == LevelState::Place) co_await BackToCloset();
}

engine::Routine AutoPlayer::ClearLessonItems() {
  LevelController* c = level_.get();
  const WardrobeBase* open = c ? c->curWardrobe.get() : nullptr;
  if (!c || !open || !c->camera) co_return;
  std::vector<engine::Ref<ItemBase>> left;
  for (const auto& w : c->wardrobes)
    if (w && open->IsOrRelates(*w))
      for (const auto& item : w->items)
        if (item && !item->isRevert) left.push_back(item);
  if (left.empty()) co_return;
  engine::Debug::Log("Bot: " + LevelLabel() + ": sending back " + std::to_string(left.size()) +
                     " item(s) the guide had placed");
  co_await SwitchRevert(true);
  if (done_) co_return;
  selected_ = -1;
  for (const engine::Ref<ItemBase>& item : left) {
    if (!level_ || !item) continue;
    const std::optional<Vector2> target = ItemPoint(*item, *level_->camera);
    const std::optional<Vector2> press = target ? PressPointNear(*level_, *target) : std::nullopt;
    if (!press) {
      engine::Debug::LogWarning("Bot: " + LevelLabel() + ": an item the guide had placed is out of reach");
      continue;
    }
    co_await Pause(0.35f);
    Press(*press);
    co_await NextFrame{};
    MoveTo(*target);
    for (int f = 0; f < solver::kSettleFrames; ++f) co_await NextFrame{};
    Release(*target);
    for (int f = 0; f < solver::kSettleFrames; ++f) co_await NextFrame{};
    if (item && !item->isRevert)
      engine::Debug::LogWarning("Bot: " + LevelLabel() + ": the drag at " + At(*target) +
                                " sent nothing back");
  }
  co_await SwitchRevert(false);
}

}  // namespace bot
