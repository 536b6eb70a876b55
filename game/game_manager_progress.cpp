// Progress and stars: the bar's fill and arrow, the three stars, and the
// next and complete buttons that progress shows; the bar's slides.
#include "core/basket_controller.h"
#include "core/level_controller.h"
#include "core/special_level_controller.h"
#include "core/ui_event.h"
#include "engine/particle_system.h"
#include "engine/player_prefs.h"
#include "engine/texture.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "game/game_manager.h"
#include "game/stored_keys.h"
#include "game/utils.h"

namespace {
// Seconds for each half of the pulse, so a star swells and settles in 0.4 s.
constexpr float kStarPulse = 0.2f;
constexpr float kStarPulseScale = 1.5f;
}  // namespace

void GameManager::ChangeProgress(float value) {
  progress += value;
  // The sums run in different orders (placing order here, basket order in
  // the total), so fractional weights can leave the ratio a rounding step
  // short of 1. With every item in, the level is exactly full.
  const bool full = AllItemsPlaced() || Rate() >= Star3Height;
  if (full) progress = total;
  const float r = Rate();
  padding.w = kBarLength - kBarLength * r;
  if (engine::RectMask2D* m = mask.get()) m->padding = padding;
  if (value > 0)
    if (engine::ParticleSystem* p = par.get()) p->Play();
  if (engine::Transform* a = arrow.get())
    a->SetLocalPosition(arrowPos + engine::Vector3(0, kBarLength * r, 0));
  ShowComplete(r >= CompleteHeight);

  if (full && total > 0) {
    // The step that fills the level lights every star still out, however
    // many thresholds it crossed, so that the level always ends.
    if (!achieve1) LightStar(star1.get(), achieve1);
    if (!achieve2) LightStar(star2.get(), achieve2);
    if (!achieve3) LightStar(star3.get(), achieve3);
    // Once: star 3 may still be lit from a fill the guidance held back.
    if (GuideGateOpen() && !endedByProgress_) EndByProgress();
    return;
  }

  // Otherwise at most one star changes per call.
  if (r >= Star1Height && !achieve1) {
    if (GuideGateOpen()) ShowNext(true);
    LightStar(star1.get(), achieve1);
  } else if (r < Star1Height && achieve1) {
    ShowNext(false);
    UnlightStar(star1.get(), achieve1);
  } else if (r >= Star2Height && !achieve2) {
    LightStar(star2.get(), achieve2);
  } else if (r < Star2Height && achieve2) {
    UnlightStar(star2.get(), achieve2);
  } else if (r < Star3Height && achieve3) {
    UnlightStar(star3.get(), achieve3);
  }
}

bool GameManager::AllItemsPlaced() const {
  if (const SpecialLevelController* s = specialLevel.get()) return s->AllDressed();
  const LevelController* c = levelController.get();
  const BasketController* row = c ? c->basketController.get() : nullptr;
  return row && !row->baskets.empty() && row->ItemsLeft() == 0;
}

void GameManager::EndByProgress() {
  endedByProgress_ = true;
  EndSpecialLevel();
  HideUI();
  WriteInt(kCuntDown, 0);
  engine::Ref<GameManager> self(this);
  StartCoroutine(MoveBackCamera(
      1.5f,
      [self] {
        if (self) self->LevelFinish();
      },
      true));
}

// flag is the caller's achieve field. It is set before the null check, so a missing image does not
// hold up the later stars.
void GameManager::LightStar(engine::Image* star, bool& flag) {
  flag = true;
  if (!star) return;
  star->SetSprite(Utils::LoadAssetByRelativePath<engine::Sprite>("UI/bar_xing"));
  engine::Transform& t = star->transform();
  engine::Sequence pulse = engine::DOTween::Sequence();
  pulse.Append(engine::DOScale(t, kStarPulseScale, kStarPulse).SetEase(engine::Ease::Linear));
  pulse.Append(engine::DOScale(t, 1.0f, kStarPulse));
  pulse.SetTarget(t);
}

void GameManager::UnlightStar(engine::Image* star, bool& flag) {
  flag = false;
  if (star) star->SetSprite(Utils::LoadAssetByRelativePath<engine::Sprite>("UI/bar_xing2"));
}

// A running task refuses only showing; hiding still goes through.
void GameManager::ShowNext(bool value) {
  if (value && inTask) return;
  if (value)
    if (UIEvent* rv = next_rv.get()) rv->gameObject().SetActive(false);
  UIEvent* b = next.get();
  if (!b) return;
  b->SetInterrupt(!value);
  SlideX(b, value ? -80.0f : 100.0f, 0.2f, true);
}

// Runs on every progress change, so the comparison with showComplete lets only a real change start
// a slide. While the guide gate is closed showComplete keeps its value, and a later call can still
// make the change.
void GameManager::ShowComplete(bool value) {
  if ((value && inTask) || value == showComplete || !GuideGateOpen()) return;
  showComplete = value;
  UIEvent* b = complete.get();
  if (!b) return;
  // Blocked while hidden; it takes input again when it shows.
  b->SetInterrupt(!value);
  SlideX(b, value ? -80.0f : 110.0f, 0.2f, true);
}

// While showProgressbar is set, further calls start no slide.
void GameManager::ShowProgressBar() {
  if (showProgressbar) return;
  showProgressbar = true;
  if (engine::Transform* bar = progressbar.get())
    engine::DOLocalMoveX(*bar, 50.0f, 0.25f).SetEase(engine::Ease::OutBack);
}

void GameManager::HideProgress() {
  if (engine::Transform* bar = progressbar.get()) engine::DOLocalMoveX(*bar, -50.0f, 0.5f);
}

void GameManager::SlideX(UIEvent* button, float x, float duration, bool outBack) {
  if (!button) return;
  engine::Tween slide = engine::DOLocalMoveX(button->transform(), x, duration);
  if (outBack) slide.SetEase(engine::Ease::OutBack);
}
