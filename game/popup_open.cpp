/*
 * Instantiates popup layouts under a parent and gives popup buttons their press tweens and click
 * feedback. The two halves do not depend on each other. The one piece of shared state is the set
 * of paths already reported missing, which outlives single popups until ResetPopupReports empties
 * it.
 */
#include "game/popup_open.h"

#include <memory>
#include <set>
#include <utility>

#include "content/resources_manager.h"
#include "core/ui_event.h"
#include "engine/game_object.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "game/game_manager.h"
#include "game/utils.h"

namespace {
constexpr float kPressScale = 0.875f;
constexpr float kPressTime = 0.15f;

std::set<std::string>& Reported() {
  static std::set<std::string> reported;
  return reported;
}
}  // namespace

engine::GameObject* OpenPopupLayout(const std::string& path, engine::Transform* parent) {
  std::shared_ptr<engine::Prefab> prefab = ResourcesManager::Load<engine::Prefab>(path, false);
  engine::GameObject* go = prefab ? engine::Instantiate(*prefab, parent, false) : nullptr;
  if (!go) {
    // insert().second is true just for a path not yet in the set, so a popup tried again and again
    // logs its first failure and then stays quiet.
    if (Reported().insert(path).second)
      engine::Debug::LogError("Popup: no layout at \"" + path + "\"; the game goes on without it");
    return nullptr;
  }
  return Utils::AddChild(parent, go, false);
}

void WirePopupButton(UIEvent* button, std::function<void()> onClick) {
  if (!button) return;
  engine::Ref<engine::Transform> target(&button->transform());
  button->onPointerDown.AddListener([target](engine::PointerEventData&, engine::GameObject&) {
    if (!target) return;
    // A quick release can come while the press tween still runs; without the kill both would write
    // the scale.
    engine::DOKill(*target);
    engine::DOScale(*target, kPressScale, kPressTime);
  });
  button->onPointerUp.AddListener([target](engine::PointerEventData&, engine::GameObject&) {
    if (!target) return;
    engine::DOKill(*target);
    engine::DOScale(*target, 1.0f, kPressTime);
  });
  button->onPointerClick.AddListener(
      [target, onClick = std::move(onClick)](engine::PointerEventData&, engine::GameObject&) {
        if (!target) return;
        GameManager::TouchFeedback(1);
        GameManager::PlaySound("Common:button");
        // Runs last because it may close the popup the button sits on.
        if (onClick) onClick();
      });
}

void ResetPopupReports() { Reported().clear(); }
