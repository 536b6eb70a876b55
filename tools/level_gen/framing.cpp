/*
 * Turns a wanted picture into a camera pose, and a pose back into screen points. FrameBox guesses
 * a distance, then repeatedly measures the result with ScreenOf and corrects it, so the two must
 * keep the same projection. FrameRow solves its pose directly, and RowScreenOf projects the other
 * way and adds the strip's place on the screen. The cameras look along their local +z.
 */
#include "tools/level_gen/framing.h"

#include <algorithm>
#include <cmath>

namespace level_gen {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kViewH = kViewTop - kViewBottom;              // 1620
constexpr float kViewCentreY = (kViewTop + kViewBottom) / 2;  // 270

float TanHalfV(float focal) { return kSensorHeight * 0.5f / focal; }

}  // namespace

void Box::Add(const Box& o) {
  min = Vector3(std::min(min.x, o.min.x), std::min(min.y, o.min.y), std::min(min.z, o.min.z));
  max = Vector3(std::max(max.x, o.max.x), std::max(max.y, o.max.y), std::max(max.z, o.max.z));
}

// Divides by the fill, the focal length and the box's measured width, so none of them may be zero.
// The twelve passes run without a convergence test.
Pose FrameBox(const Box& box, const Framing& f, float heightFill) {
  const float tanV = TanHalfV(f.focal);
  const float tanH = tanV * (kScreenW / kViewH);
  const Vector3 half = box.half();
  const Quaternion r = Quaternion::Euler(f.rot);
  // A first guess from the front face, then corrections from where the
  // box's corners really show (perspective makes the near edges larger).
  float depth = half.x / (f.fill * tanH);
  if (heightFill > 0) depth = std::max(depth, half.y / (heightFill * tanV));
  Pose p;
  p.rot = f.rot;
  p.focal = f.focal;
  p.pos = box.centre() - r * Vector3(0, 0, depth + half.z);
  for (int pass = 0; pass < 12; ++pass) {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (int i = 0; i < 8; ++i) {
      // The bits of i pick the corner: i = 5 takes max x, min y and max z.
      const Vector3 c(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                      i & 4 ? box.max.z : box.min.z);
      const Vector2 s = ScreenOf(p, c);
      x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    float k = ((x1 - x0) / kScreenW) / f.fill;
    if (heightFill > 0) k = std::max(k, ((y1 - y0) / kViewH) / heightFill);
    // Move along the view axis so the box's apparent size changes by 1 / k.
    const Vector3 axis = r * Vector3(0, 0, 1);
    const float dist = Vector3::Dot(box.centre() - p.pos, axis);
    // A k above 1 means the box shows too large: at distance 8 with k = 1.25 the camera backs off
    // 2 units, to 10.
    p.pos = p.pos + axis * (dist - dist * k);
    // Then sideways so the middle of what shows lands on the target point.
    const float d = dist * k;
    // The measured middle is first divided by k, to where it will show after the move. The y part
    // shrinks about the viewport's centre, 270, not about 0. The camera then moves opposite to the
    // wanted shift.
    const float dx = (f.screen.x - (x0 + x1) / 2 / k) / (kScreenW * 0.5f) * tanH * d;
    const float dy =
        (f.screen.y - kViewCentreY - ((y0 + y1) / 2 - kViewCentreY) / k) / (kViewH * 0.5f) * tanV * d;
    p.pos = p.pos - r * Vector3(dx, dy, 0);
  }
  return p;
}

Vector2 ScreenOf(const Pose& pose, Vector3 world) {
  const float tanV = TanHalfV(pose.focal);
  const float tanH = tanV * (kScreenW / kViewH);
  const Vector3 local = Quaternion::Inverse(Quaternion::Euler(pose.rot)) * (world - pose.pos);
  // A point level with or behind the camera has no projection; this far-off marker avoids dividing
  // by zero or returning a mirrored point.
  if (local.z <= 0) return {1e6f, 1e6f};
  const float vx = local.x / (local.z * tanH);
  const float vy = local.y / (local.z * tanV);
  return {vx * kScreenW * 0.5f, kViewCentreY + vy * kViewH * 0.5f};
}

Pose FrameRow(Vector3 target, Vector2 screen, float pixelsPerUnit, Vector3 rot, float focal) {
  constexpr float kTexW = 1080, kTexH = 540;
  const float tanV = TanHalfV(focal);
  const float tanH = tanV * (kTexW / kTexH);
  // One unit at depth d covers (kTexH / 2) / (d tanV) pixels.
  const float depth = (kTexH * 0.5f) / (pixelsPerUnit * tanV);
  const float vx = screen.x / (kTexW * 0.5f);
  const float vy = screen.y / (kTexH * 0.5f);
  const Quaternion r = Quaternion::Euler(rot);
  Pose p;
  // With focal 24 and 30 pixels per unit, depth is 270 / (30 * 0.5) = 18, and a screen point of
  // (0, -150) puts the camera 5 units above the target along its own up axis.
  p.pos = target - r * Vector3(vx * tanH * depth, vy * tanV * depth, depth);
  p.rot = rot;
  p.focal = focal;
  return p;
}

Vector2 RowScreenOf(const Pose& pose, Vector3 world) {
  constexpr float kTexW = 1080, kTexH = 540;
  const float tanV = TanHalfV(pose.focal);
  const float tanH = tanV * (kTexW / kTexH);
  const Vector3 local = Quaternion::Inverse(Quaternion::Euler(pose.rot)) * (world - pose.pos);
  if (local.z <= 0) return {1e6f, 1e6f};
  // -810 is the middle of the bottom quarter, which runs from -1080 to -540.
  return {local.x / (local.z * tanH) * kTexW * 0.5f, -810 + local.y / (local.z * tanV) * kTexH * 0.5f};
}

}  // namespace level_gen
