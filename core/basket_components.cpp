/*
 * Registers the basket row's components and both wardrobe kinds with the engine's component
 * registry in one call; the headers are included because the Register template is instantiated
 * with each of these types.
 */
#include "core/ad_item_basket.h"
#include "core/arrayed_wardrobe.h"
#include "core/basket_controller.h"
#include "core/basket_sprite.h"
#include "core/celled_wardrobe.h"
#include "core/core_components.h"
#include "core/item_basket.h"
#include "core/level_controller.h"  // wardrobe_base.h needs it complete
#include "engine/component_registry.h"

void RegisterBasketComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<BasketSprite>();
  ComponentRegistry::Register<ItemBasket>();
  ComponentRegistry::Register<BasketController>();
  ComponentRegistry::Register<AdItemBasket>();
  ComponentRegistry::Register<ArrayedWardrobe>();
  ComponentRegistry::Register<CelledWardrobe>();
}
