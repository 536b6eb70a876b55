// Turns the dressing level's description into its prefab: the level's root
// with its SpecialLevelController, a row of dress forms (each a Manikin
// whose worn pieces wait hidden), the wall behind them that takes the
// pointer, the floor and the basket row.
#pragma once

#include <vector>

#include "engine/serialize.h"
#include "tools/level_gen/design.h"
#include "tools/level_gen/framing.h"
#include "tools/level_gen/level_builder.h"

namespace level_gen {

struct BuiltDressing {
  engine::Json prefab;
  Pose view;  // the main camera's pose
  Pose rowCamera;
  std::vector<Box> formBoxes;  // each form's hit box
};

BuiltDressing BuildDressing(const DressingDesc& level, const SpriteSizes& sprites, const TokenLooks& looks);

}  // namespace level_gen
