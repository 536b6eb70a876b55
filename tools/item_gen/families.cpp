/*
 * Builds the mesh of a shape family inside a block of given size, out of the simple solids from
 * shapes.h. BuildModel picks one function per family and hands it the mesh to fill, the block,
 * which is centred on the origin, and the style, a number from which a few variations are derived.
 * Use sets the material part for the solids that follow, so the order of calls within a shape
 * decides its colours. Hanging shapes are measured down from the top of the block and the others
 * up from its floor. Bands, stripes and labels are made slightly larger than what they lie on, or
 * set a little in front of it, so that they are not swallowed by it.
 */
#include "tools/item_gen/families.h"

#include <algorithm>
#include <cmath>

#include "tools/item_gen/shapes.h"

namespace item_gen {

using engine::Vector2;
namespace Mathf = engine::Mathf;

namespace {

// What a style number changes: the four looks of `k` (every pair of them
// differs in both flags or in one flag and the proportions), a third way of
// splitting and an amount.
struct Style {
  // The number must not be negative, because k() indexes the table in scale(). Style 102 gives k()
  // 2, so it is second but not odd, three() 0, amount() 0.25 and scale() 0.82. Styles 0 to 3 cover
  // all four combinations of the two flags, and so do the first four skins, 101 to 104.
  int v = 0;
  int k() const { return v % 4; }
  bool odd() const { return k() == 1 || k() == 3; }
  bool second() const { return k() >= 2; }
  int three() const { return v % 3; }
  // 0, 0.5, 1, 0.25, 0.75 ... spread over the numbers.
  float amount() const { return static_cast<float>((v * 3) % 5) / 4.0f; }
  // Proportions of the whole that change with the look.
  float scale() const {
    // BuildModel applies this to shapes that rest on the floor and leaves hanging ones at full
    // size.
    static constexpr float kScale[4] = {1.0f, 0.9f, 0.82f, 0.94f};
    return kScale[k()];
  }
  // A part that changes colour between styles.
  Part swap(Part usual, Part other) const { return odd() ? other : usual; }
};

// Coordinates run from -h to +h on each axis, so the floor is at -h.y and not at zero. `h` must be
// half of `size`; BuildModel is where both are set.
struct Block {
  Vector3 size, h;  // full and half extents
  float floor() const { return -h.y; }
  float top() const { return h.y; }
};

// ---------------------------------------------------------------- hanging clothes

// Hook, shoulders and bar in the y-z plane; returns the height of the bar.
float Hanger(MeshBuilder& m, const Block& b, float halfWidth) {
  // The caller's part is put back at the end, so drawing a hanger does not change the colour of
  // what follows.
  const Part keep = m.part();
  m.Use(Trim);
  const float top = b.top() - 0.03f;
  // The bar ends up 0.36 below the top of the block whatever its height, so hooks look alike on
  // all hanging clothes. At height 2 the top is at 1 and the returned bar at 0.64.
  const float bar = top - 0.33f;
  Beam(m, {0, top, 0}, {0, top - 0.18f, 0}, 0.05f);
  Beam(m, {0, top, 0}, {0, top - 0.05f, 0.09f}, 0.05f);
  Beam(m, {0, top - 0.18f, 0}, {0, bar, -halfWidth}, 0.06f);
  Beam(m, {0, top - 0.18f, 0}, {0, bar, halfWidth}, 0.06f);
  Beam(m, {0, bar, -halfWidth}, {0, bar, halfWidth}, 0.05f);
  m.Use(keep);
  return bar;
}

void HangingDress(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  const float shoulder = Hanger(m, b, 0.42f * z.z);
  // The 0.36 is the height the hanger takes, so the share is of the room below the bar. At height
  // 2 that room is 1.64: style 0 puts the waist 0.49 below the shoulder, at 0.15, and style 3,
  // with an amount of 1, puts it 0.62 below, at 0.02.
  const float waist = shoulder - (b.size.y - 0.36f) * (0.30f + 0.08f * s.amount());
  const float hem = b.floor() + 0.04f;
  // The flare is the hem's share of the block's width. The hem band further down is derived from
  // it, so the two stay together when it changes.
  const float flare = s.second() ? 0.78f : 0.94f;
  m.Use(Main);
  Taper(m, {0, (shoulder + waist) * 0.5f, 0}, shoulder - waist, {0.40f * z.x, 0.42f * z.z},
        {0.34f * z.x, 0.60f * z.z});
  Taper(m, {0, (waist + hem) * 0.5f, 0}, waist - hem, {0.88f * z.x, flare * z.z}, {0.44f * z.x, 0.44f * z.z});
  m.Use(s.swap(Accent, Trim));
  Taper(m, {0, waist, 0}, 0.10f, {0.47f * z.x, 0.47f * z.z}, {0.46f * z.x, 0.46f * z.z});
  // Style 0 is even but gets the hem band as well, which sets the plain model apart from the other
  // even styles.
  if (s.odd() || s.v == 0) {
    m.Use(Accent);
    Taper(m, {0, hem + 0.07f, 0}, 0.12f, {0.92f * z.x, (flare + 0.03f) * z.z},
          {0.86f * z.x, (flare - 0.02f) * z.z});
  }
  // Puffed sleeves come with every third style, 2, 5 and 8 among the plain looks, independently of
  // the odd and second flags.
  if (s.three() == 2) {
    m.Use(Main);
    for (float side : {-1.0f, 1.0f})
      Ellipsoid(m, {0, shoulder - 0.12f, side * 0.30f * z.z}, {0.2f * z.x, 0.14f, 0.12f * z.z}, 6, 4);
  }
  if (s.v >= 100) {  // a skin: a bow at the waist
    m.Use(Accent);
    // Two triangles share their point at the middle of the waist. They are 0.5 of the block deep
    // against 0.47 for the belt, so the bow shows at the front and at the back.
    for (float side : {-1.0f, 1.0f})
      Slab(m, {0, waist, side * 0.1f * z.z}, {{0, 0}, {0.12f, side * 0.16f}, {-0.12f, side * 0.16f}},
           0.5f * z.x, Axis::X);
  }
}

void HangingSkirt(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  const float bar = Hanger(m, b, 0.40f * z.z);
  // The waistband hangs from just below the bar and is 0.12 high. The skirt begins where it ends,
  // hence the same 0.12 in its middle and in its length.
  const float waist = bar - 0.04f;
  const float hem = b.floor() + 0.04f;
  m.Use(s.swap(Accent, Trim));
  Taper(m, {0, waist - 0.06f, 0}, 0.12f, {0.42f * z.x, 0.62f * z.z}, {0.42f * z.x, 0.62f * z.z});
  m.Use(Main);
  const float mid = (waist - 0.12f + hem) * 0.5f;
  Taper(m, {0, mid, 0}, waist - 0.12f - hem, {0.86f * z.x, (s.second() ? 0.8f : 0.95f) * z.z},
        {0.42f * z.x, 0.6f * z.z});
  m.Use(Accent);
  Taper(m, {0, hem + 0.06f, 0}, 0.1f, {0.9f * z.x, 0.96f * z.z}, {0.86f * z.x, 0.93f * z.z});
}

void HangingTop(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  const float shoulder = Hanger(m, b, 0.44f * z.z);
  // The hem rises with the style's amount by up to 12 percent of the height left after 0.4. At
  // height 2.4 that is 0.24 at most, so tops of one size still differ in length.
  const float hem = b.floor() + 0.05f + (b.size.y - 0.4f) * 0.12f * s.amount();
  m.Use(Main);
  Taper(m, {0, (shoulder + hem) * 0.5f, 0}, shoulder - hem, {0.5f * z.x, 0.6f * z.z},
        {0.40f * z.x, 0.62f * z.z});
  // Sleeves hang down the sides.
  const float sleeve = (shoulder - hem) * (s.second() ? 0.45f : 0.8f);
  // Half the thickness of a sleeve. It grows with the block's width and stops at 0.18: a width of
  // 2 gives 0.16, a width of 3 would give 0.24 and is held at 0.18.
  const float arm = std::min(0.18f, 0.08f * z.z);
  for (float side : {-1.0f, 1.0f})
    Beam(m, {0, shoulder - 0.06f, side * (0.31f * z.z + arm * 0.5f)},
         {0, shoulder - sleeve, side * (0.45f * z.z - arm * 1.2f)}, arm * 2);
  m.Use(s.swap(Accent, Trim));
  // The cuff runs from just above the sleeve's end to just below it and is a tenth thicker, so it
  // closes round the end. Its outer edge stays within the block: 0.45 of the width less a tenth of
  // `arm`.
  for (float side : {-1.0f, 1.0f})
    Beam(m, {0, shoulder - sleeve + 0.04f, side * (0.45f * z.z - arm * 1.2f)},
         {0, shoulder - sleeve - 0.06f, side * (0.45f * z.z - arm * 1.2f)}, arm * 2.2f);
  m.Use(Accent);
  Taper(m, {0, shoulder + 0.02f, 0}, 0.14f, {0.44f * z.x, 0.3f * z.z}, {0.3f * z.x, 0.22f * z.z});
  if (s.three() == 1)
    Taper(m, {0, hem + 0.06f, 0}, 0.12f, {0.48f * z.x, 0.76f * z.z}, {0.48f * z.x, 0.75f * z.z});
}

// The cape falls from about a third of the block's width at the shoulders to nearly all of it at
// the hem. The collar is a flattened ball that sits off centre on x and partly sinks into the
// cloth.
void HangingCape(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  const float shoulder = Hanger(m, b, 0.3f * z.z);
  const float hem = b.floor() + 0.05f;
  m.Use(Main);
  Taper(m, {0, (shoulder + hem) * 0.5f, 0}, shoulder - hem, {0.8f * z.x, 0.95f * z.z},
        {0.3f * z.x, 0.36f * z.z});
  m.Use(Accent);
  Ellipsoid(m, {0.1f * z.x, shoulder - 0.05f, 0}, {0.25f * z.x, 0.22f, 0.22f * z.z}, 8, 4);
  m.Use(s.swap(Trim, Accent));
  Taper(m, {0, hem + 0.06f, 0}, 0.12f, {0.84f * z.x, 0.97f * z.z}, {0.8f * z.x, 0.95f * z.z});
}

void HangingTrousers(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  const float bar = Hanger(m, b, 0.40f * z.z);
  const float waist = bar - 0.02f;
  const float hem = b.floor() + 0.04f;
  m.Use(s.swap(Accent, Trim));
  Taper(m, {0, waist - 0.08f, 0}, 0.16f, {0.4f * z.x, 0.72f * z.z}, {0.4f * z.x, 0.72f * z.z});
  m.Use(Main);
  // The legs start where the waistband, 0.16 high, ends.
  const float legTop = waist - 0.16f;
  // The second looks have wider trouser ends. The same value widens the cuffs below, which would
  // otherwise disappear inside the legs.
  const float spread = s.second() ? 0.05f : 0.0f;
  // At the top each leg is 0.35 of the width and centred 0.18 from the middle, which leaves a gap
  // of just 0.01 between them.
  for (float side : {-1.0f, 1.0f})
    Taper(m, {0, (legTop + hem) * 0.5f, side * 0.18f * z.z}, legTop - hem,
          {0.34f * z.x, (0.3f + spread) * z.z}, {0.38f * z.x, 0.35f * z.z}, {0, -side * spread * z.z * 0.5f});
  // Styles whose remainder by 3 is 1, such as 1, 4 and 7, go without cuffs.
  if (s.three() != 1) {
    m.Use(Accent);
    for (float side : {-1.0f, 1.0f})
      Taper(m, {0, hem + 0.05f, side * 0.18f * z.z}, 0.1f, {0.37f * z.x, (0.32f + spread) * z.z},
            {0.37f * z.x, (0.32f + spread) * z.z});
  }
}

// Has no hanger of its own, although Hangs counts it as hanging: the knot takes the place of the
// hook at the top. The blade is flat in the x-y plane, while the clothes on hangers are broad
// along z.
void Necktie(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  const float top = b.top() - 0.05f;
  m.Use(Accent);
  Taper(m, {0, top - 0.1f, 0}, 0.2f, {0.14f * z.x, 0.08f}, {0.22f * z.x, 0.1f});
  m.Use(Main);
  const float w = s.second() ? 0.3f : 0.4f;
  // The outline goes round from the narrow end under the knot to the widest place 0.3 above the
  // floor and the point 0.05 above it. The knot's lower edge and the blade's upper one are both at
  // top - 0.2, so they meet.
  Slab(m, {0, 0, 0},
       {{-0.08f * z.x, top - 0.2f},
        {0.08f * z.x, top - 0.2f},
        {w * 0.5f * z.x, b.floor() + 0.3f},
        {0, b.floor() + 0.05f},
        {-w * 0.5f * z.x, b.floor() + 0.3f}},
       0.06f, Axis::Z);
  m.Use(s.swap(Trim, Accent));
  for (int i = 0; i < 3; ++i) {
    // The stripes use fixed distances from the top, the lowest beginning 1.25 below it. On a block
    // of height 2 they start at 0.4, 0.05 and -0.3. A block lower than about 1.35 would put the
    // last one below the tip of the tie.
    const float y = top - 0.55f - 0.35f * static_cast<float>(i);
    // At z = -0.04 the bars reach through the front face of the blade, which is only 0.03 from its
    // middle.
    Beam(m, {-0.12f * z.x, y, -0.04f}, {0.12f * z.x, y + 0.1f, -0.04f}, 0.05f);
  }
}

// ---------------------------------------------------------------- folded things

void FoldedTop(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  // A folded garment is at most 0.5 high and takes half of a low block: height 0.6 gives 0.3,
  // while 1 and anything above give 0.5. The rest of the block stays empty above it.
  const float h = std::min(0.5f, b.size.y * 0.5f);
  const float y = b.floor() + h * 0.5f;
  m.Use(Main);
  RoundedBox(m, {0, y, 0}, {0.9f * z.x, h, 0.84f * z.z}, 0.1f);
  RoundedBox(m, {0, y + h * 0.5f + 0.05f, 0.04f * z.z}, {0.74f * z.x, 0.12f, 0.66f * z.z}, 0.05f);
  m.Use(s.swap(Trim, Accent));
  // The collar at the back.
  RoundedBox(m, {0, y + h * 0.5f + 0.12f, 0.28f * z.z}, {0.34f * z.x, 0.08f, 0.14f * z.z}, 0.03f);
  m.Use(Accent);
  // The first two looks have a stripe round the whole pile, the other two a small patch on top
  // near the front.
  if (!s.second()) {
    // A stripe across the front.
    RoundedBox(m, {0, y + 0.02f, 0}, {0.92f * z.x, 0.12f, 0.86f * z.z}, 0.04f);
  } else {
    RoundedBox(m, {0.22f * z.x, y + h * 0.5f + 0.12f, -0.18f * z.z}, {0.18f * z.x, 0.04f, 0.16f * z.z},
               0.02f);
  }
}

void FoldedTrousers(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  // Capped like the folded top, but a little flatter. The fold above it is set to one side on x,
  // which leaves a strip of the lower leg in view.
  const float h = std::min(0.45f, b.size.y * 0.45f);
  const float y = b.floor() + h * 0.5f;
  m.Use(Main);
  RoundedBox(m, {0, y, 0}, {0.9f * z.x, h, 0.86f * z.z}, 0.08f);
  // The fold: one leg lies over the other.
  RoundedBox(m, {0.1f * z.x, y + h * 0.5f + 0.04f, 0}, {0.64f * z.x, 0.1f, 0.8f * z.z}, 0.04f);
  m.Use(s.swap(Accent, Trim));
  RoundedBox(m, {0, y + 0.02f, 0.38f * z.z}, {0.92f * z.x, h * 0.7f, 0.12f * z.z}, 0.03f);
  m.Use(Trim);
  RoundedBox(m, {-0.3f * z.x, y + h * 0.5f + 0.02f, -0.2f * z.z}, {0.12f * z.x, 0.04f, 0.1f * z.z}, 0.01f);
}

void Towel(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  // The number of layers for each of the four looks. The total height is divided among them, so a
  // towel with three layers is not higher than one with two.
  static constexpr int kLayers[4] = {2, 3, 2, 1};
  const int layers = kLayers[s.k()];
  // Only the last look, the one with a single layer, is flatter, at 0.8 of the usual height.
  const float total = std::min(0.64f, b.size.y * 0.64f) * (s.k() == 3 ? 0.8f : 1.0f);
  const float h = total / static_cast<float>(layers);
  for (int i = 0; i < layers; ++i) {
    // The top layer of the third look is the accent colour.
    m.Use(s.k() == 2 && i == layers - 1 ? Accent : Main);
    // Each layer is a little smaller than the one under it, and just 0.96 of its share of the
    // height is filled, so the edges of the layers can be told apart.
    const float shrink = 0.03f * static_cast<float>(i);
    RoundedBox(m, {0, b.floor() + h * (static_cast<float>(i) + 0.5f), 0},
               {(0.9f - shrink) * z.x, h * 0.96f, (0.86f - shrink) * z.z}, h * 0.4f);
  }
  // Stripes across: one narrow, one wide, or none.
  m.Use(Accent);
  const float at = (s.odd() ? 0.28f : -0.28f) * z.x;
  const float wide = s.k() == 1 ? 0.22f : 0.1f;
  // The third look already has its top layer in the accent colour and does without the accent
  // stripe. The thin trim stripe on the other side is drawn for all looks.
  if (s.k() != 2)
    RoundedBox(m, {at, b.floor() + total * 0.5f, 0}, {wide * z.x, total * 1.02f, 0.88f * z.z}, h * 0.3f);
  m.Use(Trim);
  RoundedBox(m, {-at, b.floor() + total * 0.5f, 0}, {0.04f * z.x, total * 1.02f, 0.88f * z.z}, h * 0.2f);
}

void Scarf(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  // Low like the folded clothes, at most 0.36 high. In the odd styles the three bands take the
  // main colour, which leaves them visible only as slight ridges.
  const float h = std::min(0.36f, b.size.y * 0.36f);
  m.Use(Main);
  RoundedBox(m, {0, b.floor() + h * 0.5f, 0}, {0.8f * z.x, h, 0.7f * z.z}, 0.08f);
  m.Use(s.swap(Accent, Main));
  for (int i = -1; i <= 1; ++i)
    RoundedBox(m, {static_cast<float>(i) * 0.24f * z.x, b.floor() + h * 0.5f, 0},
               {0.08f * z.x, h * 1.04f, 0.72f * z.z}, 0.03f);
  m.Use(Trim);
  // Fringes at both ends.
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < (s.second() ? 3 : 4); ++i) {
      // The threads lie at -0.28, -0.09, 0.10 and 0.29 of the width. The looks with three threads
      // leave out the last one.
      const float zz = (-0.28f + 0.19f * static_cast<float>(i)) * z.z;
      Beam(m, {side * 0.4f * z.x, b.floor() + 0.05f, zz}, {side * 0.47f * z.x, b.floor() + 0.03f, zz}, 0.04f);
    }
}

void Roll(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  // The smaller of height and width sets the radius, so the roll stays round in a flat block. Its
  // axis lies one radius above the floor, which makes it rest there.
  const float r = 0.42f * std::min(z.y, z.z);
  const float y = b.floor() + r;
  m.Use(Main);
  Cylinder(m, {0, y, 0}, 0.86f * z.x, r, r, Axis::X, 12);
  m.Use(s.swap(Accent, Trim));
  // The end disc is centred just beyond the end of the roll at 0.43, so a thin part of it stands
  // out and its colour shows. Only the end on the +x side has one.
  Cylinder(m, {0.431f * z.x, y, 0}, 0.02f, r * 0.6f, r * 0.6f, Axis::X, 12);
  m.Use(s.swap(Trim, Accent));
  Cylinder(m, {(s.second() ? 0.2f : 0.0f) * z.x, y, 0}, 0.12f * z.x, r * 1.03f, r * 1.03f, Axis::X, 12);
}

void Box(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  // The lid grows with the box up to a height of 1.5, after which it stays at 0.24. Body and lid
  // together are 0.86 of the block: at height 1 that is 0.70 and 0.16.
  const float lid = 0.16f * std::min(z.y, 1.5f);
  const float body = 0.86f * z.y - lid;
  m.Use(Main);
  RoundedBox(m, {0, b.floor() + body * 0.5f, 0}, {0.88f * z.x, body, 0.88f * z.z}, 0.05f);
  m.Use(s.swap(Trim, Accent));
  // Lowered by 0.02 so that the lid overlaps the body and no gap shows between them.
  RoundedBox(m, {0, b.floor() + body + lid * 0.5f - 0.02f, 0}, {0.93f * z.x, lid, 0.93f * z.z}, 0.04f);
  m.Use(Accent);
  // The ribbon is as high as body and lid together and a bit more, so it shows above the lid and
  // on the sides across z. The other looks have a slot in the front face at -z instead.
  if (s.second()) {
    // A ribbon over the lid.
    RoundedBox(m, {0, b.floor() + body * 0.5f + lid * 0.5f, 0},
               {0.14f * z.x, body + lid + 0.02f, 0.95f * z.z}, 0.02f);
  } else {
    // A handle slot on the front.
    RoundedBox(m, {0, b.floor() + body * 0.6f, -0.44f * z.z}, {0.3f * z.x, 0.1f * z.y, 0.04f}, 0.02f);
  }
}

// Thickness and head are of fixed size, and only the shaft follows the block's height, so the
// block must be clearly higher than the 0.4 kept for the head.
void Sceptre(MeshBuilder& m, const Block& b, const Style& s) {
  const float top = b.top() - 0.05f;
  m.Use(Trim);
  Cylinder(m, {0, (b.floor() + top - 0.4f) * 0.5f, 0}, top - 0.4f - b.floor(), 0.06f, 0.05f, Axis::Y, 8);
  Cylinder(m, {0, b.floor() + 0.04f, 0}, 0.08f, 0.1f, 0.1f, Axis::Y, 8);
  m.Use(s.swap(Accent, Trim));
  // The collar spans 0.36 to 0.50 below the top. It covers both the end of the shaft at 0.40 and
  // the underside of the ball at 0.38.
  Cylinder(m, {0, top - 0.43f, 0}, 0.14f, 0.06f, 0.16f, Axis::Y, 8);
  m.Use(Main);
  Ellipsoid(m, {0, top - 0.19f, 0}, {0.19f, 0.19f, 0.19f}, 8, 5);
}

// ---------------------------------------------------------------- shoes

struct Foot {
  // `x` is the middle of the shoe across the block; the other three are full sizes, not halves.
  float x, width, length, height;
};

// One shoe pointing to -z (the front) on the block's floor.
void Shoe(MeshBuilder& m, const Block& b, const Foot& f, float shaft, const Style& s) {
  // The thickness of the sole is the same for all sizes, and the upper parts are measured from
  // above it.
  const float sole = 0.07f;
  const float y0 = b.floor();
  m.Use(Trim);
  RoundedBox(m, {f.x, y0 + sole * 0.5f, 0}, {f.width, sole, f.length}, 0);
  m.Use(Main);
  // The front part is half the foot's height. The part behind it, centred 0.26 of the length
  // towards the back, carries the shaft, so a shaft of 0 leaves both at the same height and makes
  // a low shoe.
  RoundedBox(m, {f.x, y0 + sole + f.height * 0.25f, -0.05f * f.length},
             {f.width * 0.94f, f.height * 0.5f, f.length * 0.9f}, 0.08f);
  RoundedBox(m, {f.x, y0 + sole + (f.height * 0.5f + shaft) * 0.5f, 0.26f * f.length},
             {f.width * 0.9f, f.height * 0.5f + shaft, f.length * 0.42f}, 0.06f);
  m.Use(s.swap(Accent, Trim));
  // With a shaft the second colour makes a cuff round its top edge. Without one it is a flat patch
  // over the front part, where laces would be.
  if (shaft > 0)
    RoundedBox(m, {f.x, y0 + sole + f.height * 0.5f + shaft - 0.04f, 0.26f * f.length},
               {f.width * 0.95f, 0.1f, f.length * 0.46f}, 0.03f);
  else
    RoundedBox(m, {f.x, y0 + sole + f.height * 0.5f, -0.12f * f.length},
               {f.width * 0.5f, 0.05f, f.length * 0.3f}, 0);
}

Foot FootOf(const Block& b, float side) {
  const Vector3 z = b.size;
  Foot f;
  // Two feet have to fit side by side: at 0.36 of the block's length each, with middles at 0.22 on
  // either side, they leave a gap of 0.08 between them.
  f.width = std::min(0.36f * z.x, 0.42f * z.z);
  // The foot is held to 2.6 times its width, so a long block does not stretch it. With a width of
  // 0.36, a block 2 wide gives 0.94 instead of 1.8.
  f.length = std::min(0.9f * z.z, 2.6f * f.width);
  f.x = side * 0.22f * z.x;
  f.height = std::min(0.55f, 0.5f * z.y);
  return f;
}

void Shoes(MeshBuilder& m, const Block& b, const Style& s) {
  for (float side : {-1.0f, 1.0f}) Shoe(m, b, FootOf(b, side), 0, s);
}

void Boots(MeshBuilder& m, const Block& b, const Style& s) {
  for (float side : {-1.0f, 1.0f}) {
    const Foot f = FootOf(b, side);
    // The foot is at most half as high as the block, so the shaft is above zero and Shoe draws the
    // cuff. At height 2 the foot is 0.55 and the shaft 1.21, or 0.85 in the shorter looks.
    const float shaft = (0.88f * b.size.y - f.height) * (s.second() ? 0.7f : 1.0f);
    Shoe(m, b, f, shaft, s);
  }
}

void Sandals(MeshBuilder& m, const Block& b, const Style& s) {
  for (float side : {-1.0f, 1.0f}) {
    const Foot f = FootOf(b, side);
    const float y0 = b.floor();
    m.Use(Trim);
    RoundedBox(m, {f.x, y0 + 0.05f, 0}, {f.width, 0.1f, f.length}, 0.04f);
    RoundedBox(m, {f.x, y0 + 0.14f, 0.36f * f.length}, {f.width * 0.7f, 0.18f, f.length * 0.22f}, 0.04f);
    // The front straps and the heel strap swap the same two parts in opposite order, so they
    // differ in colour in all styles.
    m.Use(s.swap(Main, Accent));
    for (float at : {-0.25f, 0.05f})
      Taper(m, {f.x, y0 + 0.16f, at * f.length}, 0.12f, {f.width * 1.02f, 0.1f}, {f.width * 0.8f, 0.08f});
    m.Use(s.swap(Accent, Main));
    Beam(m, {f.x - f.width * 0.5f, y0 + 0.14f, 0.3f * f.length},
         {f.x + f.width * 0.5f, y0 + 0.14f, 0.3f * f.length}, 0.06f);
  }
}

// ---------------------------------------------------------------- small clothes

void Socks(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  // The radius is limited by the length, to keep the pair apart, and by the height. The middle of
  // the sock is one radius above the floor, so it lies on it.
  const float r = std::min(0.2f * z.x, 0.24f * z.y);
  for (float side : {-1.0f, 1.0f}) {
    const Vector3 c(side * 0.22f * z.x, b.floor() + r, 0);
    m.Use(Main);
    Ellipsoid(m, c, {r, r, 0.3f * z.z}, 8, 5);
    // The right sock has the accent at all times, while the left one changes with the style, so
    // the odd styles show a pair that does not match.
    m.Use(side < 0 ? s.swap(Accent, Trim) : Accent);
    Cylinder(m, c + Vector3(0, 0, -0.27f * z.z), 0.1f, r * 0.7f, r * 0.7f, Axis::Z, 8);
  }
}

void Underpants(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  const float h = 0.16f;
  const float x = 0.45f * z.x, zz = 0.42f * z.z;
  m.Use(Main);
  // Both outlines lie flat in the x-z plane with the waist at +z. The boxers are a plain
  // rectangle; the other cut keeps its width to just past the middle and then narrows to 0.3 of it
  // at -z.
  if (s.second())  // boxers
    Slab(m, {0, b.floor() + h * 0.5f, 0}, {{-x, zz}, {x, zz}, {x, -zz}, {-x, -zz}}, h, Axis::Y);
  else
    Slab(m, {0, b.floor() + h * 0.5f, 0},
         {{-x, zz}, {x, zz}, {x, 0.1f * zz}, {0.3f * x, -zz}, {-0.3f * x, -zz}, {-x, 0.1f * zz}}, h, Axis::Y);
  m.Use(s.swap(Accent, Trim));
  // Slightly wider and thicker than the cloth, so the waistband wraps round its edge.
  RoundedBox(m, {0, b.floor() + h * 0.6f, zz - 0.05f}, {2.05f * x, h * 1.3f, 0.12f}, 0.03f);
  m.Use(Accent);
  RoundedBox(m, {0, b.floor() + h + 0.01f, -0.1f * zz}, {0.2f * x, 0.03f, 0.2f * zz}, 0.01f);
}

void Bra(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  // Limited by length and width, so that the cups, centred 0.21 of the length from the middle, do
  // not run into each other on a wide block.
  const float r = std::min(0.2f * z.x, 0.4f * z.z);
  m.Use(Main);
  for (float side : {-1.0f, 1.0f})
    Ellipsoid(m, {side * 0.21f * z.x, b.floor() + 0.14f, 0}, {r, 0.16f, r * (s.second() ? 0.9f : 1.0f)}, 8,
              4);
  m.Use(s.swap(Trim, Accent));
  Beam(m, {-0.45f * z.x, b.floor() + 0.05f, -0.1f * z.z}, {0.45f * z.x, b.floor() + 0.05f, -0.1f * z.z},
       0.07f);
  m.Use(Accent);
  for (float side : {-1.0f, 1.0f})
    Beam(m, {side * 0.21f * z.x, b.floor() + 0.28f, 0.05f},
         {side * 0.3f * z.x, b.floor() + 0.04f, 0.42f * z.z}, 0.04f);
}

void ChestPatch(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  // The card the patches come on, then the patches (their own part, so a
  // second material dyes them).
  m.Use(Main);
  RoundedBox(m, {0, b.floor() + 0.03f, 0}, {0.86f * z.x, 0.06f, 0.7f * z.z}, 0.02f);
  m.Use(Trim);
  const float r = std::min(0.17f * z.x, 0.3f * z.z);
  // The discs start at 0.06, the upper side of the card, and end at 0.12. The small accent discs
  // begin at 0.115, a little inside them, so no gap can show. The second looks have six sides
  // instead of ten.
  for (float side : {-1.0f, 1.0f})
    Cylinder(m, {side * 0.22f * z.x, b.floor() + 0.09f, 0}, 0.06f, r, r * 0.85f, Axis::Y,
             s.second() ? 6 : 10);
  m.Use(Accent);
  for (float side : {-1.0f, 1.0f})
    Cylinder(m, {side * 0.22f * z.x, b.floor() + 0.13f, 0}, 0.03f, r * 0.3f, r * 0.3f, Axis::Y, 6);
}

// ---------------------------------------------------------------- accessories

void Belt(MeshBuilder& m, const Block& b, const Style& s) {
  m.Use(Main);
  // The smaller side of the block sets the radius, so the coil stays round on an oblong block. The
  // inner ring is a second turn of the same belt.
  const float R = 0.32f * std::min(b.size.x, b.size.z);
  Ring(m, {0, b.floor() + 0.07f, 0}, R, 0.07f, Axis::Y, 10, 4);
  Ring(m, {0, b.floor() + 0.07f, 0}, R * 0.6f, 0.06f, Axis::Y, 8, 4);
  m.Use(Trim);
  // Placed at -R, the front of the outer ring, so that the buckle sits on the strap. The accent
  // plate is 0.03 further forward and shows before it.
  RoundedBox(m, {0, b.floor() + 0.09f, -R}, {0.2f, 0.14f, 0.08f}, 0.02f);
  m.Use(Accent);
  RoundedBox(m, {0, b.floor() + 0.09f, -R - 0.03f}, {s.second() ? 0.08f : 0.12f, 0.08f, 0.04f}, 0.01f);
}

void Bowtie(MeshBuilder& m, const Block& b, const Style& s) {
  const float y = b.floor() + 0.08f;
  const float w = s.second() ? 0.36f : 0.42f;
  m.Use(Main);
  // The two triangles meet in a point at the middle, and the knot drawn after them covers that
  // joint. Their sizes are fixed and do not follow the block, which has to be at least 0.84 long
  // to hold the wider look.
  for (float side : {-1.0f, 1.0f})
    Slab(m, {0, y, 0}, {{0, 0}, {side * w, 0.22f}, {side * w, -0.22f}}, 0.14f, Axis::Y);
  m.Use(s.swap(Accent, Trim));
  RoundedBox(m, {0, y + 0.01f, 0}, {0.14f, 0.18f, 0.16f}, 0.04f);
}

void Bracelet(MeshBuilder& m, const Block& b, const Style& s) {
  const float R = 0.3f * std::min(b.size.x, b.size.z);
  const float y = b.floor() + 0.06f;
  m.Use(Main);
  Ring(m, {0, y, 0}, R, 0.06f, Axis::Y, 12, 4);
  m.Use(s.swap(Accent, Trim));
  const int beads = s.second() ? 3 : 2;
  for (int i = 0; i < beads; ++i) {
    // An angle of minus a quarter turn is the front, at -z. The first bead sits there and the next
    // ones follow at steps of 0.6 radians along the ring, so they gather on one side.
    const float t = -Mathf::PI * 0.5f + 0.6f * static_cast<float>(i);
    Ellipsoid(m, {std::cos(t) * R, y + 0.04f, std::sin(t) * R}, {0.07f, 0.07f, 0.07f}, 6, 4);
  }
}

void Watch(MeshBuilder& m, const Block& b, const Style& s) {
  const float R = 0.28f * std::min(b.size.x, b.size.z);
  const float y = b.floor() + 0.06f;
  m.Use(Main);
  Ring(m, {0, y, 0}, R, 0.06f, Axis::Y, 12, 4);
  m.Use(Trim);
  // Four sides make a square watch, twelve a round one. The dial uses the same choice so that it
  // fits its case, and reaches from 0.075 to 0.095 above `y` while the case ends at 0.08, so it
  // stands just proud of it.
  Cylinder(m, {0, y + 0.04f, -R}, 0.08f, 0.17f, 0.17f, Axis::Y, s.second() ? 4 : 12);
  m.Use(Accent);
  Cylinder(m, {0, y + 0.085f, -R}, 0.02f, 0.13f, 0.13f, Axis::Y, s.second() ? 4 : 12);
}

void Necklace(MeshBuilder& m, const Block& b, const Style& s) {
  const float R = 0.33f * std::min(b.size.x, b.size.z);
  const float y = b.floor() + 0.03f;
  m.Use(Trim);
  Ring(m, {0, y, 0}, R, 0.025f, Axis::Y, 14, 3);
  m.Use(Main);
  // The pendant hangs outside the ring, at its front. The accent bead sits on the ring itself and
  // covers the place where the two meet.
  const Vector3 at(0, y + 0.04f, -R - 0.08f);
  if (s.second())
    Ellipsoid(m, at, {0.1f, 0.08f, 0.1f}, 8, 4);
  else
    Cylinder(m, at, 0.08f, 0.12f, 0.0f, Axis::Z, 4);
  m.Use(Accent);
  Ellipsoid(m, {0, y + 0.03f, -R}, {0.04f, 0.04f, 0.04f}, 6, 3);
}

void Pearls(MeshBuilder& m, const Block& b, const Style& s) {
  const float R = 0.3f * std::min(b.size.x, b.size.z);
  const float y = b.floor() + 0.06f;
  const int count = s.second() ? 7 : 8;
  for (int i = 0; i < count; ++i) {
    // Dividing the full turn by the count keeps the spacing even for seven pearls as well as
    // eight, and the last one does not land on the first.
    const float t = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(count);
    // In the odd styles pearls 0 and 4 take the accent colour; in the even ones the whole string
    // is the same.
    m.Use(i % 4 == 0 ? s.swap(Main, Accent) : Main);
    Ellipsoid(m, {std::cos(t) * R, y, std::sin(t) * R}, {0.065f, 0.06f, 0.065f}, 6, 3);
  }
  m.Use(Trim);
  RoundedBox(m, {0, y, R + 0.02f}, {0.1f, 0.06f, 0.06f}, 0);
  if (s.second()) {
    // A drop at the front.
    m.Use(Accent);
    Ellipsoid(m, {0, y, -R - 0.1f}, {0.1f, 0.08f, 0.12f}, 6, 4);
  }
}

void Sunglasses(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  // The lenses stop growing at a length of 1.2, where the radius is 0.192. The centre is placed a
  // radius and 0.03 above the floor, so the lenses do not touch it.
  const float r = 0.16f * std::min(z.x, 1.2f);
  const float y = b.floor() + r + 0.03f;
  const bool square = s.second();
  m.Use(Main);
  for (float side : {-1.0f, 1.0f}) {
    const Vector3 c(side * 0.21f * z.x, y, -0.2f * z.z);
    if (square)
      RoundedBox(m, c, {2 * r, 1.6f * r, 0.04f}, 0.03f);
    else
      Cylinder(m, c, 0.04f, r, r, Axis::Z, 10);
  }
  m.Use(Trim);
  // The lenses reach inward to 0.05 of the length from the middle, so a bridge out to 0.08 ends
  // inside both of them. That holds up to the length at which the lenses stop growing.
  Beam(m, {-0.08f * z.x, y + 0.04f, -0.2f * z.z}, {0.08f * z.x, y + 0.04f, -0.2f * z.z}, 0.04f);
  for (float side : {-1.0f, 1.0f}) {
    Beam(m, {side * (0.21f * z.x + r), y, -0.2f * z.z}, {side * (0.21f * z.x + r), y, 0.3f * z.z}, 0.04f);
    Beam(m, {side * 0.21f * z.x - r, y + r * 0.9f, -0.21f * z.z},
         {side * 0.21f * z.x + r, y + r * 0.9f, -0.21f * z.z}, 0.035f);
  }
  m.Use(Accent);
  RoundedBox(m, {0, b.floor() + 0.02f, 0.1f * z.z}, {0.6f * z.x, 0.04f, 0.3f * z.z}, 0.01f);
}

// ---------------------------------------------------------------- bags

// An arch of three bars over the top of a bag.
void Handle(MeshBuilder& m, Vector3 base, float halfSpan, float height, float thickness, Axis along) {
  // Maps a distance along the handle and a height to a point, so one set of three bars serves both
  // directions. Any axis other than X runs along z.
  auto at = [&](float a, float up) {
    return along == Axis::X ? base + Vector3(a, up, 0) : base + Vector3(0, up, a);
  };
  // The feet stand at the full half span and the upper bar reaches 0.6 of it, so the sides lean
  // inward. With a half span of 0.5 the top goes from -0.3 to 0.3.
  Beam(m, at(-halfSpan, 0), at(-halfSpan * 0.6f, height), thickness);
  Beam(m, at(-halfSpan * 0.6f, height), at(halfSpan * 0.6f, height), thickness);
  Beam(m, at(halfSpan * 0.6f, height), at(halfSpan, 0), thickness);
}

void Handbag(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  const float h = 0.6f * z.y;
  m.Use(Main);
  Taper(m, {0, b.floor() + h * 0.5f, 0}, h, {0.88f * z.x, 0.6f * z.z}, {0.72f * z.x, 0.46f * z.z});
  m.Use(s.swap(Accent, Main));
  Taper(m, {0, b.floor() + h * 0.8f, -0.25f * z.z}, h * 0.4f, {0.76f * z.x, 0.06f}, {0.72f * z.x, 0.06f},
        {0, 0.02f * z.z});
  m.Use(Trim);
  // Bag and handle share the height: 0.6 and 0.3 of the block, together 0.9. The second looks
  // lower the handle to 0.21 without changing the bag.
  Handle(m, {0, b.floor() + h, 0}, 0.26f * z.x, 0.3f * z.y * (s.second() ? 0.7f : 1.0f), 0.07f, Axis::X);
  RoundedBox(m, {0, b.floor() + h * 0.62f, -0.29f * z.z}, {0.12f, 0.1f, 0.05f}, 0.02f);
}

void ShoulderBag(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  const float h = 0.5f * z.y;
  m.Use(Main);
  RoundedBox(m, {0, b.floor() + h * 0.5f, 0}, {0.86f * z.x, h, 0.6f * z.z}, 0.1f);
  m.Use(s.swap(Accent, Main));
  RoundedBox(m, {0, b.floor() + h * 0.72f, -0.3f * z.z}, {0.88f * z.x, h * 0.56f, 0.05f}, 0.03f);
  m.Use(Trim);
  // The strap is nearly as long as the bag and rises 0.42 above its 0.5, which leaves a little
  // room at the top of the block.
  Handle(m, {0, b.floor() + h, 0}, 0.4f * z.x, 0.42f * z.y, 0.05f, Axis::X);
  m.Use(s.swap(Trim, Accent));
  RoundedBox(m, {0, b.floor() + h * 0.52f, -0.33f * z.z}, {0.1f, 0.08f, 0.04f}, 0.02f);
}

void TravelBag(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  const float r = 0.34f * std::min(z.y, z.z);
  const float y = b.floor() + r;
  m.Use(Main);
  Cylinder(m, {0, y, 0}, 0.84f * z.x, r, r, Axis::X, 10);
  m.Use(s.swap(Accent, Trim));
  // The end caps are slightly thicker than the bag and reach past its ends at 0.42 of the length,
  // so they show from the side and from the end.
  for (float side : {-1.0f, 1.0f})
    Cylinder(m, {side * 0.43f * z.x, y, 0}, 0.05f, r * 1.02f, r * 1.02f, Axis::X, 10);
  m.Use(Trim);
  // The feet are set at 0.95 of the radius, just inside the curved top, because on a round bag a
  // handle placed exactly on top could appear to float.
  Handle(m, {0, y + r * 0.95f, 0}, 0.2f * z.x, 0.22f * z.y, 0.07f, Axis::X);
  m.Use(Accent);
  Beam(m, {-0.4f * z.x, y + r * 0.98f, -0.06f}, {0.4f * z.x, y + r * 0.98f, -0.06f}, 0.04f);
}

void Backpack(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  const float h = 0.84f * z.y;
  m.Use(Main);
  RoundedBox(m, {0, b.floor() + h * 0.5f, 0.05f * z.z}, {0.8f * z.x, h, 0.6f * z.z}, 0.18f);
  m.Use(s.swap(Accent, Main));
  // The layers step forward: the bag's front is at -0.25 of the width, the pocket reaches -0.35
  // and the clasp lies at -0.36. The straps are on the other side, at 0.37 against a back face at
  // 0.35.
  RoundedBox(m, {0, b.floor() + h * 0.3f, -0.27f * z.z}, {0.6f * z.x, h * 0.38f, 0.16f * z.z}, 0.08f);
  m.Use(Trim);
  Handle(m, {0, b.floor() + h, 0.05f * z.z}, 0.12f * z.x, 0.1f * z.y, 0.05f, Axis::X);
  for (float side : {-1.0f, 1.0f})
    Beam(m, {side * 0.22f * z.x, b.floor() + h * 0.9f, 0.37f * z.z},
         {side * 0.26f * z.x, b.floor() + 0.1f, 0.37f * z.z}, 0.07f);
  m.Use(Accent);
  RoundedBox(m, {0, b.floor() + h * 0.5f, -0.36f * z.z}, {0.18f * z.x, 0.06f, 0.04f}, 0.02f);
}

void Pillow(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  const float h = 0.94f * z.y;
  m.Use(Main);
  // The pillow stands upright, filling most of the height and less than half of the width. The
  // band round it is a little deeper and longer, and the button sits across its front face at
  // -0.23.
  RoundedBox(m, {0, b.floor() + h * 0.5f, 0}, {0.9f * z.x, h, 0.46f * z.z}, 0.16f);
  m.Use(s.swap(Accent, Trim));
  RoundedBox(m, {0, b.floor() + h * 0.5f, 0}, {0.93f * z.x, h * 0.2f, 0.48f * z.z}, 0.05f);
  m.Use(Accent);
  Cylinder(m, {0, b.floor() + h * (s.second() ? 0.75f : 0.5f), -0.24f * z.z}, 0.04f, 0.07f, 0.07f, Axis::Z,
           8);
}

// ---------------------------------------------------------------- princess and treasure

void Crown(MeshBuilder& m, const Block& b, const Style& s) {
  const float R = 0.3f * std::min(b.size.x, b.size.z);
  const float y0 = b.floor();
  m.Use(Main);
  Cylinder(m, {0, y0 + 0.12f, 0}, 0.24f, R, R * 1.05f, Axis::Y, 10);
  const int spikes = s.second() ? 5 : 6;
  for (int i = 0; i < spikes; ++i) {
    const float t = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(spikes);
    // The spikes go from 0.24 to 0.48 above the floor, so they start exactly at the upper edge of
    // the band. Their ring is a bit narrower than the band, to keep their feet on it.
    Cylinder(m, {std::cos(t) * R * 0.9f, y0 + 0.36f, std::sin(t) * R * 0.9f}, 0.24f, 0.07f, 0.0f, Axis::Y, 4);
  }
  m.Use(Trim);
  Cylinder(m, {0, y0 + 0.03f, 0}, 0.06f, R * 1.08f, R * 1.08f, Axis::Y, 10);
  m.Use(s.swap(Accent, Trim));
  Ellipsoid(m, {0, y0 + 0.14f, -R * 1.02f}, {0.06f, 0.06f, 0.04f}, 6, 4);
}

void Doll(MeshBuilder& m, const Block& b, const Style& s) {
  const float y0 = b.floor();
  // Only the body follows the height of the block; head and hair have fixed sizes and reach 0.45
  // above it. At height 1 that makes 0.55 + 0.45, the full block, so a lower block would be too
  // small for the doll.
  const float body = 0.55f * b.size.y;
  m.Use(Main);
  Cylinder(m, {0, y0 + body * 0.5f, 0}, body, 0.34f * std::min(b.size.x, b.size.z), 0.1f, Axis::Y, 10);
  m.Use(Trim);
  Ellipsoid(m, {0, y0 + body + 0.2f, 0}, {0.2f, 0.21f, 0.2f}, 8, 5);
  for (float side : {-1.0f, 1.0f})
    Beam(m, {side * 0.08f, y0 + body - 0.05f, 0}, {side * 0.22f, y0 + body * 0.55f, -0.04f}, 0.06f);
  m.Use(s.swap(Accent, Main));
  // The hair is a second ball over the head, moved up by 0.07 and back by 0.04, which leaves the
  // face free at the front.
  Ellipsoid(m, {0, y0 + body + 0.27f, 0.04f}, {0.22f, 0.18f, 0.2f}, 8, 4);
}

void Banknotes(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  const float h = s.second() ? 0.3f : 0.4f;
  m.Use(Main);
  RoundedBox(m, {0, b.floor() + h * 0.5f, 0}, {0.86f * z.x, h, 0.5f * z.z}, 0.03f);
  m.Use(Trim);
  // The paper band goes round the bundle, so it is 0.02 higher and slightly wider than the notes.
  // The small disc on top starts at the height of the notes and is 0.01 thick.
  RoundedBox(m, {0, b.floor() + h * 0.5f, 0}, {0.16f * z.x, h + 0.02f, 0.52f * z.z}, 0.02f);
  m.Use(Accent);
  Cylinder(m, {0.26f * z.x, b.floor() + h + 0.005f, 0}, 0.01f, 0.08f, 0.08f, Axis::Y, 8);
}

void GoldBar(MeshBuilder& m, const Block& b, const Style& s) {
  const Vector3 z = b.size;
  const float h = 0.42f * z.y;
  m.Use(Main);
  // The sides slope from a broad base to a narrower top, and the stamp lies on that top, 0.01
  // thick.
  Taper(m, {0, b.floor() + h * 0.5f, 0}, h, {0.86f * z.x, 0.7f * z.z}, {0.66f * z.x, 0.48f * z.z});
  m.Use(s.swap(Accent, Trim));
  RoundedBox(m, {0, b.floor() + h + 0.005f, 0}, {0.3f * z.x, 0.01f, 0.22f * z.z}, 0.0f);
}

void Coins(MeshBuilder& m, const Block& b, const Style& s) {
  const float r = 0.19f * std::min(b.size.x, b.size.z);
  const float t = 0.07f;
  // The left stack has four coins in all styles, the right one three or, in the second looks, two.
  const int stacks[2] = {4, s.second() ? 2 : 3};
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < stacks[k]; ++i) {
      m.Use(i == stacks[k] - 1 ? s.swap(Main, Accent) : Main);
      // Every other coin is moved by 0.01, so a stack looks laid by hand. Together with the height
      // of 0.95 of a step this keeps the single coins visible.
      const float x = (k == 0 ? -0.2f : 0.2f) * b.size.x + 0.01f * static_cast<float>(i % 2);
      Cylinder(m, {x, b.floor() + t * (static_cast<float>(i) + 0.5f), 0}, t * 0.95f, r, r, Axis::Y, 10);
    }
  m.Use(Trim);
  Cylinder(m, {0.2f * b.size.x, b.floor() + 0.01f, 0.24f * b.size.z}, 0.02f, r, r, Axis::Y, 10);
}

