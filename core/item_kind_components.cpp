/*
 * Registers DressItem, ShoesItem, TrousersItem, SundriesItem and ShoesBox with the engine's
 * component registry; this happens when the function is called, not during static initialisation.
 */
#include "core/core_components.h"
#include "core/dress_item.h"
#include "core/shoes_box.h"
#include "core/shoes_item.h"
#include "core/sundries_item.h"
#include "core/trousers_item.h"
#include "engine/component_registry.h"

void RegisterItemKindComponents() {
  engine::ComponentRegistry::Register<DressItem>();
  engine::ComponentRegistry::Register<ShoesItem>();
  engine::ComponentRegistry::Register<TrousersItem>();
  engine::ComponentRegistry::Register<SundriesItem>();
  engine::ComponentRegistry::Register<ShoesBox>();
}
