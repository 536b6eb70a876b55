/*
 * Registers the sprite, particle and UI passes with a renderer, which runs its passes in the order
 * they were added.
 */
#include "engine/render/passes.h"

#include <memory>

#include "engine/render/particle_pass.h"
#include "engine/render/sprite_pass.h"
#include "engine/render/ui_pass.h"

namespace engine::render {

void AddDefaultPasses(Renderer& renderer, const std::string& fontPath) {
  renderer.AddPass(std::make_unique<SpritePass>());
  renderer.AddPass(std::make_unique<ParticlePass>());
  renderer.AddPass(std::make_unique<UiPass>(fontPath));
}

}  // namespace engine::render
