// The two ad-recording scenes ("AdScene1", "AdScene2"): a closet of
// shoe-box shelves built like a level, driven by an AdTestController on its
// root instead of a level controller, a basket row of shoe boxes, a restart
// and a finish button, and nine pieces of clutter that the scene's AdTest
// hides one after another. Also the scenes' own tables and their shoe box.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/serialize.h"
#include "tools/level_gen/design.h"
#include "tools/level_gen/level_builder.h"

namespace level_gen {

struct BuiltAdScene {
  engine::Json scene;
  std::vector<engine::Json> wardrobeRows;  // rows of "Config/AdWardrobeData"
};

// Scene `number` (1 or 2) of the closet `level`.
BuiltAdScene BuildAdScene(int number, const LevelDesc& level, const SpriteSizes& sprites,
                          const TokenLooks& looks);

// The shoe box of the ad scenes: the game's item prefab of the kind `item`
// (its JSON) as a ShoesBox.
engine::Json AdShoeBox(engine::Json item);

}  // namespace level_gen
