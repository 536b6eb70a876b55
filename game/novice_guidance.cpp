/*
 * Drives the tutorial as a state machine over GameManager's static needGuide and step. Init picks
 * the first step; after that the hooks compare the player's action with the current step and, on a
 * match, end it and open the next through SetStep, which moves the hand and shows the buttons the
 * step needs. OnIdle and OnRowArrived show the steps that have to wait for the closet or the
 * basket row. The swipe in level 2 leads to End, which switches the guidance off.
 */
#include "game/novice_guidance.h"

#include <string>

#include "core/basket_controller.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/ui_event.h"
#include "core/wardrobe_base.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "game/finger.h"
#include "game/game_manager.h"
#include "game/stored_keys.h"
#include "game/utils.h"
#include "platform/analytics/analytics_keys.h"
#include "platform/analytics/debug_log_controller.h"

using engine::Vector2;

namespace {

// Where the hand points, in HUD units from the HUD's centre (the level 1
// layout puts its wardrobes, shelves and first basket there).
constexpr Vector2 kFirstWardrobe{180, 250};
constexpr Vector2 kSecondWardrobe{180, -450};
constexpr float kFirstBasketX = -75, kFirstBasketXTablet = -25;
// The second height is used while the banner ad is visible.
constexpr float kFirstBasketY = -999, kFirstBasketYBanner = -750;
constexpr Vector2 kRailFrom{-125, 400}, kRailTo{500, 400};
constexpr Vector2 kShelfFrom{-125, 25}, kShelfTo{500, 25};
constexpr Vector2 kFinishButton{275, -275};
constexpr Vector2 kRevertButton{275, -480};
constexpr float kRowSwipeFrom = -125, kRowSwipeTo = 500;
constexpr float kRowSwipeY = -950, kRowSwipeYBanner = -750;
constexpr float kTapTime = 0.5f;
constexpr float kPressTime = 0.5f, kMoveTime = 2.0f;
// The tutorial's events are reported with this level number.
constexpr int32_t kTutorialLevel = -100;

GameManager* Live() { return GameManager::Instance.get(); }

// Null without a game manager or a hand; the helpers below then do nothing, so the steps still run
// without a pointer.
Finger* Hand() {
  GameManager* gm = Live();
  return gm ? gm->finger.get() : nullptr;
}

void HideHand() {
  if (Finger* f = Hand()) f->HideFinger();
}

void Tap(Vector2 pos, bool left, bool adapt) {
  if (Finger* f = Hand()) f->Click(left, pos, kTapTime, true, adapt);
}

void Swipe(Vector2 from, Vector2 to) {
  if (Finger* f = Hand()) f->ClickAndMove(true, from, to, kPressTime, kMoveTime, true, true);
}

bool Guided() { return GameManager::needGuide; }
// needGuide has to be asked too: End leaves step at Step10, so step alone would still match after
// the guidance is over.
bool At(GuideStep s) { return GameManager::needGuide && GameManager::step == s; }
// Level 1 also finishes in Step10, so the level number tells the swipe lesson from the player
// carrying on alone.
bool SwipeLesson() { return At(GuideStep::Step10) && GameManager::level == 2; }

IGameManager* Hooks() { return GameManagerInstance(); }
bool Banner() { return Hooks() && Hooks()->IsAdsReallyVisible(); }

void Advance(GuideStep from, GuideStep to) {
  NoviceGuidance::EndStep(from);
  if (GameManager* gm = Live()) NoviceGuidance::SetStep(*gm, to);
}

// A wardrobe that the player may (true) or may not tap from the closet.
void Tappable(LevelController& level, size_t i, bool on) {
  if (i >= level.wardrobes.size() || !level.wardrobes[i]) return;
  // Both calls take true for "may be tapped", whatever their names suggest. The basket row's
  // BlockRaycastAll works the other way round: false opens the row.
  level.wardrobes[i]->BlockEvent(on);
  level.wardrobes[i]->BlockRaycast(on);
}

BasketController* RowOf(GameManager& gm) {
  LevelController* c = gm.levelController.get();
  return c ? c->basketController.get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- steps

void NoviceGuidance::Init(GameManager& gm) {
  // True only for loop 0 with level 1 or 2; loop 1, level 3 runs without guidance.
  GameManager::needGuide = !(GameManager::loop > 0 || GameManager::level > 2);
  if (!GameManager::needGuide) return;
  if (engine::GameObject* go = Utils::InstantiateDump(Finger::kPrefabPath, gm.ui.get())) {
    // The last sibling is drawn on top, so the hand is not covered by the rest of the HUD.
    go->transform().SetAsLastSibling();
    gm.finger = go->GetComponent<Finger>();
    if (!gm.finger) engine::Debug::LogError("NoviceGuidance: \"Prefabs/Finger\" has no Finger");
    if (Finger* f = gm.finger.get()) f->HideFinger();
  }
  // Set directly, not through SetStep: nothing is shown yet, and OnIdle or OnRowArrived brings up
  // the first hint.
  GameManager::step = GameManager::level == 1 ? GuideStep::Step1 : GuideStep::Step10;
}

void NoviceGuidance::EndStep(GuideStep s) {
  engine::Debug::Log(std::string("结束新手引导步骤:") + ToString(s));
}

void NoviceGuidance::SetStep(GameManager& gm, GuideStep s) {
  if (ReadInt(kIsOpenLog) == 1) DebugLogController::markStartTutorial(kTutorialLevel);
  engine::Debug::Log(std::string("开启新手引导步骤:") + ToString(s));
  // Hidden before every step, so a step that shows nothing here does not keep the previous step's
  // hand.
  HideHand();
  engine::Ref<Finger> hand = gm.finger;
  switch (s) {
    case GuideStep::Step3:
      Swipe(kRailFrom, kRailTo);
      break;
    case GuideStep::Step4:
      // The callback checks both the hand and the step when it runs, so a hand that is gone or a
      // step that has moved on gets no click hint.
      gm.ShowFinish(true, [hand] {
        if (Finger* f = hand.get(); f && At(GuideStep::Step4))
          f->Click(false, kFinishButton, kTapTime, true, false);
      });
      break;
    case GuideStep::Step7:
    case GuideStep::Step9:
      Swipe(kShelfFrom, kShelfTo);
      break;
    case GuideStep::Step8:
      gm.ShowRevert(true, [hand] {
        if (Finger* f = hand.get(); f && At(GuideStep::Step8))
          f->Click(false, kRevertButton, kTapTime, true, false);
      });
      break;
    case GuideStep::Step10:
      // Step10 gives the controls back: the finish button and the whole row open at once, the next
      // button only if the rate has already reached the first star.
      if (gm.Rate() >= GameManager::Star1Height) gm.ShowNext(true);
      gm.ShowFinish(true, {});
      if (BasketController* row = RowOf(gm)) {
        row->ShowGuideArrow();
        row->BlockRaycastAll(false);
      }
      gm.StartCoroutine(gm.ShowNextRV());
      break;
    default:
      // Steps 1, 2, 5 and 6 show themselves when the level reaches their
      // moment (the closet view, the basket row's arrival).
      break;
  }
  // Stored last, so the callbacks above find their step only when they run after SetStep has got
  // this far.
  GameManager::step = s;
}

// ---------------------------------------------------------------- the puzzle's hooks

bool NoviceGuidance::HoldsButtons() { return Guided() && GameManager::step <= GuideStep::Step9; }

// Returns true while the guidance decides which wardrobes open: in all steps up to Step9, and in
// level 2 until the swipe. In Step10 of level 1 it returns false and the player is free.
bool NoviceGuidance::OnIdle(LevelController& level) {
  if (!Guided()) return false;
  if (GameManager::step <= GuideStep::Step9) {
    if (GameManager::step == GuideStep::Step1) {
      Tappable(level, 0, true);
      Tap(kFirstWardrobe, true, true);
    } else if (GameManager::step == GuideStep::Step5) {
      // The first wardrobe is closed again, so the tap that ends Step5 has to land on the second.
      Tappable(level, 0, false);
      Tappable(level, 1, true);
      Tap(kSecondWardrobe, true, true);
    }
    return true;
  }
  // Level 2 opens its wardrobes once the row has been swiped.
  return SwipeLesson();
}

// The hook does not say which wardrobe was tapped; it relies on OnIdle having opened the right
// one.
void NoviceGuidance::OnWardrobeTap() {
  if (At(GuideStep::Step1))
    Advance(GuideStep::Step1, GuideStep::Step2);
  else if (At(GuideStep::Step5))
    Advance(GuideStep::Step5, GuideStep::Step6);
}

// The kind of placement must fit the step: Arrayed ends only Step3 and Stacked only Step7. Any
// other pairing leaves the step as it is.
void NoviceGuidance::OnPlacement(PlacedIn rule) {
  if (rule == PlacedIn::Arrayed && At(GuideStep::Step3))
    Advance(GuideStep::Step3, GuideStep::Step4);
  else if (rule == PlacedIn::Stacked && At(GuideStep::Step7))
    Advance(GuideStep::Step7, GuideStep::Step8);
}

void NoviceGuidance::OnSendBack() {
  if (!At(GuideStep::Step9)) return;
  EndStep(GuideStep::Step9);
  HideHand();
  if (GameManager* gm = Live()) SetStep(*gm, GuideStep::Step10);
}

// Returns true when the guidance has dealt with the row itself; Step10 of level 1 gives false.
bool NoviceGuidance::OnRowArrived(BasketController& row) {
  if (!Guided()) return false;
  if (GameManager::step < GuideStep::Step10) {
    if (GameManager::step == GuideStep::Step2) {
      // Only the first basket is released in Step2, so the pick has to be the one under the hand.
      if (!row.baskets.empty() && row.baskets[0] && row.baskets[0]->uiEvent)
        row.baskets[0]->uiEvent->Interrupt = false;
      HandOnFirstBasket();
    } else if (GameManager::step == GuideStep::Step6) {
      row.ShowGuideArrow();
      row.BlockRaycastAll(false);
    }
    return true;
  }
  if (!SwipeLesson()) return false;
  row.BlockRaycastAll(false);
  HandSwipesRow();
  return true;
}

// In Step2 any reported tap counts, since only one basket was released. In Step6 the whole row is
// open, but only indexes 1 and 2 end the step; a tap on another basket changes nothing here.
void NoviceGuidance::OnBasketTap(BasketController& row, int index) {
  if (At(GuideStep::Step2)) {
    EndStep(GuideStep::Step2);
    // Closed before the next step opens, so no second basket can be picked while the item is being
    // placed.
    row.BlockRaycastAll(true);
    if (GameManager* gm = Live()) SetStep(*gm, GuideStep::Step3);
  } else if (At(GuideStep::Step6) && (index == 1 || index == 2)) {
    EndStep(GuideStep::Step6);
    row.HideArrow();
    row.BlockRaycastAll(true);
    if (GameManager* gm = Live()) SetStep(*gm, GuideStep::Step7);
  }
}

bool NoviceGuidance::KeepsArrows() { return Guided() && GameManager::step <= GuideStep::Step6; }

void NoviceGuidance::OnRowDrag(BasketController& row) {
  if (SwipeLesson()) End(row);
}

// The hand's target depends on the banner and does not move with the row, so it is aimed again for
// the step in progress.
void NoviceGuidance::OnRowShift(BasketController&) {
  if (At(GuideStep::Step2))
    HandOnFirstBasket();
  else if (SwipeLesson())
    HandSwipesRow();
}

void NoviceGuidance::End(BasketController& row) {
  EndStep(GuideStep::Step10);
  // From here on SwipeLesson is false, so further drags of the row do not end the guidance a
  // second time.
  GameManager::needGuide = false;
  HideHand();
  WriteInt(kNoviceGuidance, 1);
  // Opens the wardrobes that OnIdle kept waiting for the swipe; true means tappable here as well.
  if (LevelController* level = row.levelController.get()) level->BlockAllWardrobes(true);
  if (GameManager* gm = Live()) gm->ShowRestart(true);
  if (ReadInt(kIsOpenLog) == 1) DebugLogController::markEndTutorial(kTutorialLevel);
}

void NoviceGuidance::HandOnFirstBasket() {
  const bool tablet = Hooks() && Hooks()->IsTablet();
  Tap({tablet ? kFirstBasketXTablet : kFirstBasketX, Banner() ? kFirstBasketYBanner : kFirstBasketY}, true,
      true);
}

void NoviceGuidance::HandSwipesRow() {
  // One height serves both ends, which keeps the swipe level.
  const float y = Banner() ? kRowSwipeYBanner : kRowSwipeY;
  Swipe({kRowSwipeFrom, y}, {kRowSwipeTo, y});
}
