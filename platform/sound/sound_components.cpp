/*
 * Registers the sound player with the engine's component registry.
 */
#include "engine/component_registry.h"
#include "platform/sound/qs_sound2d.h"

void RegisterSoundComponents() { engine::ComponentRegistry::Register<QSSound2D>(); }
