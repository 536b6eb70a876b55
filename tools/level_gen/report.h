// A plain-text account of how a level is framed: where each wardrobe and
// its tap box show in the overview, how much of the screen's width an
// opened wardrobe fills, and where the first baskets show.
#pragma once

#include <ostream>

#include "tools/level_gen/design.h"
#include "tools/level_gen/level_builder.h"

namespace level_gen {

struct ScreenRect {
  float x0, y0, x1, y1;
};
// The screen rectangle around a box's corners for a main-camera pose.
ScreenRect Project(const Pose& pose, const Box& box);

void PrintReport(std::ostream& out, const LevelDesc& level, const BuiltLevel& built);

}  // namespace level_gen
