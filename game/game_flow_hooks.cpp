#include "game/game_flow_hooks.h"

#include "game/game_manager.h"
#include "game/skins_store.h"
#include "platform/analytics/debug_log_controller.h"
#include "platform/sound/common.h"

namespace {
GameManager* Live() { return GameManager::Instance.get(); }
}  // namespace

void GameFlowHooks::ShowProgressBar() {
  if (GameManager* gm = Live()) gm->ShowProgressBar();
}

void GameFlowHooks::ShowFinish(bool value, std::function<void()> callBack) {
  if (GameManager* gm = Live()) gm->ShowFinish(value, std::move(callBack));
}

void GameFlowHooks::ShowRevert(bool value, std::function<void()> callBack) {
  if (GameManager* gm = Live()) gm->ShowRevert(value, std::move(callBack));
}

void GameFlowHooks::ChangeFinishState(bool green) {
  if (GameManager* gm = Live()) gm->ChangeFinishState(green);
}

void GameFlowHooks::ReleaseRevertButton() {
  if (GameManager* gm = Live()) gm->ReleaseRevertButton();
}

int32_t GameFlowHooks::Level() const { return GameManager::level; }

void GameFlowHooks::ShowCashParticle(int32_t addCash, const std::string& par,
                                     std::function<void()> finishAction) {
  if (GameManager* gm = Live()) gm->ShowCashParticle(addCash, par, std::move(finishAction));
}

void GameFlowHooks::PlaySound(const std::string& key) { GameManager::PlaySound(key); }

void GameFlowHooks::TouchFeedback(int32_t strength) { GameManager::TouchFeedback(strength); }

void GameFlowHooks::ChangeProgress(float value) {
  if (GameManager* gm = Live()) gm->ChangeProgress(value);
}

void GameFlowHooks::ShowEncourage() {
  if (GameManager* gm = Live()) gm->ShowEncourage();
}

bool GameFlowHooks::CanPlaySound() { return GameManager::CanPlaySound(); }

bool GameFlowHooks::NeedGuide() const { return GameManager::needGuide; }

GuideStep GameFlowHooks::Step() const { return GameManager::step; }

void GameFlowHooks::SetStep(GuideStep step) {
  if (GameManager* gm = Live()) gm->SetStep(step);
}

void GameFlowHooks::SetNeedGuide(bool value) { GameManager::needGuide = value; }

void GameFlowHooks::ShowRestart(bool value) {
  if (GameManager* gm = Live()) gm->ShowRestart(value);
}

bool GameFlowHooks::IsSoundPlaying(const std::string& key) const { return GameManager::IsPlaySound(key); }

bool GameFlowHooks::InTask() const {
  GameManager* gm = Live();
  return gm && gm->inTask;
}

int32_t GameFlowHooks::TaskType() const {
  GameManager* gm = Live();
  return gm ? gm->taskType : 0;
}

void GameFlowHooks::MarkEndTutorial(int32_t level) { DebugLogController::markEndTutorial(level); }

std::vector<ItemsStoreTemplate> GameFlowHooks::PurchasedItems() const { return SkinsStore::purchasedItems; }

void GameFlowHooks::ClearPurchasedItems() { SkinsStore::purchasedItems.clear(); }

bool GameFlowHooks::IsAdsRemoved() const { return Common::IsAdsRemoved(); }

bool GameFlowHooks::IsAdsReallyVisible() const { return Common::IsAdsReallyVisible(); }
