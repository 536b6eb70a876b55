/*
 * Registers ItemBase, ClickCloth and StackedWardrobe with the engine's component registry, one
 * call for each class.
 */
#include "core/click_cloth.h"
#include "core/core_components.h"
#include "core/item_base.h"
#include "core/stacked_wardrobe.h"
#include "engine/component_registry.h"

void RegisterItemComponents() {
  engine::ComponentRegistry::Register<ItemBase>();
  engine::ComponentRegistry::Register<ClickCloth>();
  engine::ComponentRegistry::Register<StackedWardrobe>();
}
