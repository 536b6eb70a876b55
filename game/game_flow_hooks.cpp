/*
 * Passes the level's calls on to the game manager, the guidance, the skins store and the shared ad
 * switches. Calls that need a live manager look it up each time; without one they mostly do
 * nothing or answer false or 0. Calls to static members work without a manager. The methods keep
 * no state of their own.
 */
#include "game/game_flow_hooks.h"

#include "engine/transform.h"
#include "game/game_manager.h"
#include "game/novice_guidance.h"
#include "game/princess_popup.h"
#include "game/skins_store.h"
#include "game/time_challenge.h"
#include "platform/sound/common.h"

namespace {
// Looked up at each call and not kept, so a manager that was destroyed or replaced is not reached
// through an old pointer.
GameManager* Live() { return GameManager::Instance.get(); }
}  // namespace

void GameFlowHooks::ShowProgressBar() {
  if (GameManager* gm = Live()) gm->ShowProgressBar();
}

void GameFlowHooks::ShowFinish(bool value, std::function<void()> callBack) {
  // The callback travels with the call: without a manager it is dropped and does not run.
  // ShowRevert and ShowCashParticle treat theirs the same way.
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

// The level is static, so it can be read without a live manager.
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

// The guidance answers only while this scene's game manager lives.
bool GameFlowHooks::GuideHoldsButtons() const { return Live() && NoviceGuidance::HoldsButtons(); }

// Live() is tested first, so without a manager OnIdle is not called at all and the answer is
// false. GuidedRowArrived works the same way.
bool GameFlowHooks::GuidedIdle(LevelController& level) { return Live() && NoviceGuidance::OnIdle(level); }

void GameFlowHooks::GuidedWardrobeTap() {
  if (Live()) NoviceGuidance::OnWardrobeTap();
}

void GameFlowHooks::GuidedPlacement(PlacedIn rule) {
  if (Live()) NoviceGuidance::OnPlacement(rule);
}

void GameFlowHooks::GuidedSendBack() {
  if (Live()) NoviceGuidance::OnSendBack();
}

bool GameFlowHooks::GuidedRowArrived(BasketController& row) {
  return Live() && NoviceGuidance::OnRowArrived(row);
}

void GameFlowHooks::GuidedBasketTap(BasketController& row, int index) {
  if (Live()) NoviceGuidance::OnBasketTap(row, index);
}

bool GameFlowHooks::GuideKeepsArrows() const { return Live() && NoviceGuidance::KeepsArrows(); }

void GameFlowHooks::GuidedRowDrag(BasketController& row) {
  if (Live()) NoviceGuidance::OnRowDrag(row);
}

void GameFlowHooks::GuidedRowShift(BasketController& row) {
  if (Live()) NoviceGuidance::OnRowShift(row);
}

bool GameFlowHooks::LockedWardrobeTap(WardrobeBase& wardrobe) {
  GameManager* gm = Live();
  // False covers two cases the caller cannot tell apart: there is no manager, or UnlockWardrobe
  // answered false.
  return gm && gm->UnlockWardrobe(wardrobe);
}

bool GameFlowHooks::IsSoundPlaying(const std::string& key) const { return GameManager::IsPlaySound(key); }

bool GameFlowHooks::InTask() const {
  GameManager* gm = Live();
  return gm && gm->inTask;
}

int32_t GameFlowHooks::TaskType() const {
  GameManager* gm = Live();
  // 0 is also the answer without a manager; InTask is false in that case.
  return gm ? gm->taskType : 0;
}

void GameFlowHooks::SetInTask(int32_t type) {
  if (GameManager* gm = Live()) gm->SetInTask(type);
}

void GameFlowHooks::ShowTimer(int32_t time) {
  if (GameManager* gm = Live()) gm->ShowTimer(time);
}

void GameFlowHooks::ShowTimeChallenge(bool isWardrobe, std::function<void()> callBack) {
  GameManager* gm = Live();
  // Unlike the calls above, this one goes ahead without a manager: the challenge gets a null
  // parent and still receives the callback.
  TimeChallenge::Show(gm ? gm->ui.get() : nullptr, isWardrobe, std::move(callBack));
}

// Returns a copy, so a list already fetched keeps its items after ClearPurchasedItems empties the
// store's own.
std::vector<ItemsStoreTemplate> GameFlowHooks::PurchasedItems() const { return SkinsStore::purchasedItems; }

void GameFlowHooks::ClearPurchasedItems() { SkinsStore::purchasedItems.clear(); }

bool GameFlowHooks::PrincessPopupOpen() const { return PrincessPopup::Instance.get() != nullptr; }

bool GameFlowHooks::IsAdsRemoved() const { return Common::IsAdsRemoved(); }

bool GameFlowHooks::IsAdsReallyVisible() const { return Common::IsAdsReallyVisible(); }
