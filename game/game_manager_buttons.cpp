// The HUD buttons: finish, revert, restart, complete, next, skip by video and
// settings; their slides and looks; the curtain that blocks input.
#include <memory>

#include "core/basket_controller.h"
#include "core/level_controller.h"
#include "core/ui_event.h"
#include "core/wardrobe_base.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/scene_manager.h"
#include "engine/texture.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/game_manager.h"
#include "game/novice_guidance.h"
#include "game/princess_popup.h"
#include "game/rewarded_gate.h"
#include "game/screen_fade.h"
#include "game/settings_panel.h"
#include "game/stored_keys.h"
#include "game/utils.h"

namespace {
// With kRevertOnX this is the look of the revert button while the level is in LevelState::Revert:
// 1.2 times its size and 20 units to the left of its resting place (-95 against kShownX at -75).
constexpr float kRevertScale = 1.2f;
constexpr float kRevertOnX = -95.0f;
constexpr float kShownX = -75.0f;  // finish and revert
constexpr float kHiddenX = 80.0f;
constexpr float kRevertTime = 0.2f;

// The fill of the open wardrobe: its own, or the mean over it and its related ones.
float FillOf(const WardrobeBase& w) {
  // The count starts at 1 for the wardrobe itself, so the division is never by zero. A wardrobe at
  // 1.0 with one related at 0.5 gives 1.5 / 2 = 0.75, which ShowFinish does not yet show as green.
  float sum = w.GetFillRate();
  int count = 1;
  for (const auto& related : w.relatedWardrobe) {
    // Empty references are left out of the sum and of the count, so they do not pull the mean
    // down.
    if (!related) continue;
    sum += related->GetFillRate();
    ++count;
  }
  return sum / static_cast<float>(count);
}
}  // namespace

// ---------------------------------------------------------------- shown and hidden

void GameManager::ShowFinish(bool value, std::function<void()> callBack) {
  UIEvent* b = finish.get();
  if (!b) {
    // Without a button there is no slide to wait for, so the callback runs at once and the
    // caller's sequence goes on.
    if (callBack) callBack();
    return;
  }
  // The button takes no input while it slides. The completion handler lifts the block, after a
  // slide out as well as after a slide in.
  b->SetInterrupt(true);
  if (value) {
    // The look is settled before the slide starts, so the button comes in with the right sprite.
    // Hiding it leaves the look as it was.
    LevelController* c = levelController.get();
    WardrobeBase* cur = c ? c->curWardrobe.get() : nullptr;
    if (cur) ChangeFinishState(FillOf(*cur) >= 1.0f);
  }
  engine::Ref<UIEvent> button(b);
  engine::DOLocalMoveX(b->transform(), value ? kShownX : kHiddenX, 0.25f)
      .OnComplete([button, callBack = std::move(callBack)] {
        // The callback runs while the button is still blocked; a block that the callback itself
        // set on this button would be lifted by the next line.
        if (callBack) callBack();
        if (button) button->SetInterrupt(false);
      });
}

// Uses the same two x positions as ShowFinish but never blocks the button's input.
void GameManager::ShowRevert(bool value, std::function<void()> callBack) {
  UIEvent* b = revert.get();
  if (!b) {
    if (callBack) callBack();
    return;
  }
  engine::Tween slide = engine::DOLocalMoveX(b->transform(), value ? kShownX : kHiddenX, 0.25f);
  if (callBack) slide.OnComplete(std::move(callBack));
}

void GameManager::ChangeFinishState(bool green) {
  // The flag is kept even when there is no image to show it on.
  isGreen = green;
  engine::Image* image = finishImage.get();
  if (!image) return;
  engine::Transform& t = image->transform();
  // The green pulse loops without end, so it has to be killed before either look is set: it would
  // go on under the plain sprite, or a second pulse would run on top of it. The kill can stop it
  // at any size, hence the reset to scale one.
  engine::DOKill(t);
  t.SetLocalScale(engine::Vector3::one());
  if (!green) {
    image->SetSprite(Utils::LoadAssetByRelativePath<engine::Sprite>("UI/btn_gou"));
    return;
  }
  image->SetSprite(Utils::LoadAssetByRelativePath<engine::Sprite>("UI/btn_gou_2"));
  engine::DOScale(t, 1.1f, 0.75f).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
}

void GameManager::ReleaseRevertButton() {
  LevelController* c = levelController.get();
  // Only an active revert mode is released; in other states the call changes nothing, neither the
  // button nor the level.
  if (!c || c->state != LevelState::Revert) return;
  if (UIEvent* b = revert.get()) {
    engine::Transform& t = b->transform();
    // Stops a slide towards kRevertOnX that may still be running, so that two tweens do not pull
    // the same transform to different places.
    engine::DOKill(t);
    engine::DOScale(t, 1.0f, kRevertTime);
    engine::DOLocalMoveX(t, kShownX, kRevertTime);
  }
  c->SetState(LevelState::Place);
}

void GameManager::ShowRestart(bool value) {
  if (UIEvent* b = restart.get()) Utils::ActiveObj(&b->gameObject(), value);
}

void GameManager::BlockRaycast(bool value) { Utils::ControlCanvasGroup(door.get(), value); }

// Leaves finish and revert alone: those two slide out in MoveBackCamera. The curtain's block is
// raised here and not lowered again.
void GameManager::HideUI() {
  ShowNext(false);
  ShowRestart(false);
  ShowComplete(false);
  HideProgress();
  BlockRaycast(true);
}

