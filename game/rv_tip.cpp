/*
 * Shows one message bubble at a time and lets it remove itself. Show replaces the tip held in
 * Current, fills in the text and starts Float, the coroutine that moves, fades and finally
 * destroys the object. Current is cleared when a tip is replaced or destroyed and by the run
 * reset, so it does not stay on a tip that has gone.
 */
#include "game/rv_tip.h"

#include "content/resources_manager.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/run_state.h"
#include "engine/serialize.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace {
constexpr float kRise = 80;  // layout units over the whole showing
}

RvTip* RvTip::Show(const std::string& message) {
  if (RvTip* old = Current.get()) engine::Destroy(old->gameObject());
  Current = nullptr;
  // A canvas of its own: instantiated as it is, not placed under anything.
  std::shared_ptr<engine::Prefab> prefab = ResourcesManager::Load<engine::Prefab>(kPath, false);
  engine::GameObject* go = prefab ? engine::Instantiate(*prefab) : nullptr;
  RvTip* tip = go ? go->GetComponent<RvTip>() : nullptr;
  if (!tip) {
    engine::Debug::LogError("RVTip: no tip layout at Prefabs/RVTip");
    if (go) engine::Destroy(*go);
    return nullptr;
  }
  if (engine::Text* t = tip->text.get()) t->SetText(message);
  engine::Debug::Log("RVTip: " + message);
  Current = tip;
  tip->StartCoroutine(tip->Float());
  return tip;
}

engine::Routine RvTip::Float() {
  if (engine::Transform* b = bubble.get()) {
    const engine::Vector3 start = b->localPosition();
    // The rise spans both phases: 80 units over 1.5 + 0.5 = 2 s at an even pace, so the bubble has
    // risen 60 when the fade begins.
    engine::DOLocalMove(*b, start + engine::Vector3{0, kRise, 0}, kShowSeconds + kFadeSeconds)
        .SetEase(engine::Ease::Linear);
  }
  co_await engine::WaitForSeconds(kShowSeconds);
  // The fade itself is not awaited; the wait below has the same length, so the object goes as the
  // alpha reaches 0.
  if (engine::CanvasGroup* g = group.get()) engine::DOFade(*g, 0.0f, kFadeSeconds);
  co_await engine::WaitForSeconds(kFadeSeconds);
  engine::Destroy(gameObject());
}

void RvTip::OnDestroy() {
  // A replaced tip may be destroyed after the new one is in Current, and must not clear it.
  if (Current.get() == this) Current = nullptr;
}

void RvTip::Serialize(engine::Archive& ar) {
  ar("group", group);
  ar("bubble", bubble);
  ar("text", text);
}

void RegisterRvTipComponents() { engine::ComponentRegistry::Register<RvTip>(); }

TN_RUN_STATE("RvTip", [] { RvTip::Current = nullptr; });
