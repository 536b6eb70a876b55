/*
 * Registers four component types of the level with the engine's component registry; a further type
 * added here needs its own Register call.
 */
#include "core/core_components.h"
#include "core/level_controller.h"
#include "core/manikin.h"
#include "core/special_level_controller.h"
#include "core/ui_event.h"
#include "engine/component_registry.h"

void RegisterLevelComponents() {
  engine::ComponentRegistry::Register<UIEvent>();
  engine::ComponentRegistry::Register<LevelController>();
  engine::ComponentRegistry::Register<SpecialLevelController>();
  engine::ComponentRegistry::Register<Manikin>();
}
