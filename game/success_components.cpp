/*
 * Registers the Success and ScreenFade component types with the engine's component registry.
 */
#include "engine/component_registry.h"
#include "game/screen_fade.h"
#include "game/success.h"

void RegisterSuccessComponents() {
  engine::ComponentRegistry::Register<Success>();
  engine::ComponentRegistry::Register<ScreenFade>();
}
