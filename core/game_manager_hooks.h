// The calls the puzzle makes into the game flow. The game manager implements
// this when it exists; until then GameManagerInstance() answers nullptr and
// every caller skips its call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/config_tables.h"
#include "engine/math.h"

// The steps of the novice guidance; the member names are what the logs write.
enum class GuideStep : int32_t {
  None,
  Step1,
  Step2,
  Step3,
  Step4,
  Step5,
  Step6,
  Step7,
  Step8,
  Step9,
  Step10
};
// "Step3", "None"; "" for a number that is no step.
const char* ToString(GuideStep step);

class BasketController;
class LevelController;
class WardrobeBase;

// The task types of IGameManager::SetInTask.
inline constexpr int32_t kWardrobeTaskType = 1;
inline constexpr int32_t kBasketTaskType = 2;

// The placement rules whose placements the guidance waits for.
enum class PlacedIn : int32_t { Arrayed, Stacked };

// Every call has a do-nothing default so that a game manager (or a test
// double) overrides only what it implements.
class IGameManager {
 public:
  virtual ~IGameManager() = default;

  // --- level controller and wardrobes ---
  // Slides the progress bar in (once per scene).
  virtual void ShowProgressBar() {}
  virtual void ShowFinish(bool /*value*/, std::function<void()> /*callBack*/) {}
  virtual void ShowRevert(bool /*value*/, std::function<void()> /*callBack*/) {}
  // The finish button's full look (true) or its normal one.
  virtual void ChangeFinishState(bool /*green*/) {}
  // Leaves revert mode (back to Place) when the level is in it.
  virtual void ReleaseRevertButton() {}
  // The stored level number being played (1..30).
  virtual int32_t Level() const { return 0; }
  // Seconds of a wardrobe's timed task.
  virtual void ShowTimer(int32_t /*time*/) {}
  // Counts `addCash` into the balance with the particle variant `par` ("" or "2").
  virtual void ShowCashParticle(int32_t /*addCash*/, const std::string& /*par*/,
                                std::function<void()> /*finishAction*/) {}
  virtual void PlaySound(const std::string& /*key*/) {}
  virtual void TouchFeedback(int32_t /*strength*/) {}

  // --- placing and sending back items ---
  // Progress: + a basket's weight per placed item, - when it goes back.
  virtual void ChangeProgress(float /*value*/) {}
  // One encouragement animation (a row, column or stack was completed).
  virtual void ShowEncourage() {}
  // The item sound throttle: false within 0.1 s of the last item sound.
  virtual bool CanPlaySound() { return false; }

  // --- guidance ---
  // What the player just did, told to the novice guidance, which decides
  // what it means for the lesson; the puzzle keeps no lesson of its own.
  // The guidance holds the level's own offers back for now (no finish or
  // revert button on reaching a wardrobe, no revert button after a placement).
  virtual bool GuideHoldsButtons() const { return false; }
  // The level came to the closet view. True when the guidance has chosen
  // which wardrobes take input; otherwise the level opens them all.
  virtual bool GuidedIdle(LevelController& /*level*/) { return false; }
  // A wardrobe was tapped open from the closet view.
  virtual void GuidedWardrobeTap() {}
  // An item was placed by a wardrobe of this rule.
  virtual void GuidedPlacement(PlacedIn /*rule*/) {}
  // A placed item went back to its basket.
  virtual void GuidedSendBack() {}
  // The basket row came into view. True when the guidance has chosen which
  // baskets take input; otherwise the row opens them all.
  virtual bool GuidedRowArrived(BasketController& /*row*/) { return false; }
  // A tap picked basket `index` of the row (before it is selected).
  virtual void GuidedBasketTap(BasketController& /*row*/, int /*index*/) {}
  // The guidance keeps the baskets' arrows up through a tap on a basket.
  virtual bool GuideKeepsArrows() const { return false; }
  // The basket row was dragged sideways.
  virtual void GuidedRowDrag(BasketController& /*row*/) {}
  // The row moved to make room for the banner, or back.
  virtual void GuidedRowShift(BasketController& /*row*/) {}

  // --- locked wardrobes ---
  // A wardrobe that carries a rewarded-video lock was tapped from the closet
  // view. True when the game took the tap (it unlocks the wardrobe itself,
  // PlayRvAnim, once a video was watched); otherwise it opens as any other.
  virtual bool LockedWardrobeTap(WardrobeBase& /*wardrobe*/) { return false; }

  // --- basket row ---
  // Whether the sound `key` is playing now.
  virtual bool IsSoundPlaying(const std::string& /*key*/) const { return false; }
  // A timed task runs (InTask) and of which type (2 = basket task, 0 = none).
  virtual bool InTask() const { return false; }
  virtual int32_t TaskType() const { return 0; }
  virtual void SetInTask(int32_t /*type*/) {}
  // The time-challenge popup (basket variant unless `isWardrobe`); `callBack`
  // runs when it closes.
  virtual void ShowTimeChallenge(bool /*isWardrobe*/, std::function<void()> /*callBack*/) {}
  // Skin offers obtained in the store after the last level, in order.
  virtual std::vector<ItemsStoreTemplate> PurchasedItems() const { return {}; }
  virtual void ClearPurchasedItems() {}
  // The princess offer popup is open.
  virtual bool PrincessPopupOpen() const { return false; }
  // Ads: removed by purchase; the banner is really on screen.
  virtual bool IsAdsRemoved() const { return false; }
  virtual bool IsAdsReallyVisible() const { return false; }
  // The device is a tablet (some guide positions differ).
  virtual bool IsTablet() const { return false; }
};

// The running game manager, or nullptr.
IGameManager* GameManagerInstance();
void SetGameManagerInstance(IGameManager* instance);
