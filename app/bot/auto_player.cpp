/*
 * Plays a list of planned levels by sending pointer input to the running game, as nested
 * coroutines started from Start. Play walks the plans, PlayLevel takes one level from its start to
 * its reward, and PlayStroke and DragSteps replay the planned strokes. The inner routines return
 * no result: they leave it in shared fields such as done_, stopped_, restarted_, popupNow_ and
 * dragEnd_, which the callers check after each await. WaitFor deals with ads, consent pages and
 * time popups in the middle of a wait. Beside all this, Update watches for progress and ends a run
 * that stands still.
 */
#include "app/bot/auto_player.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/bot/scene_probe.h"
#include "core/basket_controller.h"
#include "core/fixture_scene.h"
#include "core/item_base.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/special_level_controller.h"
#include "core/wardrobe_base.h"
#include "engine/application.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/ui/image.h"
#include "game/game_manager.h"
#include "game/stored_keys.h"
#include "platform/ads/ad_keys.h"
#include "platform/consent/gdpr.h"
#include "platform/host/desktop_host.h"
#include "platform/host/test_ad_overlay.h"
#include "tools/solver/level_session.h"

using engine::NextFrame;
using engine::Vector2;
using engine::Vector3;

namespace bot {

namespace {

// The first success screen ever pays the multiplied reward for free; from
// then on this key is 1 and the plain reward is offered.
constexpr const char* kFirstMultipleKey = kFirstGetMultiple.key;
// Frames without a move of the camera and the basket row before the view
// counts as settled.
constexpr int kStillFrames = 3;
// A tap that has not taken effect after this long is tried again.
constexpr double kRetrySeconds = 3;
// Swipes of the basket row tried to bring a basket into view.
constexpr int kMaxSwipes = 4;
// The placed share that lights the first star and shows the next button.
constexpr float kStar1Ratio = 0.55f;
// A stroke taken up again presses at least this far from its next step.
constexpr float kResumeDragPixels = 25;
// Taps of the revert button before the run gives up on revert mode.
constexpr int kRevertTries = 3;
// Long enough for a HUD button's slide to end.
constexpr double kButtonSlideSeconds = 2;
// The time popups (as opened from their layouts) and their take buttons.
constexpr const char* kLevelTimeOffer = "GetMoreTimeTotal(Clone)";
constexpr const char* kLevelTimeTake = "TakeTime";
constexpr const char* kTaskTimeOffer = "GetMoreTime(Clone)";
constexpr const char* kTaskTimeTake = "TakeTaskTime";
constexpr const char* kTaskTimeDecline = "CloseTaskTime";
constexpr const char* kTaskAnnouncement = "TimeChallenge(Clone)";
// Game seconds the bot reads a more-time offer before it takes it.
constexpr float kReadOfferSeconds = 1;

// Retries and the stuck check use the unscaled clock; the times written to the log come from the
// engine's scaled one.
double Now() { return engine::Engine::Current().time().unscaledTime; }

// A press this far from the first step of a drag begins the drag there.
float MinDragPixels() {
  // A quarter is added to the event system's threshold so that the first move clearly passes it.
  // With the fallback of 10 the result is 12.5 pixels.
  const engine::EventSystem* events = engine::EventSystem::current();
  return 1.25f * static_cast<float>(events ? events->pixelDragThreshold : 10);
}

std::string Point(Vector2 p) {
  return "(" + std::to_string(static_cast<int>(std::lround(p.x))) + ", " +
         std::to_string(static_cast<int>(std::lround(p.y))) + ")";
}

// "1" lit, "0" unlit, "-" no such star.
std::string StarState(const std::string& name) {
  // A star shows its state only through its sprite, so the ending of the sprite's resource path is
  // compared. An object without an image or a sprite counts as no star.
  engine::GameObject* go = FindActive(name);
  const engine::Image* image = go ? go->GetComponent<engine::Image>() : nullptr;
  if (!image || !image->sprite()) return "-";
  const std::string path = engine::Resources::PathOf(image->sprite().get());
  return path.ends_with("bar_xing") ? "1" : "0";
}

// Plans number wardrobes from 1, so wardrobe 3 is wardrobes[2]. A number out of range or an empty
// slot gives 0, which lets DragSteps compare counts before and after a step without further
// checks.
int ItemsIn(const LevelController& c, int wardrobe) {
  if (wardrobe < 1 || wardrobe > static_cast<int>(c.wardrobes.size())) return 0;
  const WardrobeBase* w = c.wardrobes[static_cast<size_t>(wardrobe - 1)].get();
  return w ? static_cast<int>(w->items.size()) : 0;
}

// Takes the back of the list as the newest item. DragSteps asks for it right after the count has
// risen, so the item it gets is the one that step placed.
engine::Ref<ItemBase> LastItemIn(const LevelController& c, int wardrobe) {
  if (wardrobe < 1 || wardrobe > static_cast<int>(c.wardrobes.size())) return {};
  const WardrobeBase* w = c.wardrobes[static_cast<size_t>(wardrobe - 1)].get();
  if (!w || w->items.empty()) return {};
  return w->items.back();
}

}  // namespace

// lastProgress_ is set before the first Update, or the stuck time would be measured from whatever
// the field held before.
void AutoPlayer::Start() {
  lastProgress_ = Now();
  StartCoroutine(Play());
}

// The snapshot is compared as a whole, so a count that falls is progress just like one that rises.
// It looks the level up in the scene instead of using level_, which PlayLevel sets later, so a
// newly built level counts at once.
AutoPlayer::ProgressMark AutoPlayer::Progress() const {
  ProgressMark m;
  m.plan = current_;
  m.scene = engine::SceneManager::GetActiveScene().name;
  m.level = FindLevel();
  m.dressing = FindDressingLevel();
  if (const LevelController* c = m.level)
    for (const auto& w : c->wardrobes)
      if (w) m.items += static_cast<int>(w->items.size());
  if (const SpecialLevelController* d = m.dressing) m.worn = d->PiecesWorn();
  return m;
}

void AutoPlayer::Update() {
  if (done_) return;
  // Only the run moving on counts: items placed or sent back, another level.
  // Taps, waits and popups answered while nothing moves on do not.
  if (ProgressMark now = Progress(); now != progress_) {
    progress_ = std::move(now);
    lastProgress_ = Now();
  }
  if (Now() - lastProgress_ <= kStuckSeconds) return;
  // The routines are stopped first, so none of them sends more input after the run is declared
  // stuck.
  StopAllCoroutines();
  Finish(kExitStuck, "Bot: stuck on " + LevelLabel() + " for " + std::to_string(int(kStuckSeconds / 60)) +
                         " minutes of game time, waiting for " + waitingFor_);
}

// ---------------------------------------------------------------- the run

engine::Routine AutoPlayer::Play() {
  // The size is read again on each pass because the loop itself may insert a bonus level.
  while (current_ < static_cast<int>(plans.size())) {
    restarted_ = false;
    co_await PlayLevel(current_);
    if (done_) co_return;
    if (princessAccepted_) {
      // The bonus level comes first; the interrupted level is played after it.
      princessAccepted_ = false;
      // The bonus plan is copied and its pointer cleared before the insert, which moves the
      // elements behind it. With current_ at 2, the bonus lands at 2 and the interrupted level
      // moves to 3; current_ stays, so the bonus is next. PlayLevel holds a reference into plans
      // while it runs, so this must wait until it has returned.
      LevelPlan bonus{0, *plans[static_cast<size_t>(current_)].princessPlan, nullptr};
      plans[static_cast<size_t>(current_)].princessPlan = nullptr;
      plans.insert(plans.begin() + current_, std::move(bonus));
      continue;
    }
    // current_ is not advanced, so the same plan is played again from its first stroke.
    // restartDone_ stays set and keeps the second pass from pressing Restart again.
    if (restarted_) continue;
    Report("Bot: played " + plans[static_cast<size_t>(current_)].plan.level + " (" +
           std::to_string(current_ + 1) + " of " + std::to_string(plans.size()) + ")" +
           (InFixture() ? std::string() : ", stars " + stars_));
    ++current_;
  }
  Finish(0, "Bot: played " + std::to_string(plans.size()) + " level(s)");
}

// Runs one plan through its stages in a fixed order. A stage that ends the run or accepts the
// bonus level only sets a flag, so the flags are checked after the stages that can set them,
// before any more input goes out.
engine::Routine AutoPlayer::PlayLevel(int index) {
  const LevelPlan& lp = plans[static_cast<size_t>(index)];
  if (lp.plan.dressing) {
    co_await PlayDressingLevel(index);
    co_return;
  }
  // level_ still refers to the level played before, so a controller left over from that level does
  // not count as built.
  const std::function<bool()> built = [this] {
    LevelController* c = FindLevel();
    return c && c != level_.get();
  };
  Expect("the level to be built");
  co_await WaitFor(&built);
  level_ = FindLevel();
  // A plan holds world positions for one particular level, so on a mismatch the run ends here
  // without a tap.
  if (level_->LevelName() != lp.plan.level) {
    Finish(kExitStuck,
           "Bot: the scene shows " + level_->LevelName() + " where the plan expects " + lp.plan.level);
    co_return;
  }
  // -1 matches no basket, so the first stroke has to select its own.
  selected_ = -1;
  stopped_ = false;
  co_await StartLevel();
  if (princessAccepted_ || done_) co_return;
  co_await VisitSettings();
  co_await VisitDebugPanel();
  co_await VisitLevelSelect();
  if (done_) co_return;
  // The totals are the baseline for PlacedRatio, so they are taken before the guidance or a stroke
  // moves an item.
  NoteLevelTotals();
  LogHud(level_.get(), "started");
  guided_ = false;
  if (GuidanceAhead()) {
    co_await FollowGuidance();
    if (done_) co_return;
    co_await LeaveLesson();
    if (done_) co_return;
  }
  NoteNewSkins();
  if (options.collectionOnce && !collectionDone_ && !InFixture()) {
    collectionDone_ = true;
    co_await VisitCollection();
  }

  const std::vector<solver::PlanVisit>& visits = lp.plan.visits;
  for (size_t v = 0; v < visits.size() && !restarted_ && !stopped_ && !done_; ++v) {
    if (v > 0) co_await BackToCloset();
    // placed_ covers only the wardrobe now open. SendBack works backwards through it and could not
    // reach items in another one.
    placed_.clear();
    co_await OpenWardrobe(index, static_cast<int>(v));
    if (guided_) co_await ClearLessonItems();
    for (size_t s = 0; s < visits[v].strokes.size() && !restarted_ && !stopped_ && !done_; ++s)
      co_await PlayStroke(index, static_cast<int>(v), static_cast<int>(s));
  }
  if (done_) co_return;
  if (restarted_) {
    // A restarted level has no reward to collect: the routine waits for the rebuilt scene, and
    // Play then starts the same plan over.
    co_await NextScene();
    co_return;
  }
  if (InFixture()) {
    // A fixture ends without a success screen or a reward, so its end is read from the wardrobes:
    // each one present must have a fill rate of at least 1.
    const std::function<bool()> full = [this] {
      LevelController* c = level_.get();
      if (!c) return false;
      for (const auto& w : c->wardrobes)
        if (w && w->GetFillRate() < 1) return false;
      return true;
    };
    Expect("every wardrobe of " + LevelLabel() + " to be full");
    co_await WaitFor(&full);
    engine::Debug::Log("Bot: " + LevelLabel() + " finished: every wardrobe is full");
    co_return;
  }
  // When the level was played to its last stroke no button is pressed, and CollectReward waits for
  // the success screen to come by itself.
  if (stopped_) {
    const char* button = options.finish == FinishMode::Next ? "Next" : "Complete";
    engine::Debug::Log("Bot: " + LevelLabel() + ": pressing " + std::string(button) + " at " +
                       std::to_string(PlacedRatio()) + " of the items placed");
    co_await TapButton(button);
  }
  co_await CollectReward();
  co_await VisitStore();
  co_await NextScene();
}

// Polls once per frame instead of using WaitFor, because several things may come first: the bonus
// offer, a start without a tap, or a prompt that needs one. Returning with princessAccepted_ set
// sends control back to Play, which puts the bonus level in front.
engine::Routine AutoPlayer::StartLevel() {
  const std::function<bool()> idle = [this] { return level_ && level_->state == LevelState::Idle; };
  waitingFor_ = "the start of " + LevelLabel();
  bool tapped = false;
  double tappedAt = 0;
  const double since = Now();
  for (;;) {
    LevelController* c = level_.get();
    if (!c) {
      Finish(kExitStuck, "Bot: the level went away before it started");
      co_return;
    }
    // The offer opens as the level starts, also when it starts by itself.
    if (PrincessOfferOpen()) {
      co_await AnswerPrincessOffer();
      if (princessAccepted_) co_return;
      // A level that started by itself may have made its opening move meanwhile.
      if (GameManager::inGame && !TapPoint("TapToStart")) break;
      continue;
    }
    // The opening camera move is the proof that the level started; a tap alone is not, since it
    // may have had no effect.
    if (c->state == LevelState::MoveCamera) break;
    // After three seconds without a start the tap is forgotten, which lets the block below look
    // for the prompt and tap again.
    if (tapped && Now() - tappedAt > kRetrySeconds) tapped = false;
    if (!tapped) {
      if (std::optional<Vector2> p = TapPoint("TapToStart")) {
        engine::Debug::Log("Bot: " + LevelLabel() + " waits for a tap to start");
        co_await Pause(0.8f);
        // The prompt is looked up again because it may have moved or closed during the pause.
        if ((p = TapPoint("TapToStart"))) {
          Tap(*p);
          tapped = true;
          tappedAt = Now();
        }
      } else if (InFixture() && Now() - since > 0.2) {
        // Without a prompt on the screen a fixture is started by a tap on an empty point. The 0.2
        // seconds before it leave time for a prompt or a start by itself.
        if (std::optional<Vector2> empty = EmptyPoint()) {
          co_await Pause(0.8f);
          Tap(*empty);
          tapped = true;
          tappedAt = Now();
        }
      }
    }
    co_await NextFrame{};
  }
  if (!tapped) engine::Debug::Log("Bot: " + LevelLabel() + " started by itself");
  Expect("the opening camera move of " + LevelLabel());
  co_await WaitFor(&idle);
  co_await WaitForSettledCamera();
}

// Repeats the tap until the level leaves its idle state, then waits for the camera to reach the
// wanted wardrobe. If the level goes away, the waits never come true and Update ends the run as
// stuck.
engine::Routine AutoPlayer::OpenWardrobe(int index, int visit) {
  const solver::PlanVisit& v = plans[static_cast<size_t>(index)].plan.visits[static_cast<size_t>(visit)];
  const std::string label = "wardrobe " + std::to_string(v.wardrobe);
  std::optional<Vector2> p;
  double at = 0;
  const std::function<bool()> idle = [this] { return level_ && level_->state == LevelState::Idle; };
  // The predicate also stores the point it found in p. p and at live in this routine's frame and
  // are captured by reference, so later changes to them are seen by the predicates.
  const std::function<bool()> tappable = [this, &p, &v] {
    return level_ && (p = WardrobePoint(*level_, v.wardrobe, v.tapWorld)).has_value();
  };
  // Also comes true when the retry time is up, so the loop must check the state afterwards to tell
  // a flight from a tap that did nothing.
  const std::function<bool()> leaving = [this, &at] {
    return !level_ || level_->state != LevelState::Idle || Now() - at > kRetrySeconds;
  };
  // The state alone would not do: the camera must also have stopped at the planned wardrobe, not
  // at another one.
  const std::function<bool()> arrived = [this, &v] {
    return level_ && level_->state == LevelState::Place &&
           level_->curWardrobe.get() == level_->wardrobes[static_cast<size_t>(v.wardrobe - 1)].get();
  };
  for (;;) {
    Expect("the closet view");
    co_await WaitFor(&idle);
    co_await WaitForSettledCamera();
    Expect(label + " to be tappable");
    co_await WaitFor(&tappable);
    co_await Pause(0.6f);
    // The point is worked out again after the pause. If it is gone, the round starts over from the
    // closet view.
    if (!level_ || !(p = WardrobePoint(*level_, v.wardrobe, v.tapWorld))) continue;
    if (const WardrobeBase* w = level_->wardrobes[static_cast<size_t>(v.wardrobe - 1)].get(); w && w->isRv)
      Report("Bot: " + LevelLabel() + ": " + label + " is locked; tapping it for its video at " +
             std::to_string(engine::Engine::Current().time().time) + " s");
    Tap(*p);
    at = Now();
    Expect("the camera to fly to " + label);
    co_await WaitFor(&leaving);
    if (level_ && level_->state != LevelState::Idle) break;
  }
  Expect("the camera on " + label);
  co_await WaitFor(&arrived);
  co_await WaitForSettledCamera();
}

engine::Routine AutoPlayer::BackToCloset() {
  if (InFixture()) {
    co_await Pause(0.5f);
    // The key goes down and up in different frames, so code that polls the keys once per frame can
    // see it held.
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    co_await NextFrame{};
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
  } else {
    co_await TapButton("Finish");
  }
  const std::function<bool()> idle = [this] { return level_ && level_->state == LevelState::Idle; };
  Expect("the way back to the closet");
  co_await WaitFor(&idle);
}

// Plays one stroke, in several drags if something interrupts it. Suppose a popup cuts a stroke of
// 8 steps at step 3: DragSteps leaves 3 in dragEnd_, the popup is dealt with, and the next pass
// drags steps 3 to 7.
engine::Routine AutoPlayer::PlayStroke(int index, int visit, int stroke) {
  const int count = static_cast<int>(plans[static_cast<size_t>(index)]
                                         .plan.visits[static_cast<size_t>(visit)]
                                         .strokes[static_cast<size_t>(stroke)]
                                         .steps.size());
  int from = 0;
  for (;;) {
    revertNow_ = false;
    popupNow_ = false;
    co_await DragSteps(index, visit, stroke, from, count);
    from = dragEnd_;
    // When the popup came after the last step there is nothing to take up again, and control goes
    // on to the revert check.
    if (popupNow_ && !done_ && level_) {
      co_await HandleTimePopup();
      if (from < count) continue;
    }
    if (!revertNow_ || done_ || !level_) break;
    // The replay inside this call runs DragSteps too and overwrites dragEnd_. The place in the
    // planned stroke is kept in the local from, which the next pass uses.
    co_await RevertAndReplace(index, visit);
    if (done_ || stopped_ || from >= count) break;
  }
  // While the guidance runs the restart button is not offered.
  if (options.restartOnce && !restartDone_ && !stopped_ && !InFixture() && !GameManager::needGuide) {
    // Set before the press and left set, so Restart is pressed only once in the whole run.
    // restarted_ then stops the loops in PlayLevel.
    restartDone_ = true;
    engine::Debug::Log("Bot: " + LevelLabel() + ": pressing Restart after the first stroke");
    co_await TapButton("Restart");
    restarted_ = true;
  }
}

// Plays the steps from "from" up to but not including "to" as one held press, and leaves in
// dragEnd_ the first step still to be played. Callers read popupNow_ and revertNow_ to learn why
// it ended, so they clear the flags they depend on before the call.
engine::Routine AutoPlayer::DragSteps(int index, int visit, int stroke, int from, int to) {
  const solver::PlanStroke& st =
      plans[static_cast<size_t>(index)].plan.visits[static_cast<size_t>(visit)].strokes[static_cast<size_t>(
          stroke)];
  // The early returns that leave this value alone give the stroke up as if it were played, so
  // callers go on instead of trying it forever. The returns for a popup set it back to "from".
  dragEnd_ = to;
  if (from >= to) co_return;
  if (selected_ != st.basket) co_await SelectBasket(st.basket);
  if (!level_ || !level_->camera) co_return;
  const engine::Camera& camera = *level_->camera;
  std::optional<Vector2> press = ScreenOf(camera, st.pressWorld);
  if (const std::optional<Vector2> first = ScreenOf(camera, st.steps[static_cast<size_t>(from)].world)) {
    const bool usable = [&] {
      if (!press) return false;
      if (from > 0 || revertDone_) {
        // A stroke taken up again: the planned press point may lie under an
        // item by now or too near the next step to begin a drag there.
        const WardrobeBase* open = level_->curWardrobe.get();
        // The press has to land on the open wardrobe or one related to it, and 25 pixels or more
        // from the next step.
        const WardrobeBase* under = WardrobeUnder(*press);
        return open && under && open->IsOrRelates(*under) &&
               Vector2::Distance(*press, *first) >= kResumeDragPixels;
      }
      // The plan is made on a bigger screen: on a small one its press point
      // may lie within the drag threshold of the first step.
      return Vector2::Distance(*press, *first) >= MinDragPixels();
    }();
    // The replacement is looked for near the first step to play and may be missing too, in which
    // case press becomes empty.
    if (!usable) press = PressPointNear(*level_, *first);
  }
  if (!press && TimePopupShowing()) {
    // The popup covers the wardrobe: the stroke waits for it.
    popupNow_ = true;
    dragEnd_ = from;
    co_return;
  }
  if (!press) {
    engine::Debug::LogWarning("Bot: " + LevelLabel() + ": the press point of a " + st.kind +
                              " stroke is off the screen");
    // The stroke is skipped with a warning and the level goes on, as dragEnd_ already equals "to".
    co_return;
  }
  co_await Pause(0.35f);
  // A popup may have opened during the pause. Nothing is pressed yet, so the whole drag can be put
  // off with no pointer to release.
  if (TimePopupShowing()) {
    popupNow_ = true;
    dragEnd_ = from;
    co_return;
  }
  Press(*press);
  co_await NextFrame{};
  // Remembers where the pointer really is, so the release below happens there even when the loop
  // breaks off before its next move.
  Vector2 last = *press;
  int s = from;
  for (; s < to; ++s) {
    const solver::PlanStep& step = st.steps[static_cast<size_t>(s)];
    if (!level_) co_return;
    if (TimePopupShowing()) {
      // Let go, deal with the popup, then take the stroke up again here.
      popupNow_ = true;
      break;
    }
    std::optional<Vector2> p = ScreenOf(camera, step.world);
    // A step with no screen point is passed over without a move, and dragEnd_ still counts it as
    // played.
    if (!p) continue;
    const int before = ItemsIn(*level_, step.wardrobe);
    co_await Pause(0.2f);
    MoveTo(*p);
    last = *p;
    bool cut = false;
    // Gives the item time to land before it is counted. The popup is checked in each of these
    // frames and remembered in cut, since it may show in only some of them.
    for (int f = 0; f < solver::kSettleFrames; ++f) {
      co_await NextFrame{};
      cut = cut || TimePopupShowing();
    }
    if (!level_) co_return;
    // s is not raised here, so dragEnd_ names this very step and it is played again. If the item
    // did land, the popup does not matter to this step and is caught at the top of the next one.
    if (ItemsIn(*level_, step.wardrobe) <= before && cut) {
      // A popup took the pointer before the item landed: this step is played
      // again once the popup is dealt with.
      engine::Debug::Log("Bot: " + LevelLabel() + ": a popup cut the drag at " + Point(*p) +
                         "; taking it up again after the popup");
      popupNow_ = true;
      break;
    }
    // A step that placed nothing is only logged. It gets no entry in placed_, because there is no
    // item that SendBack could return.
    if (ItemsIn(*level_, step.wardrobe) <= before)
      engine::Debug::LogWarning("Bot: " + LevelLabel() + ": the drag at " + Point(*p) + " placed no " +
                                st.kind + " in wardrobe " + std::to_string(step.wardrobe));
    else
      placed_.push_back({stroke, s, LastItemIn(*level_, step.wardrobe)});
    NoteStars();
    // Comes before the button check because both can become true on the same item when finishing
    // with Next at 0.55. The revert then runs first, and placing the items again reaches the
    // button's threshold a second time. s is raised because this step's item has landed.
    if (ShouldRevert()) {
      revertNow_ = true;
      revertDone_ = true;
      ++s;
      break;
    }
    if (StopForButton()) {
      stopped_ = true;
      ++s;
      break;
    }
  }
  // Holds the first step not yet done: the interrupted one after a popup, the following one after
  // a revert or a stop.
  dragEnd_ = s;
  Release(last);
  for (int f = 0; f < solver::kSettleFrames; ++f) co_await NextFrame{};
}

// Sends back the newest items until the first star's share is lost, then places the same items
// again. The Next button is noted after each half of the change, while the HUD shows its effect.
// selected_ is cleared, so the replay picks its basket again.
engine::Routine AutoPlayer::RevertAndReplace(int index, int visit) {
  engine::Debug::Log("Bot: " + LevelLabel() + ": the first star is lit at " + std::to_string(PlacedRatio()) +
                     "; going into revert mode");
  co_await NoteNextButton(true);
  co_await SwitchRevert(true);
  if (done_) co_return;
  selected_ = -1;  // revert mode lets go of the basket
  co_await SendBack();
  engine::Debug::Log("Bot: " + LevelLabel() + ": sent back " + std::to_string(sentBack_.size()) +
                     " item(s), now at " + std::to_string(PlacedRatio()) + " with stars " + stars_);
  co_await NoteNextButton(false);
  co_await SwitchRevert(false);
  if (done_) co_return;
  engine::Debug::Log("Bot: " + LevelLabel() + ": placing the " + std::to_string(sentBack_.size()) +
                     " item(s) again");
  // The items sent back were the last placed: placing them again in their
  // order gives the wardrobe the planned state back.
  for (size_t i = 0; i < sentBack_.size() && !stopped_ && !done_ && level_;) {
    // Neighbouring entries of one stroke are joined into a single drag. For entries (stroke 1,
    // steps 6 and 7) and (stroke 2, step 0) the drags are steps 6 to 7 of stroke 1, then step 0 of
    // stroke 2. Steps between the first and last that placed nothing before are tried again as
    // well.
    const int stroke = sentBack_[i].stroke;
    const int first = sentBack_[i].step;
    int last = first;
    size_t j = i;
    while (j < sentBack_.size() && sentBack_[j].stroke == stroke) last = sentBack_[j++].step;
    i = j;
    // A popup that cuts the drag is dealt with, then the drag goes on.
    for (int from = first; from <= last && !done_ && level_;) {
      popupNow_ = false;
      co_await DragSteps(index, visit, stroke, from, last + 1);
      // Without a popup the group is finished, or given up, after a single drag. Only a popup
      // leads to another round, from the step in dragEnd_.
      if (!popupNow_ || done_ || !level_) break;
      co_await HandleTimePopup();
      from = dragEnd_;
    }
  }
}

// Drags over the placed items from the newest backwards, in one held press, and moves each
// returned entry from placed_ to sentBack_. If the first item cannot be reached, sentBack_ stays
// empty and the caller has nothing to place again.
engine::Routine AutoPlayer::SendBack() {
  sentBack_.clear();
  if (!level_ || !level_->camera || placed_.empty()) co_return;
  const engine::Camera& camera = *level_->camera;
  const ItemBase* first = placed_.back().item.get();
  const std::optional<Vector2> target = first ? ItemPoint(*first, camera) : std::nullopt;
  const std::optional<Vector2> press = target ? PressPointNear(*level_, *target) : std::nullopt;
  if (!press) {
    engine::Debug::LogWarning("Bot: " + LevelLabel() +
                              ": the item placed last is out of reach in revert mode");
    co_return;
  }
  co_await Pause(0.35f);
  Press(*press);
  co_await NextFrame{};
  Vector2 last = *press;
  // Stops as soon as the share is below the first star. With 20 items of weight 1 the star lights
  // at 11 (0.55), and one item back in its basket gives 0.5.
  while (!placed_.empty() && level_ && PlacedRatio() >= kStar1Ratio) {
    const ItemBase* item = placed_.back().item.get();
    const std::optional<Vector2> p = item ? ItemPoint(*item, camera) : std::nullopt;
    if (!p) {
      engine::Debug::LogWarning("Bot: " + LevelLabel() +
                                ": the item placed last is out of reach in revert mode");
      break;
    }
    co_await Pause(0.2f);
    MoveTo(*p);
    last = *p;
    for (int f = 0; f < solver::kSettleFrames; ++f) co_await NextFrame{};
    // The item is fetched again after the frames, since it may have gone meanwhile. Its isRevert
    // flag shows that the drag worked; without it the loop stops, because the items below would be
    // taken out of order.
    item = placed_.back().item.get();
    if (!item || !item->isRevert) {
      engine::Debug::LogWarning("Bot: " + LevelLabel() + ": the drag at " + Point(*p) + " sent nothing back");
      break;
    }
    sentBack_.push_back(placed_.back());
    placed_.pop_back();
    NoteStars();
  }
  Release(last);
  for (int f = 0; f < solver::kSettleFrames; ++f) co_await NextFrame{};
  // Items went back newest first, for example C, B, A. Reversed they stand as A, B, C, the order
  // in which the plan placed them.
  std::reverse(sentBack_.begin(), sentBack_.end());
}

// The same button turns the mode on and off, so the level's state is checked after each tap and
// the button is pressed again only if the wanted state has not come. After the third try the run
// ends; a level that went away just ends the routine.
engine::Routine AutoPlayer::SwitchRevert(bool on) {
  const LevelState want = on ? LevelState::Revert : LevelState::Place;
  double at = 0;
  const std::function<bool()> switched = [this, want, &at] {
    return !level_ || level_->state == want || Now() - at > kRetrySeconds;
  };
  for (int tries = 0; tries < kRevertTries; ++tries) {
    co_await TapButton("Revert");
    at = Now();
    Expect(on ? "revert mode" : "the end of revert mode");
    co_await WaitFor(&switched);
    if (!level_ || level_->state == want) co_return;
  }
  Finish(kExitStuck,
         "Bot: " + LevelLabel() + ": the Revert button did not " + (on ? "start" : "end") + " revert mode");
}

// Only observes: it waits up to two seconds for the expected visibility, then logs what is really
// there. A button that does not behave as expected does not stop the run.
engine::Routine AutoPlayer::NoteNextButton(bool expectShown) {
  const double since = Now();
  const std::function<bool()> settled = [expectShown, since] {
    return TapPoint("Next").has_value() == expectShown || Now() - since > kButtonSlideSeconds;
  };
  Expect(std::string("the Next button to ") + (expectShown ? "show" : "hide"));
  co_await WaitFor(&settled);
  engine::Debug::Log("Bot: " + LevelLabel() + ": the Next button " +
                     (TapPoint("Next").has_value() ? "shows" : "is hidden"));
}

// Swipes the row until the basket can be tapped, then taps until the level itself reports it as
// current. selected_ is written only after that, so DragSteps can rely on it to skip a needless
// selection.
engine::Routine AutoPlayer::SelectBasket(int basket) {
  const std::string label = "basket " + std::to_string(basket + 1);
  std::optional<Vector2> p;
  double at = 0;
  const std::function<bool()> tappable = [this, basket, &p] {
    return level_ && (p = BasketPoint(*level_, basket)).has_value();
  };
  // Also true when the level or its basket row is gone, which ends the loop. For that reason
  // DragSteps checks level_ again after this call.
  const std::function<bool()> selected = [this, basket] {
    BasketController* row = level_ ? level_->basketController.get() : nullptr;
    return !row || level_->curBasket.get() == PlannedBasket(*level_, basket);
  };
  const std::function<bool()> selectedOrLate = [&selected, &at] {
    return selected() || Now() - at > kRetrySeconds;
  };
  for (int swipes = 0;; ++swipes) {
    // After four rounds no more swipes are made, and the wait below takes over until the basket
    // shows or Update ends the run.
    if (!tappable() && swipes < kMaxSwipes) {
      co_await SwipeRowToward(basket);
      continue;
    }
    Expect(label + " to be tappable");
    co_await WaitFor(&tappable);
    co_await Pause(0.4f);
    if (!level_ || !(p = BasketPoint(*level_, basket))) continue;
    Tap(*p);
    at = Now();
    Expect(label + " to be selected");
    co_await WaitFor(&selectedOrLate);
    if (selected()) break;
  }
  selected_ = basket;
  // The selected basket rises before the ghost follows the pointer.
  co_await engine::WaitForSeconds(static_cast<float>(solver::kRowSettleSeconds));
}

// Pulls the row so that the wanted basket comes towards the middle of the screen. On a screen 1000
// pixels wide, a basket at x = 1400 with a gain of 1 asks for a pull of -900, which is limited to
// -600, so a far basket takes several swipes.
engine::Routine AutoPlayer::SwipeRowToward(int basket) {
  LevelController* c = level_.get();
  BasketController* row = c ? c->basketController.get() : nullptr;
  const std::optional<Vector2> target = c ? BasketScreen(*c, basket) : std::nullopt;
  if (!row || !target) co_return;
  const float width = static_cast<float>(engine::Screen::width());
  if (target->x >= 0 && target->x < width) co_return;  // on the screen, only covered for now
  // Grab the row by a basket in view and pull the wanted one towards the middle.
  std::optional<Vector2> grab;  // the basket in view nearest the middle
  // Only baskets that can be tapped are considered, because a press on a covered one would not
  // grab the row. The one nearest the middle leaves room to pull either way.
  for (int i = 0; i < static_cast<int>(row->baskets.size()); ++i)
    if (const std::optional<Vector2> p = BasketPoint(*c, i);
        p && (!grab || std::fabs(p->x - width * 0.5f) < std::fabs(grab->x - width * 0.5f)))
      grab = p;
  if (!grab) co_return;
  // The row follows the pointer at its own scale (rowGain_, learnt from the swipes so far).
  const float pull = std::clamp((width * 0.5f - target->x) / rowGain_, -width * 0.6f, width * 0.6f);
  engine::Debug::Log("Bot: " + LevelLabel() + ": swiping the basket row by " +
                     std::to_string(static_cast<int>(pull)) + " px to reach basket " +
                     std::to_string(basket + 1));
  co_await Pause(0.4f);
  Press(*grab);
  co_await NextFrame{};
  constexpr int kSteps = 8;
  for (int i = 1; i <= kSteps; ++i) {
    // The pull is spread over eight moves in separate frames, so the row sees a drag and not one
    // jump. A pull of -600 moves 75 pixels each time.
    MoveTo({grab->x + pull * static_cast<float>(i) / kSteps, grab->y});
    if (paced)
      co_await Pause(0.03f);
    else
      co_await NextFrame{};
  }
  Release({grab->x + pull, grab->y});
  for (int f = 0; f < solver::kSettleFrames; ++f) co_await NextFrame{};
  // Learns how far the row moves per pixel of pull. If a pull of -600 took the basket from 1400 to
  // 1100, the gain is 0.5 and the next pull is doubled before the limit. Values up to 0.05 are
  // dropped: a row that hardly moved, perhaps at its end, would make later pulls far too long.
  if (const std::optional<Vector2> moved = level_ ? BasketScreen(*level_, basket) : std::nullopt)
    if (const float gain = (moved->x - target->x) / pull; gain > 0.05f) rowGain_ = gain;
}

// Waits as long as it takes for the button and returns only after a tap, so callers need no
// result. A button that never comes is ended by the stuck check in Update.
engine::Routine AutoPlayer::TapButton(const char* name) {
  std::optional<Vector2> previous;
  // Tappable at the same point in two frames running: it has stopped moving.
  const std::function<bool()> still = [name, &previous] {
    const std::optional<Vector2> p = TapPoint(name);
    const bool same =
        p && previous && std::fabs(p->x - previous->x) < 0.5f && std::fabs(p->y - previous->y) < 0.5f;
    // Stored even when empty, so a button that vanishes for a frame must hold still anew.
    previous = p;
    return same;
  };
  for (;;) {
    // Each round starts without a known point, or a stale one from before the pause could count as
    // the first of the two frames.
    previous.reset();
    Expect(std::string("the ") + name + " button");
    co_await WaitFor(&still);
    co_await Pause(0.5f);
    if (const std::optional<Vector2> p = TapPoint(name)) {
      Tap(*p);
      engine::Debug::Log(std::string("Bot: pressed ") + name + " at " + Point(*p));
      co_await NextFrame{};
      co_return;
    }
  }
}

// Takes the reward by one of three ways: the multiplied one for free the first time, otherwise
// through a video, and the plain one if the video brought nothing.
engine::Routine AutoPlayer::CollectReward() {
  const std::function<bool()> shown = [] { return FindActive("RvCash") != nullptr; };
  Expect("the success screen of " + LevelLabel());
  co_await WaitFor(&shown);
  // A key that was never stored reads as 0 and so counts as the first time.
  const bool first = engine::PlayerPrefs::GetInt(kFirstMultipleKey, 0) == 0;
  if (!first) {
    co_await TryVideoReward();
    // videoRewarded_ is how TryVideoReward reports success. It is cleared at once so that the next
    // level does not take it for its own.
    if (videoRewarded_) {
      videoRewarded_ = false;
      engine::Debug::Log("Bot: " + LevelLabel() + ": took the multiplied reward through a video");
      co_return;
    }
  }
  co_await TapButton(first ? "RvCash" : "GetCash");
  engine::Debug::Log("Bot: " + LevelLabel() + ": took the " + (first ? "multiplied" : "plain") +
                     " reward at " + std::to_string(engine::Engine::Current().time().time) + " s");
}

engine::Routine AutoPlayer::NextScene() {
  const std::function<bool()> loaded = [this] { return NewLevelInScene(); };
  Expect("the next level's scene after " + LevelLabel());
  co_await WaitFor(&loaded);
  // The dressing controller is looked for only when no ordinary level is found. With neither, the
  // log shows a question mark.
  const SpecialLevelController* dressing = FindLevel() ? nullptr : FindDressingLevel();
  LogHud(dressing      ? dressing->LevelName()
         : FindLevel() ? FindLevel()->LevelName()
                       : std::string("?"),
         "loaded");
}

// ---------------------------------------------------------------- waits

// Waits are made as named objects and predicates as named locals of the
// waiting routine: the routine frames keep them, and nothing with a
// destructor is a temporary of a co_await expression.
engine::Routine AutoPlayer::Pause(float humanSeconds) {
  // Even without pacing one frame passes here. Callers therefore look up their target again after
  // a pause, since a popup may have covered it or the button may have moved.
  if (paced) {
    engine::WaitForSecondsRealtime wait(humanSeconds);
    co_await wait;
  } else {
    co_await NextFrame{};
  }
}

// The text is only for the message Update writes when the run is stuck; it does not affect any
// wait.
void AutoPlayer::Expect(std::string what) { waitingFor_ = std::move(what); }

// Waits for the predicate and clears away what would block it meanwhile: consent pages, test ads
// and time popups. It takes a pointer, so the caller must keep the function object alive until the
// wait is over.
engine::Routine AutoPlayer::WaitFor(const std::function<bool()>* done) {
  for (;;) {
    // HandleTimePopup waits through this routine as well. While it runs, the popup must not wake
    // the wait, or it would end again and again for the popup already being handled.
    const bool popups = !handlingPopup_;
    engine::WaitUntil wait([done, popups] {
      return (*done)() || TestAdShowing() || ConsentShowing() || (popups && TimePopupShowing());
    });
    co_await wait;
    // The wait may have ended for an interruption, so the predicate is asked once more. One that
    // keeps state must therefore still hold when it is called a second time in a row.
    if ((*done)()) break;
    if (ConsentShowing())
      co_await GoThroughConsent();
    else if (TestAdShowing())
      co_await CloseTestAd();
    else
      co_await HandleTimePopup();
  }
}

bool AutoPlayer::TimePopupShowing() {
  return FindActive(kLevelTimeOffer) || FindActive(kTaskTimeOffer) || FindActive(kTaskAnnouncement);
}

engine::Routine AutoPlayer::HandleTimePopup() {
  // Keeps the handler from entering itself through its own waits.
  if (handlingPopup_) co_return;
  handlingPopup_ = true;
  // The interrupted wait's text is put back at the end, so that a later stuck message names what
  // the run is really waiting for.
  const std::string before = waitingFor_;
  for (;;) {
    // The loop runs until none of the three popups is left, since one may follow another. The
    // level's offer is answered first when both offers are open.
    const bool levelOffer = FindActive(kLevelTimeOffer) != nullptr;
    if (levelOffer || FindActive(kTaskTimeOffer)) {
      // Only a task's offer can be declined; the level's own offer is taken even when tasks are to
      // be lost.
      const bool decline = !levelOffer && options.loseTasks;
      const char* take = levelOffer ? kLevelTimeTake : decline ? kTaskTimeDecline : kTaskTimeTake;
      Report(std::string("Bot: ") + LevelLabel() + ": the " + (levelOffer ? "level" : "task") +
             " countdown ran out at " + std::to_string(engine::Engine::Current().time().time) + " s; " +
             (decline ? "declining more time" : "taking more time"));
      // A person reads the offer for a moment.
      engine::WaitForSeconds read(kReadOfferSeconds);
      // This wait is not a Pause, so it takes its full second of game time in a run without pacing
      // too.
      co_await read;
      co_await TapButton(take);
      const std::function<bool()> closed = [levelOffer] {
        return !FindActive(levelOffer ? kLevelTimeOffer : kTaskTimeOffer);
      };
      Expect(std::string("the ") + (levelOffer ? "level" : "task") + " time offer to close");
      co_await WaitFor(&closed);
      continue;
    }
    if (FindActive(kTaskAnnouncement)) {
      Report("Bot: " + LevelLabel() + ": a time challenge is announced at " +
             std::to_string(engine::Engine::Current().time().time) + " s");
      const std::function<bool()> gone = [] { return !FindActive(kTaskAnnouncement); };
      Expect("the time challenge announcement to close");
      co_await WaitFor(&gone);
      if (options.loseTasks) {
        // Hands off until the task's timer has run out.
        const std::function<bool()> over = [] { return FindActive(kTaskTimeOffer) != nullptr; };
        // Once the offer shows, the next pass of the outer loop finds it and declines it.
        Expect("the task timer to run out");
        co_await WaitFor(&over);
      }
      continue;
    }
    break;
  }
  handlingPopup_ = false;
  Expect(before);
}

bool AutoPlayer::ConsentShowing() { return engine::SceneManager::GetActiveScene().name == Gdpr::kSceneName; }

// Taps a button once if it holds still, and reports through *tapped, which must outlive the call.
// The name is taken by value so that the routine's frame has its own copy. Unlike TapButton it
// gives up when the button is gone, leaving the caller to look at the page again.
engine::Routine AutoPlayer::TapWhenStill(std::string name, bool* tapped) {
  *tapped = false;
  std::optional<Vector2> previous;
  const std::function<bool()> stillOrGone = [&name, &previous] {
    if (!FindActive(name)) return true;
    const std::optional<Vector2> p = TapPoint(name);
    const bool same =
        p && previous && std::fabs(p->x - previous->x) < 0.5f && std::fabs(p->y - previous->y) < 0.5f;
    previous = p;
    return same;
  };
  // A plain wait is used because WaitFor would notice the consent scene and start GoThroughConsent
  // a second time from inside it.
  engine::WaitUntil wait([&stillOrGone] { return stillOrGone(); });
  co_await wait;
  co_await Pause(0.5f);
  if (const std::optional<Vector2> p = TapPoint(name)) {
    Tap(*p);
    engine::Debug::Log("Bot: pressed " + name + " at " + Point(*p));
    *tapped = true;
  }
  co_await NextFrame{};
}

// Looks on each round for the page that is active and presses the button listed for it. As it does
// not count pages, it can begin at any of them and can meet the same one twice.
engine::Routine AutoPlayer::GoThroughConsent() {
  struct PageStep {
    const char* page;
    const char* button;
  };
  static constexpr PageStep kSteps[] = {
      {"FirstPage", "Manage"}, {"SecondPage", "Next"}, {"ThirdPage", "Accept"}, {"FourthPage", "Understand"}};
  const std::string before = waitingFor_;
  while (ConsentShowing()) {
    const PageStep* step = nullptr;
    for (const PageStep& s : kSteps)
      if (FindActive(s.page)) {
        step = &s;
        break;
      }
    if (!step) {
      Expect("a consent page to show");
      co_await NextFrame{};
      continue;
    }
    const std::string page = step->page;
    engine::Debug::Log("Bot: the consent pages show " + page);
    Expect(std::string("the ") + step->button + " button of the consent page " + page);
    bool tapped = false;
    co_await TapWhenStill(step->button, &tapped);
    // The button went away before the tap, so the page is looked up afresh.
    if (!tapped) continue;
    // The tap turns the page or leaves the scene; a tap that did neither is tried again.
    const double at = Now();
    engine::WaitUntil turned(
        [page, at] { return !ConsentShowing() || !FindActive(page) || Now() - at > kRetrySeconds; });
    co_await turned;
  }
  engine::Debug::Log("Bot: the consent pages are closed");
  Expect(before);
}

bool AutoPlayer::TestAdShowing() {
  return FindActive(TestAdOverlay::kVideoName) || FindActive(TestAdOverlay::kInterstitialName);
}

// As a player would: waits out the video's countdown until its close control
// shows, then taps it (and the interstitial's at once).
engine::Routine AutoPlayer::CloseTestAd() {
  const std::string before = waitingFor_;
  std::optional<Vector2> previous;
  const std::function<bool()> closable = [&previous] {
    // An ad that closes by itself also ends the wait; the tap below is then left out because its
    // control has no point any more.
    if (!TestAdShowing()) return true;
    const std::optional<Vector2> p = TapPoint(TestAdOverlay::kCloseName);
    const bool same =
        p && previous && std::fabs(p->x - previous->x) < 0.5f && std::fabs(p->y - previous->y) < 0.5f;
    previous = p;
    return same;
  };
  // Noted before the wait, since the messages need the kind of ad after it may have closed.
  const bool video = FindActive(TestAdOverlay::kVideoName) != nullptr;
  Expect(std::string("the close control of the test ") + (video ? "video" : "interstitial"));
  // WaitFor would see the ad and call this routine again, so a plain wait is used. If the tap did
  // not close the ad, the WaitFor that called finds it still showing and comes back here.
  engine::WaitUntil wait([&closable] { return closable(); });
  co_await wait;
  co_await Pause(0.5f);
  if (const std::optional<Vector2> p = TapPoint(TestAdOverlay::kCloseName)) {
    Tap(*p);
    engine::Debug::Log(std::string("Bot: closed the test ") + (video ? "video" : "interstitial") + " at " +
                       Point(*p));
  }
  co_await NextFrame{};
  Expect(before);
}

engine::Routine AutoPlayer::WaitForSettledCamera() {
  // The fixed wait comes first because a movement may not have begun yet, and a view about to move
  // would look settled.
  co_await engine::WaitForSeconds(static_cast<float>(solver::kRowSettleSeconds));
  Vector3 lastCamera, lastRow;
  int still = 0;
  const std::function<bool()> stopped = [this, &lastCamera, &lastRow, &still] {
    LevelController* c = level_.get();
    if (!c || !c->camera) return false;
    const Vector3 cam = c->camera->transform().position();
    // Without a basket row a constant position is compared, so the camera alone decides.
    const Vector3 row = c->basketController ? c->basketController->transform().position() : Vector3();
    const bool same = Vector3::Distance(cam, lastCamera) < 1e-4f && Vector3::Distance(row, lastRow) < 1e-4f;
    // The still frames must follow one another: a single movement of the camera or the row sets
    // the count back to 0.
    still = same ? still + 1 : 0;
    lastCamera = cam;
    lastRow = row;
    return still >= kStillFrames;
  };
  Expect("the camera and the basket row to stop");
  co_await WaitFor(&stopped);
}

// ---------------------------------------------------------------- input

void AutoPlayer::Send(PointerPhase phase, Vector2 screen) {
  // With a relay set, the pointer events of Tap, Press, MoveTo and Release go to it and the
  // engine's input is left alone. The Escape key in BackToCloset does not pass through here.
  if (options.relay) return options.relay(phase, screen);
  switch (phase) {
    case PointerPhase::Move:
      return engine::Input::InjectPointerMove(screen);
    case PointerPhase::Down:
      return engine::Input::InjectPointerDown(screen);
    case PointerPhase::Up:
      return engine::Input::InjectPointerUp(screen);
  }
}

// Down and up go out with no frame between them, while a drag keeps its Press and Release apart by
// at least one.
void AutoPlayer::Tap(Vector2 screen) {
  Send(PointerPhase::Down, screen);
  Send(PointerPhase::Up, screen);
}

// The pointer is moved to the spot before it goes down, so the way from its last position is not
// part of the drag.
void AutoPlayer::Press(Vector2 screen) {
  Send(PointerPhase::Move, screen);
  Send(PointerPhase::Down, screen);
}

void AutoPlayer::MoveTo(Vector2 screen) { Send(PointerPhase::Move, screen); }

void AutoPlayer::Release(Vector2 screen) { Send(PointerPhase::Up, screen); }

// ---------------------------------------------------------------- state

bool AutoPlayer::InFixture() const {
  LevelController* c = level_.get();
  // Without a current level the answer is false, whatever the scene holds. The scene is searched
  // on every call, so the answer follows a scene change.
  if (!c) return false;
  for (engine::GameObject* root : engine::Engine::Current().RootObjects())
    if (root && root->GetComponentInChildren<FixtureScene>()) return true;
  return false;
}

void AutoPlayer::NoteStars() {
  if (InFixture()) return;
  const std::string stars = StarState("Star1") + StarState("Star2") + StarState("Star3");
  // Called after every placed or returned item, so it logs only when the stars change, for example
  // from "000" to "100".
  if (stars == stars_) return;
  stars_ = stars;
  engine::Debug::Log("Bot: " + LevelLabel() + ": stars " + stars + " at " + std::to_string(PlacedRatio()));
}

// Records what each basket holds at the start and the weight of it all. A basket of 4 items with
// weight 1 and one of 3 items with weight 2 give 4 + 6 = 10.
void AutoPlayer::NoteLevelTotals() {
  stars_ = "000";
  startCounts_.clear();
  totalWeight_ = 0;
  BasketController* row = level_ ? level_->basketController.get() : nullptr;
  if (!row) return;
  for (const auto& b : row->baskets) {
    // An empty slot still gets a 0, which keeps the counts in line with the row's indices.
    startCounts_.push_back(b ? b->LastCount : 0);
    if (b) totalWeight_ += b->weight * static_cast<float>(b->LastCount);
  }
}

// The share is by weight, not by number of items: in the level with a total of 10, one item from
// each basket gives (1 + 2) / 10 = 0.3. With no level but a dressing level, that level's own share
// is used. A missing row or a total of 0 gives 0, which also prevents a division by zero.
float AutoPlayer::PlacedRatio() const {
  if (!level_)
    if (const SpecialLevelController* d = dressing_.get()) return d->WornShare();
  BasketController* row = level_ ? level_->basketController.get() : nullptr;
  if (!row || totalWeight_ <= 0) return 0;
  float placed = 0;
  // Baskets beyond the recorded start counts are left out, as there is nothing to compare them
  // with.
  for (size_t i = 0; i < row->baskets.size() && i < startCounts_.size(); ++i)
    if (const ItemBasket* b = row->baskets[i].get())
      placed += b->weight * static_cast<float>(startCounts_[i] - b->LastCount);
  return placed / totalWeight_;
}

// Asked after each step of a stroke. In Full mode it never stops the strokes, Complete stops them
// at three quarters of the weight, and Next at the first star's share.
bool AutoPlayer::StopForButton() const {
  switch (options.finish) {
    case FinishMode::Full:
      return false;
    case FinishMode::Complete:
      // The complete button goes through a rewarded video: without one to
      // come the level is filled instead.
      return !NoVideoToCome() && PlacedRatio() >= 0.75f;
    case FinishMode::Next:
      return PlacedRatio() >= kStar1Ratio;
  }
  return false;
}

bool AutoPlayer::NoVideoToCome() {
  // With any value but 1 the answer is false and the host is not asked. A host that is not a
  // DesktopHost counts as having no video to come.
  if (ReadInt(kIsOpenRewardedVideo) != 1) return false;
  const auto* host = dynamic_cast<const DesktopHost*>(HostActivity::Current().get());
  return !host || host->mode() == AdsMode::Never;
}

// DragSteps sets revertDone_ before the items go back, so crossing the same share again during the
// replay does not start a second round.
bool AutoPlayer::ShouldRevert() const {
  return options.revertOnce && !revertDone_ && !InFixture() && PlacedRatio() >= kStar1Ratio;
}

// After the last plan current_ is past the end, so the name comes from the level itself, or from a
// general word if there is none.
std::string AutoPlayer::LevelLabel() const {
  if (current_ < static_cast<int>(plans.size())) return plans[static_cast<size_t>(current_)].plan.level;
  return level_ ? level_->LevelName() : std::string("the level");
}

void AutoPlayer::LogHud(const LevelController* level, const std::string& when) const {
  LogHud(level ? level->LevelName() : std::string("?"), when);
}

void AutoPlayer::LogHud(const std::string& name, const std::string& when) const {
  // In a fixture the HUD texts and stars are not read; the line holds just the name and the
  // moment.
  if (InFixture()) {
    engine::Debug::Log("Bot: " + name + " " + when);
    return;
  }
  engine::Debug::Log("Bot: " + name + " " + when + ": title \"" + TextOf("LevelText") + "\", cash \"" +
                     TextOf("CashText") + "\", stars " + StarState("Star1") + StarState("Star2") +
                     StarState("Star3"));
}

// Only the first call counts: a later one changes neither the exit code nor the log. done_ also
// tells the routines still running to leave at their next check and Update to stop watching.
// result is written here, so it must still exist when the run ends.
void AutoPlayer::Finish(int code, const std::string& line) {
  if (done_) return;
  done_ = true;
  result->exitCode = code;
  if (code == 0) {
    engine::Debug::Log(line);
  } else {
    engine::Debug::LogError(line);
  }
  engine::Engine::Current().Quit();
}

}  // namespace bot
