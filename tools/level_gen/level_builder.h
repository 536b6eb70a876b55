// Turns a level description into the level prefab's JSON and its rows of
// the wardrobe table, laid out the way the content preparation leaves them
// (wardrobes numbered 1..n in order, colliders sized from the grid, baskets
// 9.5 apart and named after their kinds).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/item_type.h"
#include "engine/serialize.h"
#include "tools/level_gen/design.h"
#include "tools/level_gen/framing.h"

namespace level_gen {

struct Footprint {
  int length = 1, width = 1, height = 1;
};
using Footprints = std::map<ItemType, Footprint>;

// World sizes of the basket sprites (frame, sign, icon) as one unit of scale
// draws them, when the pictures are known; 0: unknown.
struct SpriteSizes {
  float frame = 0, sign = 0, icon = 0;
};

struct BuiltLevel {
  engine::Json prefab;
  std::vector<engine::Json> wardrobeRows;
  // The poses and boxes, for the framing report.
  Pose overview, shown, rowCamera;
  std::vector<Pose> closeUps;
  std::vector<Box> closedBoxes, openBoxes;
  std::vector<Box> tapBoxes;  // the tap colliders, closed
};

// How the basket object "n" of a basket of `kind` looks: the basket row's
// copy of the model and the materials the item taken from it will wear.
struct TokenLook {
  std::string mesh;
  std::vector<std::string> materials;
  engine::Vector3 size;  // the model's size in units (hanging clothes turned to face the camera)
};
using TokenLooks = std::function<std::optional<TokenLook>(ItemType kind, int n)>;

BuiltLevel BuildLevel(const LevelDesc& level, const SpriteSizes& sprites, const TokenLooks& looks);

// Problems that make a level impossible before any search: a kind without a
// footprint, a basket kind no wardrobe takes, an item larger than every slot
// that takes it, or more or fewer cells to fill than items to fill them.
std::vector<std::string> CheckLevel(const LevelDesc& level, const Footprints& footprints);

}  // namespace level_gen
