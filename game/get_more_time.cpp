/*
 * Runs a popup whose reward shrinks while the player waits. Show opens the layout and hands over
 * the callback, Start sets the full offer and wires both buttons, and Update counts diff down and
 * redraws through ShowOffer. addTime and Decline are the two ways out; they share done_, so only
 * the first of them destroys the popup and runs the callback.
 */
#include "game/get_more_time.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/ui_event.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/serialize.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/popup_open.h"
#include "game/rewarded_gate.h"

namespace {
constexpr float kPi = 3.14159265358979f;
}

void GetMoreTime::Show(engine::Transform* parent, std::function<void(bool, int32_t)> callBack) {
  if (Instance) return;
  engine::GameObject* go = OpenPopupLayout(kPrefabPath, parent);
  GetMoreTime* offer = go ? go->GetComponentInChildren<GetMoreTime>(true) : nullptr;
  if (!offer) {
    // Without the offer the task is over as if it had been declined.
    if (callBack) callBack(false, 0);
    return;
  }
  offer->onClose = std::move(callBack);
}

// With min 5, a diff of 9.2 gives 5 + 10 = 15 and a diff of 0 gives 5. Rounding up keeps each
// number above min on show for a full second; a negative diff counts as 0.
int32_t GetMoreTime::Offer(float diff) { return min + static_cast<int32_t>(std::ceil(std::max(0.0f, diff))); }

void GetMoreTime::Awake() {
  // Claimed before Start, so that Show's check can already see this popup.
  if (!Instance) Instance = this;
}

void GetMoreTime::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void GetMoreTime::Serialize(engine::Archive& ar) {
  ar("popup", popup);
  ar("front", front);
  ar("clock", clock);
  ar("time", time);
  ar("button", button);
  ar("close", close);
}

void GetMoreTime::Start() {
  Instance = this;
  // ShowOffer turns this saved position, not the marker's current one, so rounding errors do not
  // add up from frame to frame.
  if (engine::Transform* c = clock.get()) clockDir = c->localPosition();
  diff = static_cast<float>(max - min);
  update = diff > 0;
  if (engine::Text* t = time.get()) t->SetText("+" + std::to_string(max));
  if (engine::Transform* p = popup.get()) {
    p->SetLocalScale(engine::Vector3::one() * 0.6f);
    engine::DOScale(*p, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
  }
  engine::Ref<GetMoreTime> self(this);
  WirePopupButton(button.get(), [self] {
    if (self && !self->done_)
      ThroughRewardedVideo(kRewardCode, [self] {
        if (self) self->addTime();
      });
  });
  WirePopupButton(close.get(), [self] {
    if (self) self->Decline();
  });
}

void GetMoreTime::Update() {
  if (!update) return;
  diff -= engine::Time::deltaTime();
  // The last step is clamped and still drawn, so the text ends at +min; the offer then stays open
  // at that value.
  if (diff <= 0) {
    diff = 0;
    update = false;
  }
  ShowOffer();
}

void GetMoreTime::ShowOffer() {
  const float span = static_cast<float>(max - min);
  const float share = span > 0 ? diff / span : 0;
  // The marker follows the edge of the clockwise fill, starting where the
  // layout put it (at the top) and turning clockwise on the screen.
  if (engine::Transform* c = clock.get()) {
    // With clockDir (0, r) and 7.5 of 10 seconds left, share is 0.75, the angle is -1.5 pi and the
    // marker stands at (-r, 0).
    const float a = -2 * kPi * share;
    const float cs = std::cos(a), sn = std::sin(a);
    c->SetLocalPosition({clockDir.x * cs - clockDir.y * sn, clockDir.x * sn + clockDir.y * cs, clockDir.z});
  }
  if (engine::Image* f = front.get()) f->SetFillAmount(share);
  if (engine::Text* t = time.get()) t->SetText("+" + std::to_string(Offer(diff)));
}

void GetMoreTime::addTime() {
  if (done_) return;
  done_ = true;
  // Moved to a local, so the callback can run last without touching a member of the destroyed
  // popup.
  std::function<void(bool, int32_t)> done = std::exchange(onClose, nullptr);
  const int32_t seconds = Offer(diff);
  engine::Destroy(gameObject());
  if (done) done(true, seconds);
}

void GetMoreTime::Decline() {
  if (done_) return;
  done_ = true;
  std::function<void(bool, int32_t)> done = std::exchange(onClose, nullptr);
  engine::Destroy(gameObject());
  if (done) done(false, 0);
}
