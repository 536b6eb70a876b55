// The novice guidance of the first two levels. Level 1 walks the player
// through ten steps with the pointing hand (open a wardrobe, pick a basket,
// place an item, finish, open the second wardrobe, pick a marked basket,
// place, switch to revert mode, take an item back, carry on alone); level 2
// shows one swipe of the basket row and ends the guidance.
//
// The state is the game manager's (needGuide, step, finger). The puzzle
// tells this what the player did through its guidance hooks
// (IGameManager: GuidedWardrobeTap, GuidedPlacement, ...); this decides what
// that means for the lesson: it ends the step, opens the next one and points
// the hand at what the player should do next.
#pragma once

#include "core/game_manager_hooks.h"

class BasketController;
class GameManager;
class LevelController;

class NoviceGuidance {
 public:
  // Scene start: guidance runs in levels 1 and 2 of the first loop; the hand
  // is made and the step set (Step1 in level 1, Step10 in level 2).
  static void Init(GameManager& gm);
  // Opens step `s` (logged, reported, the hand moved to it).
  static void SetStep(GameManager& gm, GuideStep s);
  // Logs the end of step `s` (the next step is opened by the caller).
  static void EndStep(GuideStep s);

  // Answers to the puzzle's hooks (see IGameManager).
  static bool HoldsButtons();
  static bool OnIdle(LevelController& level);
  static void OnWardrobeTap();
  static void OnPlacement(PlacedIn rule);
  static void OnSendBack();
  static bool OnRowArrived(BasketController& row);
  static void OnBasketTap(BasketController& row, int index);
  static bool KeepsArrows();
  static void OnRowDrag(BasketController& row);
  static void OnRowShift(BasketController& row);

 private:
  // Level 2's swipe of the row: the guidance is done.
  static void End(BasketController& row);
  static void HandOnFirstBasket();
  static void HandSwipesRow();
};
