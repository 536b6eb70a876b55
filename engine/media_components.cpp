/*
 * Passes the animation, particle and audio component types to ComponentRegistry in a single call;
 * a new type in this group needs its own Register line.
 */
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/component_registry.h"
#include "engine/particle_force_field.h"
#include "engine/particle_system.h"

namespace engine {
void RegisterMediaComponents() {
  ComponentRegistry::Register<Animator>();
  ComponentRegistry::Register<ParticleSystem>();
  ComponentRegistry::Register<ParticleSystemForceField>();
  ComponentRegistry::Register<AudioSource>();
  ComponentRegistry::Register<AudioLowPassFilter>();
  ComponentRegistry::Register<AudioListener>();
}
}  // namespace engine
