// The game manager's timed tasks (on a basket or on a wardrobe): the timer
// widget that slides in, the per-frame count, the end of the task won or
// lost; the video that unlocks a locked wardrobe; and the end of a level
// whose countdown ran out.
#include <string>

#include "core/basket_controller.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/ui_event.h"
#include "core/wardrobe_base.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/text.h"
#include "game/game_manager.h"
#include "game/get_more_time.h"
#include "game/rewarded_gate.h"
#include "game/screen_fade.h"
#include "game/stored_keys.h"
#include "game/time_challenge.h"

namespace {
constexpr float kTimerShownX = -100.0f;
constexpr float kTimerHideShift = 200.0f;
constexpr float kTimerSlideTime = 0.25f;
const engine::Vector3 kParkedSkipButton{110, -524, 0};

// The basket the task runs on: the current one, or the row's basket whose
// lock was opened once the current one let go (an emptied basket may be
// let go before the timer has slid in).
ItemBasket* TaskBasket(LevelController* c) {
  ItemBasket* current = c ? c->curBasket.get() : nullptr;
  if (current && current->task) return current;
  if (BasketController* row = c ? c->basketController.get() : nullptr)
    for (const auto& b : row->baskets)
      if (b && b->task && b->tasked) return b.get();
  return current;
}

// The wardrobe of a running wardrobe task is full, with its related ones.
bool TaskWardrobeFull(LevelController* c) {
  if (!c) return false;
  for (const auto& w : c->wardrobes) {
    if (!w || !w->task || !w->tasked) continue;
    if (w->GetFillRate() < 1) return false;
    for (const auto& related : w->relatedWardrobe)
      if (related && related->GetFillRate() < 1) return false;
    return true;
  }
  return false;
}
}  // namespace

bool GameManager::UnlockWardrobe(WardrobeBase& wardrobe) {
  engine::Ref<WardrobeBase> target(&wardrobe);
  engine::Debug::Log("GameManager: the locked wardrobe " + std::to_string(wardrobe.areaIndex) + " of level " +
                     std::to_string(level) + " asks for a video");
  ThroughRewardedVideo(kRewardCodeWardrobeLock, [target] {
    // Unlocked once, whatever number of rewards arrive.
    if (target && target->isRv) target->PlayRvAnim();
  });
  return true;
}

void GameManager::SetInTask(int32_t type) {
  taskType = type;
  inTask = true;
  watchRvTimes = 0;
}

void GameManager::ShowTimer(int32_t time) {
  taskTime = time;
  second = 0;
  engine::Ref<GameManager> self(this);
  if (engine::Transform* t = timer.get()) {
    t->gameObject().SetActive(true);
    engine::DOKill(*t);
    engine::DOLocalMoveX(*t, kTimerShownX, kTimerSlideTime).SetEase(engine::Ease::OutBack).OnComplete([self] {
      if (self && self->inTask) self->startTiming = true;
    });
  } else {
    startTiming = true;
  }
  if (engine::Text* label = timerText.get()) label->SetText(std::to_string(taskTime));
  ShowComplete(false);
  ShowNext(false);
  if (UIEvent* b = next_rv.get(); b && b->gameObject().activeSelf()) {
    engine::DOKill(b->transform());
    b->transform().SetLocalPosition(kParkedSkipButton);
  }
}

void GameManager::HideTimer() {
  engine::Transform* t = timer.get();
  if (!t) return;
  engine::DOKill(*t);
  engine::Vector3 p = t->localPosition();
  p.x += kTimerHideShift;
  t->SetLocalPosition(p);
}

void GameManager::AddTaskTime(int32_t time) {
  watchRvTimes += 1;
  taskTime += time;
  if (engine::Text* label = timerText.get()) label->SetText(std::to_string(taskTime));
  startTiming = true;
}

void GameManager::UpdateTask() {
  if (!inTask || !startTiming) return;
  second += engine::Time::deltaTime();
  if (second >= 1) {
    second = 0;
    --taskTime;
    if (engine::Text* label = timerText.get()) label->SetText(std::to_string(taskTime));
  }
  ItemBasket* basket = TaskBasket(levelController.get());
  const bool won = taskType == kBasketTask
                       ? basket && basket->LastCount == 0
                       : taskType == kWardrobeTaskType && TaskWardrobeFull(levelController.get());
  if (won) {
    startTiming = false;
    OnTaskOver(true);
    return;
  }
  if (taskTime <= 0) {
    startTiming = false;
    engine::Ref<GameManager> self(this);
    GetMoreTime::Show(ui.get(), [self](bool taken, int32_t seconds) {
      GameManager* gm = self.get();
      if (!gm || !gm->inTask) return;
      if (taken)
        gm->AddTaskTime(seconds);
      else
        gm->OnTaskOver(false);
    });
  }
}

void GameManager::OnTaskOver(bool success) {
  inTask = false;
  startTiming = false;
  HideTimer();
  WriteInt(kWardrobeTask.For(level), success ? 1 : 0);
  engine::Debug::Log(std::string("GameManager: the timed task of level ") + std::to_string(level) +
                     (success ? " is won" : " is lost"));
  if (taskType == kBasketTask || taskType == kWardrobeTaskType) {
    // The award the announcement showed, for either kind of task.
    if (success) ShowCashParticle(TimeChallenge::AwardCash, "", {});
    // A level that ended with the task keeps its end sequence: the level
    // buttons do not come back over it.
    if (!AllItemsPlaced()) {
      const float r = Rate();
      ShowComplete(r >= CompleteHeight);
      ShowNext(r >= Star1Height);
      if (UIEvent* b = next_rv.get(); b && b->gameObject().activeSelf()) SlideX(b, -80.0f, 0.2f, true);
    }
    if (LevelController* c = levelController.get(); c && taskType == kBasketTask)
      if (BasketController* row = c->basketController.get()) row->BlockRaycastAll(false);
  }
  taskType = 0;
}

void GameManager::LevelTimeOut() {
  engine::Debug::Log("GameManager: time is up on level " + std::to_string(ReadInt(kCurrentV)) +
                     "; the level starts again");
  WriteInt(kCuntDown, 0);
  inTask = false;
  startTiming = false;
  HideUI();
  if (LevelController* c = levelController.get()) c->RecordPlayingData();
  restartClicked = true;
  const std::string scene = princess ? "PrincessScene" : "GameScene";
  ScreenFade::Show(0, [scene](ScreenFade&) { engine::SceneManager::LoadScene(scene); }, {});
}
