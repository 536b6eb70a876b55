/*
 * Gives menu buttons their press, release and click feedback, and leaves it to each subclass's
 * Open to decide what a click shows.
 */
#include "game/menu_buttons.h"

#include "engine/component_registry.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "game/game_manager.h"
#include "game/selectlevel.h"

namespace {
constexpr float kPressScale = 0.875f;
constexpr float kPressTime = 0.15f;
}  // namespace

void MenuButton::OnPointerDown(engine::PointerEventData&) {
  // Ends the running scale tween first; on a quick tap the press and release tweens would
  // otherwise pull the scale in opposite directions.
  engine::DOKill(transform());
  engine::DOScale(transform(), kPressScale, kPressTime);
}

void MenuButton::OnPointerUp(engine::PointerEventData&) {
  engine::DOKill(transform());
  engine::DOScale(transform(), 1.0f, kPressTime);
}

void MenuButton::OnPointerClick(engine::PointerEventData&) {
  GameManager::TouchFeedback(1);
  GameManager::PlaySound("Common:button");
  Open();
}

void RegisterMenuButtonComponents() {
  engine::ComponentRegistry::Register<Selectlevel>();
}
