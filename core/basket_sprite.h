// A sprite shown in the world by the basket row's camera: a basket's frame,
// its hanger sign and its kind icon. The engine has no world-space sprite
// component yet; this one holds what such a component holds (the sprite and
// its tint) so that the baskets can change their looks.
#pragma once

#include <memory>
#include <string_view>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/texture.h"

class BasketSprite : public engine::Component {
  TN_COMPONENT(BasketSprite)
 public:
  std::shared_ptr<engine::Sprite> sprite;
  engine::Color color = engine::Color::white();

  // Loads the sprite at the content path `path`; a path with no sprite
  // leaves the current one. Answers whether it changed.
  bool LoadSprite(std::string_view path);

  void Serialize(engine::Archive& ar) override;
};
