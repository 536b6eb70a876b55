/*
 * Opens a timed-task announcement, animates it in, waits, then runs the caller's completion and
 * destroys the popup. Show hands the task kind and completion to the new component, Start fills
 * the view from them, and CloseLater ends it. Instance marks the open popup and keeps Show from
 * opening a second.
 */
#include "game/time_challenge.h"

#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/serialize.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/text.h"
#include "game/popup_open.h"

void TimeChallenge::Show(engine::Transform* parent, bool isWardrobe, std::function<void()> callBack) {
  if (Instance) return;
  engine::GameObject* go = OpenPopupLayout(kPrefabPath, parent);
  TimeChallenge* popup = go ? go->GetComponentInChildren<TimeChallenge>(true) : nullptr;
  if (!popup) {
    // Without the announcement the task still starts.
    if (callBack) callBack();
    return;
  }
  popup->isWardrobe = isWardrobe;
  // Start reads isWardrobe and CloseLater reads callBack, so both must be set before those run;
  // Awake uses neither.
  popup->callBack = std::move(callBack);
}

void TimeChallenge::Awake() {
  if (!Instance) Instance = this;
}

void TimeChallenge::OnDestroy() {
  // A popup that is not the registered one must not clear the reference.
  if (Instance.get() == this) Instance = nullptr;
}

void TimeChallenge::Serialize(engine::Archive& ar) {
  ar("popup", popup);
  ar("awardText", awardText);
  ar("wardrobe", wardrobe);
  ar("basket", basket);
  ar("delayTime", delayTime);
}

void TimeChallenge::Start() {
  Instance = this;
  if (engine::Text* t = awardText.get()) t->SetText(std::to_string(AwardCash));
  if (engine::GameObject* b = basket.get()) b->SetActive(!isWardrobe);
  if (engine::GameObject* w = wardrobe.get()) w->SetActive(isWardrobe);
  if (engine::Transform* p = popup.get()) {
    p->SetLocalScale(engine::Vector3::one() * 0.6f);
    engine::DOScale(*p, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
  }
  StartCoroutine(CloseLater());
}

engine::Routine TimeChallenge::CloseLater() {
  co_await engine::WaitForSeconds(delayTime);
  // Emptying the member first means the completion runs at most once.
  std::function<void()> done = std::exchange(callBack, nullptr);
  if (done) done();
  engine::Destroy(gameObject());
}
