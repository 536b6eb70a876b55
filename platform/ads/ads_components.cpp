/*
 * Registers the ad-callback component type with the engine's component registry.
 */
#include "platform/ads/ads_components.h"

#include "engine/component_registry.h"
#include "platform/ads/ad_callback_obj.h"

void RegisterAdsComponents() { engine::ComponentRegistry::Register<AdCallbackObj>(); }
