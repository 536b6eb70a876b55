// The basket row of a level: its camera, the row and one basket per kind,
// each with its frame, sign and icon sprites, its arrow, its hit box and the
// little tokens that stand for its items (named "1", "2", "3", "4", "1", ...
// so that the items taken from them get the looks of those numbers).
#pragma once

#include "engine/serialize.h"
#include "tools/level_gen/design.h"
#include "tools/level_gen/level_builder.h"

namespace level_gen {

// The basket layer: the main camera leaves it out, the row's camera draws only it.
inline constexpr int kBasketLayer = 8;
inline constexpr float kBasketSpacing = 9.5f;
// How many tokens' names cycle through before repeating (the item looks
// know basket objects "1" to "8").
inline constexpr int kTokenNames = 8;

// The pose of the row's camera (see LevelDesc::firstBasketAt).
Pose RowCamera(const LevelDesc& level);

// The row's camera and baskets; with `rowController` the row carries the
// basket row's controller (a dressing level's root drives its row itself).
engine::Json BasketNode(const LevelDesc& level, const SpriteSizes& sprites, const TokenLooks& looks,
                        bool rowController = true);

}  // namespace level_gen
