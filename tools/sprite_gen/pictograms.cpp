/*
 * Builds each pictogram by joining and cutting simple primitives into one Shape, which the caller
 * then paints. Sizes are fractions of `s`, so the proportions hold at any size, and neighbouring
 * pieces overlap a little so that no seam shows. Screen y grows downwards, so subtracting from
 * `cy` moves up. Pieces are moved into the result and must not be used again afterwards.
 */
#include "tools/sprite_gen/pictograms.h"

#include <cmath>

#include "tools/sprite_gen/text.h"

namespace sprite_gen {
namespace {
constexpr float kPi = 3.14159265358979f;

// The head of an arrow leaving the circle (cx, cy, r) at angle `deg`, going
// clockwise on screen.
Shape ClockwiseHead(float cx, float cy, float r, float deg, float size) {
  float a = deg * kPi / 180;
  // Angles run anticlockwise from the right, and the minus turns that into screen y. At 90 degrees
  // `end` is the top of the circle and `along` is (1, 0), pointing right.
  Vec2 end{cx + r * std::cos(a), cy - r * std::sin(a)};
  Vec2 radial{std::cos(a), -std::sin(a)};
  Vec2 along{std::sin(a), std::cos(a)};  // clockwise tangent on screen
  Vec2 tip{end.x + along.x * size, end.y + along.y * size};
  // The two back corners lie 0.85 of `size` to either side of the ring and 0.2 behind its end, so
  // the base of the head covers the end of the stroke.
  Vec2 b1{end.x + radial.x * size * 0.85f - along.x * size * 0.2f,
          end.y + radial.y * size * 0.85f - along.y * size * 0.2f};
  Vec2 b2{end.x - radial.x * size * 0.85f - along.x * size * 0.2f,
          end.y - radial.y * size * 0.85f - along.y * size * 0.2f};
  return Offset(Polygon({tip, b1, b2}), size * 0.08f);
}
}  // namespace

Shape Gear(float cx, float cy, float s) {
  float r = s * 0.32f;
  Shape g = Circle(cx, cy, r);
  // Each tooth is drawn at the top and turned about the centre in steps of 45 degrees. With s =
  // 100 the disc has radius 32 and a tooth reaches from 28 to 48, so its foot is sunk 4 pixels
  // into the disc.
  for (int i = 0; i < 8; ++i)
    g = Union(std::move(g),
              Rotate(RoundRect(cx, cy - r - s * 0.06f, s * 0.085f, s * 0.1f, s * 0.03f), cx, cy, i * 45.0f));
  return Subtract(std::move(g), Circle(cx, cy, s * 0.13f));
}

Shape Tick(float cx, float cy, float s) {
  float t = s * 0.09f;
  Vec2 a{cx - s * 0.32f, cy + s * 0.02f}, b{cx - s * 0.1f, cy + s * 0.24f}, c{cx + s * 0.34f, cy - s * 0.26f};
  // Both strokes share point `b`, which gives the corner a round join.
  return Union(Capsule(a, b, t), Capsule(b, c, t));
}

Shape RestartArrow(float cx, float cy, float s) {
  float r = s * 0.3f, t = s * 0.07f;
  // The ring runs clockwise from the top-left round to its head at the top.
  Shape ring = Arc(cx, cy, r, t, 110, 400);
  // The arc covers 290 degrees, leaving a gap from 40 to 110 for the head to point into. The
  // head's 110 must match the start of the arc.
  return Union(std::move(ring), ClockwiseHead(cx, cy, r, 110, s * 0.17f));
}

Shape UndoArrow(float cx, float cy, float s) {
  float t = s * 0.075f, r = s * 0.2f;
  float rx = cx + s * 0.12f;
  // The strokes lie exactly `r` above and below the centre of the bend, where the half circle
  // ends, so the three pieces meet. The top one starts further right to leave room for the head.
  Vec2 topL{cx - s * 0.18f, cy - r}, topR{rx, cy - r};
  Vec2 botL{cx - s * 0.3f, cy + r}, botR{rx, cy + r};
  Shape bend = Arc(rx, cy, r, t, -90, 90);
  Shape path = Union(Union(Capsule(topL, topR, t), Capsule(botL, botR, t)), std::move(bend));
  // Head on the top stroke pointing left.
  float h = s * 0.17f;
  Shape head = Offset(
      Polygon({{topL.x - h, topL.y}, {topL.x + h * 0.2f, topL.y - h}, {topL.x + h * 0.2f, topL.y + h}}),
      s * 0.015f);
  return Union(std::move(path), std::move(head));
}

Shape NextChevrons(float cx, float cy, float s) {
  float t = s * 0.075f, h = s * 0.24f, w = s * 0.18f;
  auto chevron = [&](float x) {
    return Union(Capsule({x - w / 2, cy - h}, {x + w / 2, cy}, t),
                 Capsule({x + w / 2, cy}, {x - w / 2, cy + h}, t));
  };
  return Union(chevron(cx - s * 0.13f), chevron(cx + s * 0.13f));
}

Shape VideoCamera(float cx, float cy, float s) {
  // The right edge of the body is at 0.18 s and the point of the lens at 0.14 s, so the two
  // overlap.
  Shape body = RoundRect(cx - s * 0.08f, cy, s * 0.26f, s * 0.2f, s * 0.07f);
  Shape lens = Offset(
      Polygon({{cx + s * 0.14f, cy}, {cx + s * 0.38f, cy - s * 0.17f}, {cx + s * 0.38f, cy + s * 0.17f}}),
      s * 0.03f);
  return Union(std::move(body), std::move(lens));
}

Shape NoAds(float cx, float cy, float s) {
  Shape ring = Arc(cx, cy, s * 0.36f, s * 0.055f, 0, 360);
  Shape word = TextShape("AD", cx, cy, s * 0.34f, s * 0.56f);
  // The slash is half as thick as the cut made in the word below, which leaves a clear strip on
  // both sides of it. Only the word is cut; the ring stays whole.
  Shape slash = Capsule({cx - s * 0.25f, cy + s * 0.25f}, {cx + s * 0.25f, cy - s * 0.25f}, s * 0.05f);
  // The slash cuts a gap through the word so both read.
  Shape cutWord = Subtract(std::move(word),
                           Capsule({cx - s * 0.3f, cy + s * 0.3f}, {cx + s * 0.3f, cy - s * 0.3f}, s * 0.1f));
  return Union(Union(std::move(ring), std::move(cutWord)), std::move(slash));
}

Shape LevelGrid(float cx, float cy, float s) {
  // Centres are `d` from the middle and tiles reach `h` from their own centres, so the gap between
  // tiles is 2 * (d - h), or 6 pixels at s = 100.
  float h = s * 0.13f, d = s * 0.16f, r = s * 0.05f;
  Shape g = RoundRect(cx - d, cy - d, h, h, r);
  g = Union(std::move(g), RoundRect(cx + d, cy - d, h, h, r));
  g = Union(std::move(g), RoundRect(cx - d, cy + d, h, h, r));
  return Union(std::move(g), RoundRect(cx + d, cy + d, h, h, r));
}

Shape Stopwatch(float cx, float cy, float s) {
  // The dial sits a little below `cy` to make room for the crown, which keeps the whole pictogram
  // roughly centred.
  float r = s * 0.3f, y = cy + s * 0.06f;
  Shape face = Arc(cx, y, r, s * 0.06f, 0, 360);
  Shape crown = RoundRect(cx, y - r - s * 0.1f, s * 0.09f, s * 0.06f, s * 0.03f);
  Shape stem = Capsule({cx, y - r - s * 0.04f}, {cx, y - r}, s * 0.04f);
  Shape hand = Union(Capsule({cx, y}, {cx, y - r * 0.6f}, s * 0.045f),
                     Capsule({cx, y}, {cx + r * 0.45f, y}, s * 0.045f));
  return Union(Union(std::move(face), std::move(crown)), Union(std::move(stem), std::move(hand)));
}

Shape PointingHand(float cx, float cy, float s) {
  float u = s / 10;  // the hand is drawn on a 10 x 10 grid
  // Grid point (5, 5) is the centre. With s = 100, P(4.3, 0.9) lands 7 pixels left of it and 41
  // above. The palm and cuff are given as offsets from the centre instead.
  auto P = [&](float x, float y) { return Vec2{cx + (x - 5) * u, cy + (y - 5) * u}; };
  Shape palm = RoundRect(cx + 0.4f * u, cy + 2.3f * u, 2.6f * u, 2.4f * u, 1.2f * u);
  Shape index = Capsule(P(4.3f, 0.9f), P(4.3f, 6), 0.85f * u);
  Shape f2 = Capsule(P(6.0f, 4.6f), P(6.0f, 6.2f), 0.8f * u);
  Shape f3 = Capsule(P(7.4f, 5.1f), P(7.4f, 6.6f), 0.75f * u);
  Shape thumb = Capsule(P(2.1f, 5.6f), P(3.4f, 7.2f), 0.8f * u);
  Shape cuff = RoundRect(cx + 0.4f * u, cy + 4.6f * u, 2.5f * u, 0.45f * u, 0.3f * u);
  return Union(Union(Union(std::move(palm), std::move(index)), Union(std::move(f2), std::move(f3))),
               Union(std::move(thumb), std::move(cuff)));
}

Shape Hanger(float cx, float cy, float s, bool trousers) {
  float t = s * 0.045f;
  Vec2 neck{cx, cy - s * 0.12f};
  // The bottom of the hook is at cy - 0.18 s, exactly where the neck line starts; move one and the
  // other must follow.
  Shape hook = Arc(cx, cy - s * 0.27f, s * 0.09f, t, -90, 180);
  Shape neckLine = Capsule({cx, cy - s * 0.18f}, neck, t);
  Vec2 left{cx - s * 0.4f, cy + s * 0.16f}, right{cx + s * 0.4f, cy + s * 0.16f};
  Shape body = Union(Capsule(neck, left, t), Capsule(neck, right, t));
  body = Union(std::move(body), Capsule(left, right, t));
  Shape all = Union(Union(std::move(hook), std::move(neckLine)), std::move(body));
  if (trousers) {
    // A clip bar hanging under the shoulders.
    all = Union(std::move(all), RoundRect(cx, cy + s * 0.3f, s * 0.34f, s * 0.05f, s * 0.03f));
    // The clips run from the shoulder bar at 0.16 s to 0.28 s, inside the clip bar whose top is at
    // 0.25 s, so the bar does not float.
    all = Union(std::move(all),
                Capsule({cx - s * 0.28f, cy + s * 0.16f}, {cx - s * 0.28f, cy + s * 0.28f}, t * 0.8f));
    all = Union(std::move(all),
                Capsule({cx + s * 0.28f, cy + s * 0.16f}, {cx + s * 0.28f, cy + s * 0.28f}, t * 0.8f));
  }
  return all;
}

Shape Arrow(float cx, float cy, float s, float deg) {
  // Drawn pointing right, then turned (screen rotation is clockwise for +deg).
  Shape shaft = RoundRect(cx - s * 0.12f, cy, s * 0.22f, s * 0.1f, s * 0.04f);
  Shape head = Offset(
      Polygon({{cx + s * 0.38f, cy}, {cx + s * 0.02f, cy - s * 0.3f}, {cx + s * 0.02f, cy + s * 0.3f}}),
      s * 0.04f);
  // The sign is flipped because callers count degrees anticlockwise: 90 points up and -90 down.
  return Rotate(Union(std::move(shaft), std::move(head)), cx, cy, -deg);
}

}  // namespace sprite_gen
