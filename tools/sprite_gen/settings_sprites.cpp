// The settings panel: the toggle icons in their on and off looks (a phone
// that buzzes, a speaker, two notes; off is grey and struck through), the
// card, the close cross and the pill buttons; the debug panel's field and
// the floating tip of the rewarded videos.
#include <array>
#include <string>

#include "tools/sprite_gen/palette.h"
#include "tools/sprite_gen/pictograms.h"
#include "tools/sprite_gen/sprites.h"

namespace sprite_gen {
using namespace palette;

namespace {

constexpr int kIcon = 200;

// A phone with buzz marks on both sides.
Shape Phone(float c, float s) {
  Shape body =
      Subtract(RoundRect(c, c, 22 * s, 36 * s, 8 * s), RoundRect(c, c - 3 * s, 14 * s, 24 * s, 3 * s));
  body = Union(std::move(body), Circle(c, c + 29 * s, 3.5f * s));
  for (float side : {-1.0f, 1.0f}) {
    body = Union(std::move(body),
                 Capsule({c + side * 34 * s, c - 14 * s}, {c + side * 34 * s, c + 14 * s}, 4 * s));
    body = Union(std::move(body),
                 Capsule({c + side * 45 * s, c - 7 * s}, {c + side * 45 * s, c + 7 * s}, 4 * s));
  }
  return body;
}

// A speaker with two sound waves.
Shape Speaker(float c, float s) {
  const float x = c - 14 * s;
  Shape cone = Polygon({{x - 22 * s, c - 12 * s},
                        {x - 6 * s, c - 12 * s},
                        {x + 14 * s, c - 30 * s},
                        {x + 14 * s, c + 30 * s},
                        {x - 6 * s, c + 12 * s},
                        {x - 22 * s, c + 12 * s}});
  cone = Union(std::move(cone), Arc(x + 20 * s, c, 18 * s, 4.5f * s, -50, 50));
  return Union(std::move(cone), Arc(x + 20 * s, c, 34 * s, 4.5f * s, -50, 50));
}

// Two quavers joined by a beam.
Shape Notes(float c, float s) {
  Shape notes =
      Union(Ellipse(c - 20 * s, c + 24 * s, 13 * s, 10 * s), Ellipse(c + 22 * s, c + 16 * s, 13 * s, 10 * s));
  notes = Union(std::move(notes), Capsule({c - 9 * s, c + 22 * s}, {c - 9 * s, c - 26 * s}, 4 * s));
  notes = Union(std::move(notes), Capsule({c + 33 * s, c + 14 * s}, {c + 33 * s, c - 34 * s}, 4 * s));
  return Union(std::move(notes), Polygon({{c - 13 * s, c - 22 * s},
                                          {c + 37 * s, c - 30 * s},
                                          {c + 37 * s, c - 42 * s},
                                          {c - 13 * s, c - 34 * s}}));
}

Look WhiteOn(Rgba button) {
  Look l;
  l.body = kWhite;
  l.outline = Shade(button, -0.45f);
  l.outlineWidth = 3;
  l.shadow = 0;
  l.gloss = 0;
  return l;
}

// A round toggle: coloured with a white pictogram when on, grey and struck
// through when off.
Image Toggle(Rgba color, bool on, const Shape& pictogram) {
  Image img(kIcon, kIcon);
  const float c = kIcon / 2.0f;
  const Rgba body = on ? color : kGrey;
  Look look = LookOf(body, kIcon * 0.035f);
  look.shadowOffset = kIcon * 0.035f;
  DrawSoft(img, Circle(c, c - kIcon * 0.015f, kIcon * 0.42f), look);
  DrawSoft(img, pictogram, WhiteOn(body));
  if (!on) {
    Shape slash = Capsule({c - 48, c - 48}, {c + 48, c + 48}, 8);
    img.Fill(Offset(slash, 4), kWhite);
    img.Fill(slash, kCoral);
  }
  return img;
}

}  // namespace

void DrawSettings(SpriteOut& out) {
  const float s = kIcon / 200.0f * 1.3f, c = kIcon / 2.0f;
  for (bool on : {true, false}) {
    const std::string suffix = on ? "" : "2";
    out.Save(Toggle(kPink, on, Phone(c, s)), "UI/icon_zhengdong" + suffix);
    out.Save(Toggle(kSky, on, Speaker(c, s)), "UI/icon_yinxiao" + suffix);
    out.Save(Toggle(kLavender, on, Notes(c, s)), "UI/icon_yinyue" + suffix);
  }
  {  // The card, sliced: cream with a wooden rim, like a drawer front.
    Image img(160, 160);
    img.Fill(RoundRect(80, 84, 74, 72, 44), Hex(0x8a5a3b, 0.2f), 8);
    img.Fill(RoundRect(80, 80, 74, 74, 44), kWood);
    img.Fill(RoundRect(80, 80, 66, 66, 38), kCream);
    out.Save(img, "UI/Setting/panel", std::array<float, 4>{52, 52, 52, 52});
  }
  {  // The title plate, sliced.
    Image img(200, 110);
    img.Fill(RoundRect(100, 58, 94, 48, 40), Shade(kCoral, -0.3f));
    img.Fill(RoundRect(100, 54, 94, 48, 40), kCoral);
    out.Save(img, "UI/Setting/title", std::array<float, 4>{56, 40, 56, 40});
  }
  {  // The close cross on a coral disc.
    Image img(120, 120);
    Look look = LookOf(kCoral, 4);
    DrawSoft(img, Circle(60, 58, 50), look);
    Shape cross = Union(Capsule({40, 38}, {80, 78}, 8), Capsule({80, 38}, {40, 78}, 8));
    DrawSoft(img, cross, WhiteOn(kCoral));
    out.Save(img, "UI/Setting/btn_close");
  }
  {  // Pill buttons, sliced: green (remove ads), sky (privacy), white (restore).
    const std::array<float, 4> pill{56, 50, 56, 50};
    out.Save(PillButton(240, 120, kGreen, nullptr), "UI/Setting/btn_green", pill);
    out.Save(PillButton(240, 120, kSky, nullptr), "UI/Setting/btn_sky", pill);
    out.Save(PillButton(240, 120, kWoodLight, nullptr), "UI/Setting/btn_plain", pill);
  }
  {  // A text field of the debug panel, sliced.
    Image img(120, 100);
    img.Fill(RoundRect(60, 50, 56, 44, 20), kInk);
    img.Fill(RoundRect(60, 50, 52, 40, 16), kWhite);
    out.Save(img, "UI/Setting/field", std::array<float, 4>{30, 30, 30, 30});
  }
  {  // The floating tip of the rewarded videos: a dark rounded bubble, sliced,
     // with the video camera drawn beside the text by the layout.
    Image img(160, 120);
    img.Fill(RoundRect(80, 64, 74, 52, 48), Hex(0x2f2340, 0.35f), 6);
    img.Fill(RoundRect(80, 60, 74, 52, 48), Hex(0x4a3a5e, 0.94f));
    out.Save(img, "UI/Setting/tip", std::array<float, 4>{60, 50, 60, 50});
    out.Save(RoundButton(120, kCoral, VideoCamera(60, 58, 64)), "UI/Setting/tip_video");
  }
}

}  // namespace sprite_gen
