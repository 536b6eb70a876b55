/*
 * Turns a click relayed by the object's UIEvent into a one-time disappearance. Start subscribes;
 * without a UIEvent nothing is hooked up. OnClick leaves smoke behind, hides the object and hands
 * both to a delayed call for destruction.
 */
#include "core/click_cloth.h"

#include "core/ui_event.h"
#include "engine/engine.h"
#include "engine/instantiate.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/tween.h"

using engine::GameObject;
using engine::Ref;

void ClickCloth::Start() {
  auto* relay = GetComponent<UIEvent>();
  if (!relay) return;
  Ref<ClickCloth> self(this);
  relay->onPointerClick.AddListener([self](engine::PointerEventData& data, GameObject& obj) {
    if (ClickCloth* c = self.get()) c->OnClick(data, obj);
  });
}

void ClickCloth::OnClick(engine::PointerEventData&, GameObject&) {
  engine::Transform& t = transform();
  if (!gameObject().activeInHierarchy()) return;  // already puffed
  Ref<GameObject> smoke;
  if (auto prefab = engine::Resources::Load<engine::Prefab>(kSmokePath)) {
    // The shared parent makes the copied local position land on the same spot.
    if (GameObject* made = engine::Instantiate(*prefab, t.parent())) {
      made->transform().SetLocalPosition(t.localPosition());
      smoke = made;
    }
  }
  gameObject().SetActive(false);
  // A hidden object runs no routines, so the clean-up waits on a timer.
  Ref<GameObject> self(gameObject());
  engine::DOVirtual::DelayedCall(1.0f, [smoke, self] {
    // Each reference is tested because its object may be gone after the second's wait.
    if (smoke) engine::Destroy(smoke.get());
    if (self) engine::Destroy(self.get());
  });
}
