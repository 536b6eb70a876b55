// One pictogram per item family, drawn on a unit frame: (u, v) in [-1, 1]
// across the icon's square, v down.
#include <cmath>
#include <map>
#include <string>

#include "tools/sprite_gen/palette.h"
#include "tools/sprite_gen/sprites.h"

namespace sprite_gen {
using namespace palette;

namespace {

// Maps the unit frame to pixels, with `s` the full side of the icon, so one unit is s / 2. For cx
// = 64, cy = 62, s = 104, P(0.5, -0.5) is (90, 36) and L(0.1) is 5.2. Positions go through P and
// lengths through L; the helpers return shapes already in pixels.
struct Frame {
  float cx, cy, s;
  Vec2 P(float u, float v) const { return {cx + u * s / 2, cy + v * s / 2}; }
  float L(float k) const { return k * s / 2; }
  Shape Poly(std::initializer_list<Vec2> uv) const {
    std::vector<Vec2> pts;
    for (Vec2 p : uv) pts.push_back(P(p.x, p.y));
    return Polygon(std::move(pts));
  }
  // Takes half extents, so a box of hw 0.7 is 1.4 units wide.
  Shape Box(float u, float v, float hw, float hh, float r) const {
    return RoundRect(P(u, v).x, P(u, v).y, L(hw), L(hh), L(r));
  }
  Shape Dot(float u, float v, float r) const { return Circle(P(u, v).x, P(u, v).y, L(r)); }
  // `r` is half the stroke width, and the round ends reach `r` beyond both points.
  Shape Line(float u0, float v0, float u1, float v1, float r) const {
    return Capsule(P(u0, v0), P(u1, v1), L(r));
  }
};

// The body shape of a family, and the details drawn over it in the outline colour.
struct Drawing {
  Shape body;
  // Clipped to the body when drawn, so a detail may run past the silhouette. May be empty.
  std::vector<Shape> details;
};

// Matches the name exactly, case included, and returns shapes in pixels for the given frame. An
// unknown name is no error: it falls through to the folded cloth at the end.
Drawing Family(const std::string& f, const Frame& F) {
  // Rounds the corners and also makes the body 0.05 larger all round, 2.6 px at s = 104.
  // Coordinates below are before this growth: gaps come out narrower, and parts that nearly touch
  // merge. Details are not grown.
  auto soft = [&](Shape s) { return Offset(std::move(s), F.L(0.05f)); };
  if (f == "Dress")
    return {soft(Union(F.Poly({{-0.3f, -0.55f},
                               {0.3f, -0.55f},
                               {0.22f, -0.1f},
                               {0.62f, 0.78f},
                               {-0.62f, 0.78f},
                               {-0.22f, -0.1f}}),
                       Union(F.Line(-0.24f, -0.82f, -0.2f, -0.55f, 0.06f),
                             F.Line(0.24f, -0.82f, 0.2f, -0.55f, 0.06f)))),
            {F.Line(-0.24f, -0.1f, 0.24f, -0.1f, 0.05f)}};
  if (f == "Shirt" || f == "Tshirt") {
    bool longSleeves = f == "Shirt";
    // How far the cuff lies below the shoulder: the sleeve ends at v = 0.3 when long and -0.22
    // when short.
    float sleeve = longSleeves ? 0.72f : 0.2f;
    Shape torso = F.Box(0, 0.12f, 0.42f, 0.66f, 0.1f);
    Shape sleeves = Union(F.Line(-0.4f, -0.42f, -0.78f, -0.42f + sleeve, 0.17f),
                          F.Line(0.4f, -0.42f, 0.78f, -0.42f + sleeve, 0.17f));
    Shape shoulders = F.Box(0, -0.42f, 0.52f, 0.14f, 0.1f);
    // The neckline is cut last, since both the torso and the shoulders reach up into it; cutting
    // only one would leave the other filling the notch.
    Shape body = Subtract(Union(Union(torso, sleeves), shoulders), F.Dot(0, -0.62f, 0.16f));
    std::vector<Shape> details;
    // Collar and buttons belong to the long-sleeved kind only; the other one returns with no
    // details.
    if (longSleeves) {
      details.push_back(F.Line(-0.12f, -0.52f, 0, -0.36f, 0.04f));
      details.push_back(F.Line(0.12f, -0.52f, 0, -0.36f, 0.04f));
      for (float v : {-0.15f, 0.15f, 0.45f}) details.push_back(F.Dot(0, v, 0.05f));
    }
    return {soft(std::move(body)), std::move(details)};
  }
  if (f == "Towel")
    return {soft(F.Box(0, 0.05f, 0.7f, 0.55f, 0.16f)),
            {F.Line(-0.62f, 0.3f, 0.62f, 0.3f, 0.05f), F.Line(-0.62f, 0.45f, 0.62f, 0.45f, 0.03f),
             F.Line(-0.62f, -0.3f, 0.62f, -0.3f, 0.03f)}};
  // The arc stops at 300 degrees, and the gap makes it read as the loose end of a roll instead of
  // a closed ring.
  if (f == "Roll")
    return {soft(Union(F.Box(-0.1f, 0.05f, 0.55f, 0.45f, 0.2f), F.Dot(0.42f, 0.05f, 0.45f))),
            {Arc(F.P(0.42f, 0.05f).x, F.P(0.42f, 0.05f).y, F.L(0.25f), F.L(0.05f), 0, 300),
             F.Dot(0.42f, 0.05f, 0.08f)}};
  if (f == "Box")
    return {soft(Union(F.Box(0, 0.18f, 0.66f, 0.52f, 0.06f), F.Box(0, -0.4f, 0.74f, 0.14f, 0.06f))),
            {F.Line(-0.66f, -0.24f, 0.66f, -0.24f, 0.035f), F.Box(0, 0.1f, 0.2f, 0.07f, 0.07f)}};
  if (f == "Shoes")
    return {soft(Union(F.Poly({{-0.72f, 0.45f},
                               {-0.72f, -0.35f},
                               {-0.3f, -0.35f},
                               {-0.15f, 0.0f},
                               {0.55f, 0.12f},
                               {0.78f, 0.3f},
                               {0.78f, 0.45f}}),
                       F.Box(0, 0.5f, 0.8f, 0.1f, 0.08f))),
            {F.Line(-0.3f, -0.1f, -0.05f, -0.05f, 0.04f), F.Line(-0.38f, 0.08f, -0.12f, 0.12f, 0.04f),
             F.Line(-0.78f, 0.38f, 0.8f, 0.38f, 0.035f)}};
  if (f == "Socks")
    return {
        // Leg and foot are two thick strokes of equal radius, overlapping at the heel.
        soft(Union(F.Line(-0.15f, -0.7f, -0.15f, 0.25f, 0.26f), F.Line(-0.15f, 0.35f, 0.45f, 0.45f, 0.26f))),
        {F.Line(-0.4f, -0.45f, 0.1f, -0.45f, 0.05f), F.Line(-0.4f, -0.3f, 0.1f, -0.3f, 0.05f)}};
  if (f == "Underpants")
    return {soft(Subtract(F.Poly({{-0.72f, -0.45f},
                                  {0.72f, -0.45f},
                                  {0.55f, 0.0f},
                                  {0.14f, 0.5f},
                                  {-0.14f, 0.5f},
                                  {-0.55f, 0.0f}}),
                          Union(F.Dot(-0.62f, 0.42f, 0.42f), F.Dot(0.62f, 0.42f, 0.42f)))),
            {F.Line(-0.68f, -0.32f, 0.68f, -0.32f, 0.04f)}};
  // The wedge starts at v = 0.7, below the box's bottom edge at 0.63, so it cuts right through and
  // leaves no sliver between the legs.
  if (f == "Underpants2")
    return {soft(Subtract(F.Box(0, 0.08f, 0.68f, 0.55f, 0.08f),
                          F.Poly({{-0.08f, 0.7f}, {0.08f, 0.7f}, {0, 0.15f}}))),
            {F.Line(-0.68f, -0.3f, 0.68f, -0.3f, 0.05f), F.Line(0, -0.3f, 0, 0.15f, 0.03f)}};
  if (f == "Underwear")
    return {soft(Union(
                Union(F.Dot(-0.36f, 0.08f, 0.34f), F.Dot(0.36f, 0.08f, 0.34f)),
                Union(F.Box(0, 0.32f, 0.8f, 0.1f, 0.08f), Union(F.Line(-0.48f, -0.6f, -0.4f, -0.1f, 0.05f),
                                                                F.Line(0.48f, -0.6f, 0.4f, -0.1f, 0.05f))))),
            {F.Dot(0, 0.22f, 0.07f)}};
  // The notch between the legs is 0.2 wide at the hem, and the softening narrows it to about 0.1.
  // Bringing the inner points closer than that would fuse the legs.
  if (f == "Trousers")
    return {soft(Subtract(F.Poly({{-0.5f, -0.75f},
                                  {0.5f, -0.75f},
                                  {0.58f, 0.8f},
                                  {0.1f, 0.8f},
                                  {0, -0.1f},
                                  {-0.1f, 0.8f},
                                  {-0.58f, 0.8f}}),
                          F.Dot(0, 0.9f, 0.02f))),
            {F.Line(-0.5f, -0.55f, 0.5f, -0.55f, 0.04f), F.Line(0, -0.55f, 0, -0.15f, 0.03f)}};
  if (f == "Bracelet") {
    Shape ring = Arc(F.cx, F.cy, F.L(0.5f), F.L(0.1f), 0, 360);
    // Eight beads, one every 45 degrees. Neighbouring centres are about 0.38 apart and a bead is
    // 0.32 across, so they touch only once the softening widens them to 0.42. The detail dot marks
    // the top bead, i = 6, because v points down.
    for (int i = 0; i < 8; ++i) {
      float a = i * 3.14159265f / 4;
      ring = Union(std::move(ring), F.Dot(0.5f * std::cos(a), 0.5f * std::sin(a), 0.16f));
    }
    return {soft(std::move(ring)), {F.Dot(0, -0.5f, 0.08f)}};
  }
  // The fringe lines run to v = 0.72 while the softened end of the scarf is at 0.7, so clipping to
  // the body trims their tips.
  if (f == "Scarf")
    return {soft(Union(F.Line(-0.5f, -0.6f, 0.45f, -0.6f, 0.2f), F.Box(0.3f, 0.1f, 0.16f, 0.55f, 0.08f))),
            {F.Line(0.2f, 0.55f, 0.2f, 0.72f, 0.03f), F.Line(0.3f, 0.55f, 0.3f, 0.72f, 0.03f),
             F.Line(0.4f, 0.55f, 0.4f, 0.72f, 0.03f), F.Line(-0.35f, -0.6f, 0.3f, -0.6f, 0.04f)}};
  if (f == "Wristwatch")
    return {soft(Union(F.Box(0, 0, 0.2f, 0.85f, 0.12f), F.Dot(0, 0, 0.42f))),
            {Arc(F.cx, F.cy, F.L(0.3f), F.L(0.04f), 0, 360), F.Line(0, 0, 0, -0.2f, 0.04f),
             F.Line(0, 0, 0.15f, 0, 0.04f)}};
  if (f == "Sunglasses")
    return {soft(Union(Union(F.Box(-0.4f, 0.05f, 0.3f, 0.24f, 0.18f), F.Box(0.4f, 0.05f, 0.3f, 0.24f, 0.18f)),
                       Union(F.Line(-0.12f, -0.08f, 0.12f, -0.08f, 0.06f),
                             Union(F.Line(-0.7f, -0.1f, -0.85f, -0.3f, 0.05f),
                                   F.Line(0.7f, -0.1f, 0.85f, -0.3f, 0.05f))))),
            {F.Line(-0.55f, -0.05f, -0.4f, -0.12f, 0.04f), F.Line(0.25f, -0.05f, 0.4f, -0.12f, 0.04f)}};
  // Angles 0 to 180 run counter-clockwise on screen, giving the upper half of the ring. Its centre
  // lies on the bag's top edge, so both handle ends meet the bag.
  if (f == "Bag")
    return {soft(Union(F.Poly({{-0.55f, -0.2f}, {0.55f, -0.2f}, {0.72f, 0.7f}, {-0.72f, 0.7f}}),
                       Arc(F.cx, F.P(0, -0.2f).y, F.L(0.32f), F.L(0.07f), 0, 180))),
            {F.Box(0, 0.12f, 0.14f, 0.09f, 0.04f), F.Line(-0.62f, 0.1f, -0.2f, 0.1f, 0.03f),
             F.Line(0.2f, 0.1f, 0.62f, 0.1f, 0.03f)}};
  // The corner dots stop just short of the rounded box, by about 0.02; the softening closes that
  // gap and joins them on.
  if (f == "Pillow")
    return {soft(Union(F.Box(0, 0, 0.66f, 0.48f, 0.3f),
                       Union(Union(F.Dot(-0.66f, -0.48f, 0.1f), F.Dot(0.66f, -0.48f, 0.1f)),
                             Union(F.Dot(-0.66f, 0.48f, 0.1f), F.Dot(0.66f, 0.48f, 0.1f))))),
            {F.Dot(0, 0, 0.06f), F.Line(-0.3f, -0.18f, -0.1f, -0.08f, 0.03f)}};
  // Anything else: a neatly folded cloth.
  return {soft(F.Box(0, 0.1f, 0.66f, 0.42f, 0.14f)),
          {F.Line(-0.66f, -0.05f, 0.66f, -0.05f, 0.04f), F.Line(-0.66f, 0.25f, 0.66f, 0.25f, 0.04f)}};
}

// Pattern stripes or dots laid over a body.
Shape PatternOf(int pattern, const Frame& F) {
  // The repeat distance in pixels: 16.64 at s = 104, a little over six repeats across the icon.
  float p = F.s * 0.16f;
  // Numbers wrap round, so 5 gives stripes like 1, and multiples of 4 give no pattern.
  switch (pattern % 4) {
    case 1:  // diagonal stripes
      return {[p](float x, float y) {
                // fmod keeps the sign of its first argument. Adding a whole number of periods
                // keeps it positive for coordinates left of or above the image without moving the
                // pattern.
                float t = std::fmod(x + y + 1e4f * p, p);
                // Negative within 0.18p of the middle of a period. This is measured along x + y,
                // not across the stripe: at p = 16.64 a stripe covers about 6 px of a row but is
                // only some 4.2 px thick.
                return std::fabs(t - p / 2) - p * 0.18f;
              },
              F.cx - F.s, F.cy - F.s, F.cx + F.s, F.cy + F.s};
    case 2:  // dots
      return {[p](float x, float y) {
                // Folds the point into one cell and measures from the cell's centre, so each cell
                // holds one dot of radius 0.2p.
                float gx = std::fmod(x + 1e4f * p, p) - p / 2, gy = std::fmod(y + 1e4f * p, p) - p / 2;
                return std::sqrt(gx * gx + gy * gy) - p * 0.2f;
              },
              F.cx - F.s, F.cy - F.s, F.cx + F.s, F.cy + F.s};
    case 3:  // gingham bands
      return {[p](float x, float y) {
                float gx = std::fabs(std::fmod(x + 1e4f * p, p) - p / 2),
                      gy = std::fabs(std::fmod(y + 1e4f * p, p) - p / 2);
                // The smaller of the two distances is the union of vertical and horizontal bands,
                // each 0.24p wide. Taking the larger would leave only the squares where they
                // cross.
                return std::min(gx, gy) - p * 0.12f;
              },
              F.cx - F.s, F.cy - F.s, F.cx + F.s, F.cy + F.s};
    default:
      // An empty shape: a huge positive distance everywhere and a box of no size.
      return {[](float, float) { return 1e9f; }, 0, 0, 0, 0};
  }
}

}  // namespace

// Paints in a fixed order: the body with its outline, then the pattern, then the details, so that
// stripes never cover a seam or button. `s` is the icon's full side in pixels and (cx, cy) its
// middle.
void DrawItemPictogram(Image& img, const std::string& family, float cx, float cy, float s, Rgba color,
                       int pattern) {
  Frame F{cx, cy, s};
  Drawing d = Family(family, F);
  // The outline scales with the icon, 3.64 px at s = 104, but stays at least 2.5 px so small icons
  // keep a visible edge.
  Look look = LookOf(color, std::max(2.5f, s * 0.035f));
  look.shadowOffset = s * 0.03f;
  DrawSoft(img, d.body, look);
  // The body is shrunk by 2% of the side before the intersection, about 2 px at s = 104, which
  // keeps the translucent pattern clear of the outline.
  if (pattern % 4)
    img.Fill(Intersect(Offset(d.body, -s * 0.02f), PatternOf(pattern, F)), Hex(0xffffff, 0.45f));
  // Clipping to the body less 1 px lets Family draw details up to or past the edge without any of
  // them sticking out.
  for (const Shape& detail : d.details) img.Fill(Intersect(Offset(d.body, -1), detail), Shade(color, -0.35f));
}

}  // namespace sprite_gen
