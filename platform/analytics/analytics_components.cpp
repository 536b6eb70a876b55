/*
 * Registers DebugLogController and FirebaseLog with the engine's component registry, one call for
 * both analytics component types.
 */
#include "platform/analytics/analytics_components.h"

#include "engine/component_registry.h"
#include "platform/analytics/debug_log_controller.h"
#include "platform/analytics/firebase_log.h"

void RegisterAnalyticsComponents() {
  engine::ComponentRegistry::Register<DebugLogController>();
  engine::ComponentRegistry::Register<FirebaseLog>();
}
