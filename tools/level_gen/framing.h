// Camera poses from what should be seen: the main camera draws the upper
// three quarters of a 1080 x 2160 screen, the basket row's camera a 2:1
// texture. Screen points are reference pixels with the origin at the
// screen's centre, y up.
#pragma once

#include "engine/math.h"
#include "tools/level_gen/design.h"

namespace level_gen {

inline constexpr float kScreenW = 1080, kScreenH = 2160;
// The main camera's viewport: the whole width, from a quarter up to the top.
inline constexpr float kViewBottom = -540, kViewTop = 1080;
inline constexpr float kSensorHeight = 24;  // millimetres

// An axis-aligned box in world space.
struct Box {
  engine::Vector3 min, max;
  engine::Vector3 centre() const { return (min + max) * 0.5f; }
  engine::Vector3 half() const { return (max - min) * 0.5f; }
  void Add(const Box& o);
};

// The main camera's pose that puts the centre of `box`'s front face at
// `f.screen` and makes the box's width fill `f.fill` of the screen's width
// (or its height fill `heightFill` of the viewport's height, whichever needs
// the camera farther away; 0: width only).
Pose FrameBox(const Box& box, const Framing& f, float heightFill = 0);

// Where a world point shows for a main-camera pose (reference pixels).
engine::Vector2 ScreenOf(const Pose& pose, engine::Vector3 world);

// The basket row camera (2:1 texture, whole target) that puts the world
// point `target` at `screen` (texture pixels over 1080 x 540, origin at the
// centre) at `pixelsPerUnit` for a point at the target's depth.
Pose FrameRow(engine::Vector3 target, engine::Vector2 screen, float pixelsPerUnit, engine::Vector3 rot,
              float focal);

// Where a point of the row's world shows on the screen (reference pixels:
// the row's strip is the screen's bottom quarter) for the row camera's pose.
engine::Vector2 RowScreenOf(const Pose& pose, engine::Vector3 world);

}  // namespace level_gen
