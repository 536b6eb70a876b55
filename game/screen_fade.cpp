#include "game/screen_fade.h"

#include <utility>

#include "content/resources_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/run_state.h"
#include "engine/serialize.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui/image.h"

void ScreenFade::Show(float blackLastTime, std::function<void(ScreenFade&)> fade,
                      std::function<void(ScreenFade&)> fadeOver) {
  if (isScreenFade) return;
  ScreenFade* screenFade = nullptr;
  if (auto prefab = ResourcesManager::Load<engine::Prefab>(kPrefabPath, false)) {
    if (engine::GameObject* go = engine::Instantiate(*prefab)) screenFade = go->GetComponent<ScreenFade>();
  }
  if (!screenFade) {
    // Without its layout the fade still leads to the next scene, only unseen.
    engine::Debug::LogError("ScreenFade: \"Prefabs/ScreenFade\" is missing or broken");
    screenFade = engine::GameObject::Create("ScreenFade").AddComponent<ScreenFade>();
  }
  screenFade->onScreenFade = std::move(fade);
  screenFade->onScreenFadeOver = std::move(fadeOver);
  screenFade->StartCoroutine(screenFade->Fade(blackLastTime));
}

void ScreenFade::Serialize(engine::Archive& ar) { ar("mask", mask); }

void ScreenFade::OnDestroy() {
  // Taken away before it ended (a shutdown): later fades may run again.
  if (running_) isScreenFade = false;
}

void ScreenFade::SetMaskAlpha(float alpha) {
  if (!mask) return;
  engine::Color c = mask->color();
  c.a = alpha;
  mask->SetColor(c);
}

engine::Routine ScreenFade::Fade(float blackLastTime) {
  engine::DontDestroyOnLoad(gameObject());
  isScreenFade = true;
  running_ = true;
  // A missing mask only takes the picture away: the scene change still
  // happens on time, and later fades still run.
  if (!mask) engine::Debug::LogError("mask is null!");

  SetMaskAlpha(0);
  if (mask) engine::DOFade(*mask, 1.0f, time);
  co_await engine::WaitForSeconds(time);

  if (onScreenFade) onScreenFade(*this);
  if (blackLastTime > 0) co_await engine::WaitForSeconds(blackLastTime);

  if (mask) engine::DOFade(*mask, 0.0f, time);
  co_await engine::WaitForSeconds(time);

  if (onScreenFadeOver) onScreenFadeOver(*this);
  isScreenFade = false;
  running_ = false;
  onScreenFade = nullptr;
  onScreenFadeOver = nullptr;
  engine::Destroy(gameObject());
}

TN_RUN_STATE("ScreenFade", [] {
  ScreenFade::isScreenFade = false;
  ScreenFade::time = 1;
});