void Diamond(MeshBuilder& m, const Block& b, const Style& s) {
  const float r = 0.36f * std::min(b.size.x, b.size.z);
  const float y0 = b.floor();
  const int facets = s.second() ? 6 : 8;
  m.Use(Main);
  // The stone stands on its point: the lower cone ends at 0.35 above the floor, where the upper
  // part begins, and that ends at 0.49 under the flat top. All three use the same number of facets
  // and matching radii, or their edges would not line up.
  Cylinder(m, {0, y0 + 0.18f, 0}, 0.34f, 0.0f, r, Axis::Y, facets);
  Cylinder(m, {0, y0 + 0.42f, 0}, 0.14f, r, r * 0.6f, Axis::Y, facets);
  m.Use(Accent);
  Cylinder(m, {0, y0 + 0.495f, 0}, 0.01f, r * 0.6f, r * 0.58f, Axis::Y, facets);
}

}  // namespace

// The result depends on the three arguments alone, so AddBasketMesh can build the same model again
// from a recorded kind and style. Without a default label a compiler can warn about a family that
// lacks a case; such a value would leave the mesh empty.
MeshBuilder BuildModel(Family family, Vector3 size, int style) {
  MeshBuilder m;
  const Block b{size, size * 0.5f};
  const Style s{style};
  switch (family) {
    case Family::HangingDress:
      HangingDress(m, b, s);
      break;
    case Family::HangingSkirt:
      HangingSkirt(m, b, s);
      break;
    case Family::HangingTop:
      HangingTop(m, b, s);
      break;
    case Family::HangingCape:
      HangingCape(m, b, s);
      break;
    case Family::HangingTrousers:
      HangingTrousers(m, b, s);
      break;
    case Family::Necktie:
      Necktie(m, b, s);
      break;
    case Family::FoldedTop:
      FoldedTop(m, b, s);
      break;
    case Family::FoldedTrousers:
      FoldedTrousers(m, b, s);
      break;
    case Family::Towel:
      Towel(m, b, s);
      break;
    case Family::Scarf:
      Scarf(m, b, s);
      break;
    case Family::Roll:
      Roll(m, b, s);
      break;
    case Family::Box:
      Box(m, b, s);
      break;
    case Family::Sceptre:
      Sceptre(m, b, s);
      break;
    case Family::Shoes:
      Shoes(m, b, s);
      break;
    case Family::Boots:
      Boots(m, b, s);
      break;
    case Family::Sandals:
      Sandals(m, b, s);
      break;
    case Family::Socks:
      Socks(m, b, s);
      break;
    case Family::Underpants:
      Underpants(m, b, s);
      break;
    case Family::Bra:
      Bra(m, b, s);
      break;
    case Family::ChestPatch:
      ChestPatch(m, b, s);
      break;
    case Family::Belt:
      Belt(m, b, s);
      break;
    case Family::Bowtie:
      Bowtie(m, b, s);
      break;
    case Family::Bracelet:
      Bracelet(m, b, s);
      break;
    case Family::Watch:
      Watch(m, b, s);
      break;
    case Family::Necklace:
      Necklace(m, b, s);
      break;
    case Family::Pearls:
      Pearls(m, b, s);
      break;
    case Family::Sunglasses:
      Sunglasses(m, b, s);
      break;
    case Family::Handbag:
      Handbag(m, b, s);
      break;
    case Family::ShoulderBag:
      ShoulderBag(m, b, s);
      break;
    case Family::TravelBag:
      TravelBag(m, b, s);
      break;
    case Family::Backpack:
      Backpack(m, b, s);
      break;
    case Family::Pillow:
      Pillow(m, b, s);
      break;
    case Family::Crown:
      Crown(m, b, s);
      break;
    case Family::Doll:
      Doll(m, b, s);
      break;
    case Family::Banknotes:
      Banknotes(m, b, s);
      break;
    case Family::GoldBar:
      GoldBar(m, b, s);
      break;
    case Family::Coins:
      Coins(m, b, s);
      break;
    case Family::Diamond:
      Diamond(m, b, s);
      break;
  }
  // Things that rest on the floor also come in other sizes, shrunk about
  // the middle of their floor.
  if (!Hangs(family) && s.scale() != 1.0f) {
    // Lifts the floor to y = 0, so that scaling leaves it in place, and then puts it back. At
    // height 2 and factor 0.82 a point at 0.5 goes to 1.5, 1.23 and 0.23, while the floor stays at
    // -1. Scaling alone would raise the floor to -0.82 and let the item float. The hit box in the
    // prefab keeps the full size.
    m.Translate({0, b.h.y, 0});
    m.Scale(Vector3::one() * s.scale());
    m.Translate({0, -b.h.y, 0});
  }
  return m;
}

}  // namespace item_gen
