/*
 * Loads into a local first, so that a failed load keeps the current sprite, and serializes just
 * sprite and tint.
 */
#include "core/basket_sprite.h"

#include "engine/asset_serializers.h"
#include "engine/resources.h"

bool BasketSprite::LoadSprite(std::string_view path) {
  std::shared_ptr<engine::Sprite> loaded = engine::Resources::Load<engine::Sprite>(path);
  if (!loaded) return false;
  sprite = std::move(loaded);
  return true;
}

void BasketSprite::Serialize(engine::Archive& ar) {
  ar("sprite", sprite);
  ar("color", color);
}
