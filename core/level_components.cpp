/*
 * Registers the relay and level controller component types with the engine's component registry.
 */
#include "core/core_components.h"
#include "core/level_controller.h"
#include "core/ui_event.h"
#include "engine/component_registry.h"

void RegisterLevelComponents() {
  engine::ComponentRegistry::Register<UIEvent>();
  engine::ComponentRegistry::Register<LevelController>();
}