engine::Routine GameManager::ShowNextRV() {
  co_await engine::WaitForSeconds(20.0f);
  // Checked after the wait, so what counts is the state 20 seconds on. There is one look only: if
  // a task is running at that moment, this routine does not offer the button later.
  if (inTask || Rate() >= Star1Height || !GuideGateOpen()) co_return;
  if (UIEvent* b = next_rv.get()) SlideX(b, -80.0f, 0.2f, true);
}

// ---------------------------------------------------------------- handlers

void GameManager::OnFinishClicked() {
  TouchFeedback(1);
  PlaySound("Common:button");
  // While the guidance holds the gate shut, the button works in Step4 only, and the press moves
  // the guidance on to Step5.
  if (!GuideGateOpen()) {
    if (step != GuideStep::Step4) return;
    NoviceGuidance::EndStep(GuideStep::Step4);
    SetStep(GuideStep::Step5);
  }
  StartCoroutine(MoveBackCamera(0.5f, {}, false));
}

void GameManager::OnRevertClicked() {
  TouchFeedback(1);
  PlaySound("Common:button");
  LevelController* c = levelController.get();
  UIEvent* b = revert.get();
  if (!c || !b) return;
  engine::Transform& t = b->transform();
  // Under guidance the button can only switch revert on, and only in Step8. The toggle further
  // down is for free play.
  if (!GuideGateOpen()) {
    if (step != GuideStep::Step8) return;
    NoviceGuidance::EndStep(GuideStep::Step8);
    SetStep(GuideStep::Step9);
    if (BasketController* row = c->basketController.get()) row->BlockRaycastAll(true);
    c->SetState(LevelState::Revert);
    engine::DOScale(t, kRevertScale, kRevertTime);
    engine::DOLocalMoveX(t, kRevertOnX, kRevertTime);
    return;
  }
  engine::DOKill(t);
  if (c->state == LevelState::Place) {
    c->SetState(LevelState::Revert);
    engine::DOScale(t, kRevertScale, kRevertTime);
    engine::DOLocalMoveX(t, kRevertOnX, kRevertTime);
  } else {
    c->SetState(LevelState::Place);
    engine::DOScale(t, 1.0f, kRevertTime);
    engine::DOLocalMoveX(t, kShownX, kRevertTime);
  }
}

void GameManager::OnRestartClicked() {
  TouchFeedback(1);
  PlaySound("Common:button");
  // UpdateTask returns early without this flag, so the task timer stands still while the screen
  // fades.
  inTask = false;
  if (LevelController* c = levelController.get()) c->RecordPlayingData();
  if (UIEvent* b = restart.get()) b->SetInterrupt(true);
  restartClicked = true;
  // The name is copied into the lambda, since the fade may call it after this function has
  // returned.
  const std::string scene = princess ? "PrincessScene" : "GameScene";
  ScreenFade::Show(0, [scene](ScreenFade&) { engine::SceneManager::LoadScene(scene); }, {});
}

void GameManager::OnCompleteClicked() {
  TouchFeedback(1);
  PlaySound("Common:button");
  if (!GuideGateOpen() || inTask) return;
  engine::Ref<GameManager> self(this);
  ThroughRewardedVideo(6, [self] {
    if (self) self->CompleteClickedWatched();
  });
}

void GameManager::CompleteClickedWatched() {
  WriteInt(kCuntDown, 0);
  HideUI();
  // Has to be set before LevelExit: ShowSuccess reads it to play the curtain with the finished
  // picture and to report a rate of 1.
  completeClicked = true;
  WriteInt(kCurrentGameLevelSkip, 1);
  LevelExit();
}

void GameManager::OnNextClicked() {
  TouchFeedback(1);
  PlaySound("Common:button");
  // The countdown stops only when the level really ends here.
  if (!GuideGateOpen() || inTask) return;
  WriteInt(kCuntDown, 0);
  // Neither completeClicked nor the skip mark is set here, so the success screen gets the real
  // Rate().
  HideUI();
  LevelExit();
}

void GameManager::OnNextRVClicked() {
  PlaySound("Common:button");
  engine::Ref<GameManager> self(this);
  ThroughRewardedVideo(1, [self] {
    if (self) self->RewardedWatched();
  });
}

void GameManager::RewardedWatched() {
  WriteInt(kCuntDown, 0);
  HideUI();
  // ShowSuccess reads this to leave out its waits and effects and to report a full rate.
  // LevelFinish is called directly, without the camera move of LevelExit.
  nextRVClicked = true;
  WriteInt(kCurrentGameLevelSkip, 1);
  LevelFinish();
}

void GameManager::OnSettingClicked() {
  TouchFeedback(1);
  PlaySound("Common:button");
  SettingsPanel::Show(ui.get(), [] {});
}

void GameManager::SetStep(GuideStep value) { NoviceGuidance::SetStep(*this, value); }

void GameManager::GdprLevelEnd() { jumpGdpr = true; }

void GameManager::OnNoAdsPurchase() {
  if (UIEvent* b = removeAds.get()) Utils::ActiveObj(&b->gameObject(), false);
  if (LevelController* c = levelController.get())
    if (BasketController* row = c->basketController.get()) row->CheckBasketPos();
}

void GameManager::ShowPrincess() { PrincessPopup::Show(ui.get(), {}, {}); }
