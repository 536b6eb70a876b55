// The drawing that goes on top of the meshes, in the order it must run:
// sprites, then particles, then the UI.
#pragma once

#include <string>

#include "engine/render/font.h"
#include "engine/render/renderer.h"

namespace engine::render {

void AddDefaultPasses(Renderer& renderer, const std::string& fontPath = Font::DefaultPath());

}  // namespace engine::render
