/*
 * Keeps the switch's state in Ison and lets Show alone turn it into visuals. Start hooks the dot
 * and both backgrounds to Flip.
 */
#include "platform/consent/switch_button.h"

#include "core/ui_event.h"
#include "engine/game_object.h"
#include "engine/serialize.h"
#include "engine/transform.h"

void SwitchButton::Serialize(engine::Archive& ar) {
  ar("Ison", Ison);
  ar("dot", dot);
  ar("openbg", openbg);
  ar("closebg", closebg);
}

void SwitchButton::Start() {
  // Recorded before the first Show moves the dot, so y and z keep their placed values.
  if (engine::Transform* d = dot.get()) dotPos_ = d->localPosition();
  started_ = true;
  Show();
  engine::Ref<SwitchButton> self(this);
  auto listen = [self](engine::GameObject* target) {
    if (!target) return;
    UIEvent* relay = target->GetComponent<UIEvent>();
    if (!relay) relay = target->AddComponent<UIEvent>();
    // The relay sits on another object, so the click goes through a Ref and does nothing once the
    // switch is gone.
    relay->onPointerClick.AddListener([self](engine::PointerEventData&, engine::GameObject&) {
      if (SwitchButton* s = self.get()) s->Flip();
    });
  };
  listen(dot ? &dot->gameObject() : nullptr);
  listen(openbg.get());
  listen(closebg.get());
}

void SwitchButton::Flip() {
  Ison = !Ison;
  // Listeners run before Show, so a state they set through SetIson is the one displayed.
  OnChange.Invoke(Ison);
  Show();
}

void SwitchButton::SetIson(bool value) {
  Ison = value;
  Show();
}

void SwitchButton::Show() {
  if (engine::GameObject* on = openbg.get()) on->SetActive(Ison);
  engine::Transform* d = dot.get();
  if (!d) return;
  // Before Start the dot's place is not recorded yet: keep its own y and z.
  engine::Vector3 p = started_ ? dotPos_ : d->localPosition();
  p.x = Ison ? kOnX : kOffX;
  d->SetLocalPosition(p);
}
