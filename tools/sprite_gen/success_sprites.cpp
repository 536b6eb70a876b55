// The success screen: panel, gauge and its wave, stars, the multiplier bar
// with its arrow, the two reward buttons and the ribbon.
#include <cmath>
#include <string>

#include "tools/sprite_gen/palette.h"
#include "tools/sprite_gen/pictograms.h"
#include "tools/sprite_gen/sprites.h"
#include "tools/sprite_gen/text.h"

namespace sprite_gen {
using namespace palette;

namespace {
constexpr float kPi = 3.14159265358979f;

// Both versions start from the same outline on the same canvas, so a lit star laid over its slot
// fits it exactly.
Image BigStar(bool lit) {
  const int n = 128;
  Image img(n, n);
  Shape star = Offset(Star(64, 66, 54, 26), 4);
  if (lit) {
    Look look = LookOf(kGold, 6);
    look.outline = Hex(0xe07b22);
    look.gloss = 0.4f;
    DrawSoft(img, star, look);
  } else {
    // An empty slot pressed into the panel.
    img.Fill(Offset(star, 5), Hex(0xd9c3a8));
    img.Fill(star, VerticalGradient(Hex(0xc9ad8d), 14, Hex(0xe8d6c0), 118));
    // The lighter inner star is moved down 4 pixels, so the darker fill shows along the upper
    // edges like a shadow inside a hollow.
    img.Fill(Translate(Offset(star, -3), 0, 4), Hex(0xf3e6d6, 0.6f), 4);
  }
  return img;
}

// 2x | 3x | 5x | 3x | 2x over 540 pixels: the 5x middle is 170 wide, the 3x
// parts 110, the 2x ends 75.
Image MultiplierBar() {
  // The bar's 540 pixels plus a margin of 10 on either side, which holds the rim and the soft
  // shadow.
  const int w = 560, h = 96;
  Image img(w, h);
  const float x0 = 10, cy = 46, half = 32;
  struct Part {
    float from, to;
    uint32_t color;
    const char* label;
  };
  // Offsets from the left end of the bar. Each part must start where the last one ends, and the
  // dividers further down repeat the four inner borders, so change both together.
  const Part parts[] = {{0, 75, 0x8ec9f0, "x2"},
                        {75, 185, 0x8fd9b6, "x3"},
                        {185, 355, 0xffc23d, "x5"},
                        {355, 465, 0x8fd9b6, "x3"},
                        {465, 540, 0x8ec9f0, "x2"}};
  Shape whole = RoundRect(x0 + 270, cy, 270, half, half);
  img.Fill(Translate(Offset(whole, 5), 0, 5), Hex(0x5a3b2a, 0.18f), 7);
  img.Fill(Offset(whole, 5), kWoodDark);
  for (const Part& p : parts) {
    // The cutting rectangle is 2 pixels taller than the bar on each side, so the upper and lower
    // edges come from the pill itself. Only the end parts get its round ends.
    Shape seg = Intersect(whole, RoundRect(x0 + (p.from + p.to) / 2, cy, (p.to - p.from) / 2, half + 2, 0));
    Rgba c = Hex(p.color);
    img.Fill(seg, VerticalGradient(Shade(c, 0.2f), cy - half, Shade(c, -0.08f), cy + half));
    // The last value limits the label's width to 7 pixels short of each side: 61 for an end part,
    // 156 for the middle.
    Shape label = TextShape(p.label, x0 + (p.from + p.to) / 2, cy, 30, p.to - p.from - 14);
    img.Fill(Offset(label, 4), Shade(c, -0.5f));
    img.Fill(label, kWhite);
  }
  // Dividers between the parts.
  for (float at : {75.0f, 185.0f, 355.0f, 465.0f})
    img.Fill(RoundRect(x0 + at, cy, 1.5f, half, 0), Hex(0xffffff, 0.8f));
  img.Fill(
      Intersect(Offset(whole, -3), RoundRect(x0 + 270, cy - half * 0.55f, 262, half * 0.3f, half * 0.3f)),
      Hex(0xffffff, 0.3f), 2);
  return img;
}

}  // namespace

void DrawSuccess(SpriteOut& out) {
  {
    Image img(160, 160);
    Look look = LookOf(kCream, 7);
    look.outline = kWood;
    look.gloss = 0;
    DrawSoft(img, RoundRect(80, 78, 66, 66, 40), look);
    img.Fill(RoundRect(80, 78, 56, 56, 32), Hex(0xfffbf4), 0);
    // Leaves 56 of the 160 pixels in the middle to stretch, both across and down.
    out.Save(img, "UI/Success/panel", std::array<float, 4>{52, 52, 52, 52});
  }
  {
    Image img(200, 260);
    // The wood is 8 pixels larger on every side than the fill laid over it, which forms the rim.
    img.Fill(RoundRect(100, 130, 94, 124, 56), kWood);
    img.Fill(RoundRect(100, 130, 86, 116, 50), VerticalGradient(Hex(0xf3e7da), 14, Hex(0xfffaf2), 246));
    img.Fill(Translate(RoundRect(100, 130, 86, 116, 50), 0, -6), Hex(0xd9c3a8, 0.35f), 8);
    out.Save(img, "UI/Success/gauge_bg", std::array<float, 4>{60, 60, 60, 60});
  }
  {
    // The gauge's liquid: wavy top, plain below; its height stretches.
    constexpr int w = 256, h = 160;
    Image img(w, h);
    // Below a sine line: two waves across, crests 16 pixels high.
    auto top = [](float x) { return 34 + 8 * std::sin(x / w * 4 * kPi); };
    // The derivative of `top`. Dividing the vertical gap by sqrt(1 + k * k) turns it into roughly
    // the true distance to the curve, so the edge is equally soft on slopes and crests. The result
    // is negative below the line, which counts as inside.
    auto slope = [](float x) { return 8 * 4 * kPi / w * std::cos(x / w * 4 * kPi); };
    Shape body{[=](float x, float y) {
                 float k = slope(x);
                 return (top(x) - y) / std::sqrt(1 + k * k);
               },
               0, 20, static_cast<float>(w), static_cast<float>(h)};
    Shape inside = Intersect(std::move(body), RoundRect(w / 2.0f, h / 2.0f, w / 2.0f, h / 2.0f, 0));
    img.Fill(inside, VerticalGradient(Hex(0xffb3c6), 20, Hex(0xf27b98), h));
    // A highlight 4 to 10 pixels below the surface. Its lowest point is 42 + 10 = 52, within the
    // limit of 60.
    Shape crest{[=](float x, float y) { return std::fabs(y - top(x) - 7) - 3; }, 0, 20, static_cast<float>(w),
                60};
    img.Fill(Intersect(inside, crest), Hex(0xffffff, 0.4f), 1.5f);
    // The top 64 pixels keep their height, which covers the wave and its highlight down to 52, so
    // only the plain part stretches. Two whole waves fit across, so the left and right edges also
    // match.
    out.Save(img, "UI/Success/wave", std::array<float, 4>{0, 8, 0, 64});
  }
  out.Save(BigStar(true), "UI/Success/star");
  out.Save(BigStar(false), "UI/Success/star_slot");
  out.Save(MultiplierBar(), "UI/Success/bar");
  {
    Image img(64, 84);
    Look look = LookOf(kCoral, 4);
    look.outline = kWhite;
    // -90 turns the arrow to point down.
    DrawSoft(img, Arrow(32, 40, 72, -90), look);
    out.Save(img, "UI/Success/arrow");
  }
  {
    Image rv = PillButton(380, 130, kGreen, nullptr);
    Look cam;
    cam.body = kWhite;
    cam.outline = Shade(kGreen, -0.45f);
    cam.outlineWidth = 3;
    cam.shadow = 0;
    cam.gloss = 0;
    // Drawn by hand instead of passed to PillButton, which puts it near the left end and gives it
    // a green outline without shadow or gloss.
    DrawSoft(rv, VideoCamera(82, 62, 72), cam);
    out.Save(rv, "UI/Success/btn_rv", std::array<float, 4>{64, 24, 64, 24});
    Image get = PillButton(320, 110, kButter, nullptr);
    out.Save(get, "UI/Success/btn_get", std::array<float, 4>{56, 20, 56, 20});
  }
  {
    const int w = 760, h = 180;
    Image img(w, h);
    Rgba band = kPink, fold = Shade(kPink, -0.3f), tail = Shade(kPink, -0.12f);
    // Tails behind the band, with a notch.
    Shape leftTail = Polygon({{10, 60}, {150, 60}, {150, 160}, {10, 160}, {48, 110}});
    Shape rightTail =
        Polygon({{w - 10.0f, 60}, {w - 150.0f, 60}, {w - 150.0f, 160}, {w - 10.0f, 160}, {w - 48.0f, 110}});
    Look tl = LookOf(tail, 4);
    tl.gloss = 0;
    // The tails go first because the band, from x 120 to 640, must cover their inner ends at 150
    // and 610.
    DrawSoft(img, Offset(leftTail, 2), tl);
    DrawSoft(img, Offset(rightTail, 2), tl);
    // Small dark triangles just under the band's lower edge at y 140, where the ribbon turns back
    // to the tails.
    img.Fill(Polygon({{110, 140}, {150, 140}, {150, 160}}), fold);
    img.Fill(Polygon({{w - 110.0f, 140}, {w - 150.0f, 140}, {w - 150.0f, 160}}), fold);
    Look bl = LookOf(band, 5);
    DrawSoft(img, RoundRect(w / 2.0f, 80, 260, 60, 14), bl);
    img.Fill(RoundRect(w / 2.0f, 80, 244, 48, 10), Hex(0xffffff, 0), 0);
    // Stitching.
    for (float x = 130; x < w - 130; x += 22) {
      // Dashes 10 long with gaps of 12, set 10 pixels inside the band's edges at y 20 and 140. The
      // last starts at 614 and ends at 624, short of the band's end at 640.
      img.Fill(Capsule({x, 30}, {x + 10, 30}, 1.6f), Hex(0xffffff, 0.7f));
      img.Fill(Capsule({x, 130}, {x + 10, 130}, 1.6f), Hex(0xffffff, 0.7f));
    }
    out.Save(img, "UI/Success/ribbon");
  }
}

}  // namespace sprite_gen
