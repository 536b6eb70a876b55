// The puzzle's calls into the game flow, forwarded to the live game manager
// (GameManager::Instance). Calls made while there is none do nothing and
// answer the defaults. Features that come later (timed tasks, guidance's
// hand, the skins store) answer as "not running".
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
  bool NeedGuide() const override;
  GuideStep Step() const override;
  void SetStep(GuideStep step) override;
  void SetNeedGuide(bool value) override;
  void ShowRestart(bool value) override;
  void MarkEndTutorial(int32_t level) override;
  bool IsSoundPlaying(const std::string& key) const override;
  bool InTask() const override;
  int32_t TaskType() const override;
  std::vector<ItemsStoreTemplate> PurchasedItems() const override;
  void ClearPurchasedItems() override;
  bool IsAdsRemoved() const override;
  bool IsAdsReallyVisible() const override;
};
