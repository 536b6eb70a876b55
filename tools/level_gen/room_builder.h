// The room around a closet: the wall behind it, the floor, the closet's
// outer frame and the decoration pieces of the level.
#pragma once

#include "engine/serialize.h"
#include "tools/level_gen/design.h"
#include "tools/level_gen/framing.h"

namespace level_gen {

// `closet`: the box around every wardrobe, closed.
engine::Json RoomNode(const LevelDesc& level, const Box& closet);

}  // namespace level_gen
