// A sprite shown in the world by the basket row's camera: a basket's frame,
// its hanger sign and its kind icon. It draws as an engine sprite renderer and
// keeps only the sprite and its tint in the level files.
#pragma once

#include <memory>
#include <string_view>

#include "engine/math.h"
#include "engine/sprite_renderer.h"
#include "engine/texture.h"

class BasketSprite : public engine::SpriteRenderer {
  TN_COMPONENT(BasketSprite)
 public:
  // Loads the sprite at the content path `path`; a path with no sprite
  // leaves the current one. Answers whether it changed.
  bool LoadSprite(std::string_view path);

  void Serialize(engine::Archive& ar) override;
};
