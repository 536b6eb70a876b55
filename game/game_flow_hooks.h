// The puzzle's calls into the game flow, forwarded to the live game manager
// (GameManager::Instance). Calls made while there is none do nothing and
// answer the defaults. The timed-task calls go to the game manager's task
// state, the skins the store sold to its purchase list, and the guidance
// hooks to NoviceGuidance.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/game_manager_hooks.h"

class GameFlowHooks final : public IGameManager {
 public:
  void ShowProgressBar() override;
  void ShowFinish(bool value, std::function<void()> callBack) override;
  void ShowRevert(bool value, std::function<void()> callBack) override;
  void ChangeFinishState(bool green) override;
  void ReleaseRevertButton() override;
  int32_t Level() const override;
  void ShowCashParticle(int32_t addCash, const std::string& par, std::function<void()> finishAction) override;
  void PlaySound(const std::string& key) override;
  void TouchFeedback(int32_t strength) override;
  void ChangeProgress(float value) override;
  void ShowEncourage() override;
  bool CanPlaySound() override;
  bool GuideHoldsButtons() const override;
  bool GuidedIdle(LevelController& level) override;
  void GuidedWardrobeTap() override;
  void GuidedPlacement(PlacedIn rule) override;
  void GuidedSendBack() override;
  bool GuidedRowArrived(BasketController& row) override;
  void GuidedBasketTap(BasketController& row, int index) override;
  bool GuideKeepsArrows() const override;
  void GuidedRowDrag(BasketController& row) override;
  void GuidedRowShift(BasketController& row) override;
  bool LockedWardrobeTap(WardrobeBase& wardrobe) override;
  bool IsSoundPlaying(const std::string& key) const override;
  bool InTask() const override;
  int32_t TaskType() const override;
  void SetInTask(int32_t type) override;
  void ShowTimer(int32_t time) override;
  void ShowTimeChallenge(bool isWardrobe, std::function<void()> callBack) override;
  std::vector<ItemsStoreTemplate> PurchasedItems() const override;
  void ClearPurchasedItems() override;
  bool PrincessPopupOpen() const override;
  bool IsAdsRemoved() const override;
  bool IsAdsReallyVisible() const override;
};
