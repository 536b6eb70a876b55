/*
 * Offers the level's time budget once more against a rewarded video. Start shows the budget and
 * wires the buttons: taking goes through OnTake and the video to addTime, which hands the seconds
 * to CountDown, while OnGiveUp has GameManager time the level out. Both ends set done_, so only
 * the first one counts.
 */
#include "game/get_more_time_total.h"

#include <string>
#include <utility>

#include "core/ui_event.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/serialize.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/text.h"
#include "game/count_down.h"
#include "game/game_manager.h"
#include "game/popup_open.h"
#include "game/rewarded_gate.h"

void GetMoreTimeTotal::Show(engine::Transform* parent, std::function<void()> callBack) {
  if (Instance) return;
  engine::GameObject* go = OpenPopupLayout(kPrefabPath, parent);
  GetMoreTimeTotal* offer = go ? go->GetComponentInChildren<GetMoreTimeTotal>(true) : nullptr;
  if (!offer) return;
  offer->onClose = std::move(callBack);
}

void GetMoreTimeTotal::Awake() {
  if (!Instance) Instance = this;
}

void GetMoreTimeTotal::OnDestroy() {
  // Cleared only by the popup that holds it, so the end of another one leaves Show's check intact.
  if (Instance.get() == this) Instance = nullptr;
}

void GetMoreTimeTotal::Serialize(engine::Archive& ar) {
  ar("popup", popup);
  ar("time", time);
  ar("button", button);
  ar("close", close);
}

void GetMoreTimeTotal::Start() {
  Instance = this;
  if (engine::Text* t = time.get()) t->SetText("+" + std::to_string(CountDown::CurrentBudget()));
  if (engine::Transform* p = popup.get()) {
    p->SetLocalScale(engine::Vector3::one() * 0.6f);
    engine::DOScale(*p, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
  }
  engine::Ref<GetMoreTimeTotal> self(this);
  WirePopupButton(button.get(), [self] {
    if (self) self->OnTake();
  });
  WirePopupButton(close.get(), [self] {
    if (self) self->OnGiveUp();
  });
}

void GetMoreTimeTotal::OnTake() {
  if (done_) return;
  engine::Ref<GetMoreTimeTotal> self(this);
  // done_ stays false until the reward callback runs, so the player can still give up meanwhile;
  // addTime then finds it set and adds nothing.
  ThroughRewardedVideo(kRewardCode, [self] {
    if (self) self->addTime();
  });
}

void GetMoreTimeTotal::addTime() {
  if (done_) return;
  done_ = true;
  // Read once, so the seconds logged are the seconds added.
  const int32_t budget = CountDown::CurrentBudget();
  engine::Debug::Log("CountDown: more time, " + std::to_string(budget) + " s");
  CountDown::addTime(budget);
  engine::Destroy(gameObject());
}

void GetMoreTimeTotal::OnGiveUp() {
  if (done_) return;
  done_ = true;
  engine::Destroy(gameObject());
  if (GameManager* gm = GameManager::Instance.get()) gm->LevelTimeOut();
}
