// The timed tasks and the level selection: the more-time clocks, the
// challenge illustrations, the basket lock's tape and clock badge, and the
// level tiles with their page buttons.
#include <string>

#include "tools/sprite_gen/palette.h"
#include "tools/sprite_gen/pictograms.h"
#include "tools/sprite_gen/sprites.h"
#include "tools/sprite_gen/text.h"

namespace sprite_gen {
using namespace palette;

namespace {

Look PlainLook(Rgba body, float outline) {
  Look l = LookOf(body, outline);
  l.gloss = 0.2f;
  return l;
}

// An alarm clock: two bells, a face and its hands, about s across.
void DrawAlarmClock(Image& img, float cx, float cy, float s, Rgba body) {
  const float r = s * 0.4f;
  Look bell = PlainLook(Shade(body, -0.1f), s * 0.02f);
  bell.outline = kWoodDark;
  DrawSoft(
      img,
      Rotate(Ellipse(cx - r * 0.7f, cy - r * 0.95f, r * 0.32f, r * 0.22f), cx - r * 0.7f, cy - r * 0.95f, 35),
      bell);
  DrawSoft(img,
           Rotate(Ellipse(cx + r * 0.7f, cy - r * 0.95f, r * 0.32f, r * 0.22f), cx + r * 0.7f, cy - r * 0.95f,
                  -35),
           bell);
  img.Fill(Capsule({cx - r * 0.55f, cy + r * 0.85f}, {cx - r * 0.75f, cy + r * 1.1f}, s * 0.025f), kWoodDark);
  img.Fill(Capsule({cx + r * 0.55f, cy + r * 0.85f}, {cx + r * 0.75f, cy + r * 1.1f}, s * 0.025f), kWoodDark);
  Look rim = LookOf(body, s * 0.025f);
  rim.outline = kWoodDark;
  DrawSoft(img, Circle(cx, cy, r), rim);
  img.Fill(Circle(cx, cy, r * 0.8f), kCream);
  for (int i = 0; i < 12; ++i)
    img.Fill(Rotate(RoundRect(cx, cy - r * 0.68f, s * 0.008f, s * 0.025f, s * 0.006f), cx, cy, i * 30.0f),
             kInk);
}

// A tile of the level selection: a rounded square.
Image Tile(Rgba body) {
  Image img(180, 180);
  Look look = LookOf(body, 6);
  look.outline = Shade(body, -0.4f);
  DrawSoft(img, RoundRect(90, 88, 76, 76, 30), look);
  return img;
}

}  // namespace

void DrawTasks(SpriteOut& out) {
  {
    // The face of the more-time clocks; the fill and the marker go over it.
    Image img(360, 360);
    DrawAlarmClock(img, 180, 190, 340, kCoral);
    out.Save(img, "UI/Task/clock");
  }
  {
    // The radial fill of the task offer: the share of the offer left.
    Image img(256, 256);
    img.Fill(Circle(128, 128, 124), Hex(0xffb3c6, 0.85f));
    out.Save(img, "UI/Task/clock_fill");
  }
  {
    Image img(48, 48);
    Look look = LookOf(kGold, 3);
    look.outline = kWoodDark;
    DrawSoft(img, Circle(24, 23, 17), look);
    out.Save(img, "UI/Task/clock_marker");
  }
  {
    Image img(110, 110);
    Look look = LookOf(kCoral, 4);
    look.outline = Shade(kCoral, -0.4f);
    DrawSoft(img, Circle(55, 53, 46), look);
    Shape cross = Union(Capsule({36, 34}, {74, 72}, 7), Capsule({74, 34}, {36, 72}, 7));
    img.Fill(cross, kWhite);
    out.Save(img, "UI/Task/btn_close");
  }
  {
    // The basket challenge: a basket with a clock badge.
    Image img(360, 300);
    Look basket = LookOf(kWoodLight, 6);
    basket.outline = kWoodDark;
    DrawSoft(img, Polygon({{50, 120}, {310, 120}, {280, 280}, {80, 280}}), basket);
    for (float y : {165.0f, 210.0f, 250.0f}) img.Fill(Capsule({70, y}, {290, y}, 4), Shade(kWood, -0.1f));
    img.Fill(Arc(180, 120, 100, 10, 0, 180), kWoodDark);
    DrawAlarmClock(img, 270, 90, 150, kGold);
    out.Save(img, "UI/Task/challenge_basket");
  }
  {
    // The wardrobe challenge: a wardrobe with a clock badge.
    Image img(360, 300);
    Look body = LookOf(kWood, 6);
    body.outline = kWoodDark;
    DrawSoft(img, RoundRect(150, 160, 110, 130, 14), body);
    img.Fill(RoundRect(100, 160, 46, 112, 8), kWoodLight);
    img.Fill(RoundRect(200, 160, 46, 112, 8), kWoodLight);
    img.Fill(Circle(138, 160, 6), kWoodDark);
    img.Fill(Circle(162, 160, 6), kWoodDark);
    DrawAlarmClock(img, 280, 90, 150, kGold);
    out.Save(img, "UI/Task/challenge_wardrobe");
  }
  {
    // The lock's tape: yellow with dark stripes, drawn across a basket.
    Image img(256, 48);
    Shape band = RoundRect(128, 24, 124, 18, 4);
    img.Fill(Translate(band, 0, 3), Hex(0x5a3b2a, 0.25f), 4);
    img.Fill(band, kButter);
    for (float x = -20; x < 280; x += 36)
      img.Fill(Intersect(band, Polygon({{x, 42}, {x + 18, 42}, {x + 36, 6}, {x + 18, 6}})), kInk);
    out.Save(img, "UI/Task/lock_tape");
  }
  {
    Image img(128, 128);
    DrawAlarmClock(img, 64, 68, 118, kGold);
    out.Save(img, "UI/Task/lock_clock");
  }
}

void DrawStageSelect(SpriteOut& out) {
  out.Save(Tile(kSky), "UI/StageSelect/tile");
  out.Save(Tile(kButter), "UI/StageSelect/tile_won");
  {
    Image img(64, 64);
    Look look = LookOf(kGold, 3);
    look.outline = Hex(0xe07b22);
    DrawSoft(img, Star(32, 33, 28, 13), look);
    out.Save(img, "UI/StageSelect/star");
  }
  out.Save(RoundButton(128, kMint, Arrow(64, 64, 60, 180)), "UI/StageSelect/btn_left");
  out.Save(RoundButton(128, kMint, Arrow(64, 64, 60, 0)), "UI/StageSelect/btn_right");
  {
    // Home: a house.
    Shape house = Union(Polygon({{34, 66}, {64, 36}, {94, 66}}), RoundRect(64, 78, 22, 18, 3));
    out.Save(RoundButton(128, kCoral, Subtract(house, RoundRect(64, 86, 7, 10, 2))),
             "UI/StageSelect/btn_home");
  }
  {
    Image img(900, 150);
    Look look = LookOf(kPink, 6);
    DrawSoft(img, RoundRect(450, 72, 420, 58, 40), look);
    Shape title = TextShape("LEVELS", 450, 74, 64, 600);
    img.Fill(Offset(title, 5), Shade(kPink, -0.5f));
    img.Fill(title, kWhite);
    out.Save(img, "UI/StageSelect/title");
  }
}

}  // namespace sprite_gen
