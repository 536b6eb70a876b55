/*
 * Makes the boot scene's component types known to the engine's registry, the base application type
 * ahead of the derived one.
 */
#include "engine/component_registry.h"
#include "platform/boot/application_scene.h"
#include "platform/boot/loading.h"
#include "platform/boot/qs_application.h"

void RegisterBootComponents() {
  engine::ComponentRegistry::Register<QSApplication>();
  engine::ComponentRegistry::Register<ApplicationScene>();
  engine::ComponentRegistry::Register<Loading>();
}
