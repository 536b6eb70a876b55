/*
 * Registers the game's component types with the engine: GameManager itself, then the helper,
 * success and menu-button groups.
 */
#include "engine/component_registry.h"
#include "game/game_helper_components.h"
#include "game/game_manager.h"
#include "game/menu_buttons.h"
#include "game/success.h"

void RegisterGameComponents() {
  engine::ComponentRegistry::Register<GameManager>();
  RegisterGameHelperComponents();
  RegisterSuccessComponents();
  RegisterMenuButtonComponents();
}
