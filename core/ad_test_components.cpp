/*
 * Registers the ad scenes' controller, wardrobe, basket row and hide sequence with the engine's
 * component registry, in a single call.
 */
#include "core/ad_test.h"
#include "core/ad_test_basket.h"
#include "core/ad_test_controller.h"
#include "core/ad_test_wardrobe.h"
#include "core/core_components.h"
#include "engine/component_registry.h"

void RegisterAdTestComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<AdTestController>();
  ComponentRegistry::Register<AdTestWardrobe>();
  ComponentRegistry::Register<AdTestBasket>();
  ComponentRegistry::Register<AdTest>();
}
