// Basket frames of the basket row and the hanger signs above them.
#include <string>

#include "tools/sprite_gen/palette.h"
#include "tools/sprite_gen/pictograms.h"
#include "tools/sprite_gen/sprites.h"

namespace sprite_gen {
using namespace palette;

namespace {

// A woven basket seen from the front, 256 x 256.
Image BasketFrame(Rgba lining) {
  const int n = 256;
  Image img(n, n);
  Look rim = LookOf(kWood, 6);
  rim.outline = kWoodDark;
  rim.gloss = 0.2f;
  Shape outer = RoundRect(128, 132, 112, 104, 40);
  DrawSoft(img, outer, rim);
  Shape inner = RoundRect(128, 136, 92, 84, 30);
  img.Fill(Offset(inner, 3), Shade(kWood, -0.25f));
  img.Fill(inner, VerticalGradient(Shade(lining, 0.35f), 52, lining, 220));
  // Weave on the rim: short strokes around the frame.
  Shape ring = Subtract(outer, Offset(inner, 6));
  for (float y = 40; y < 236; y += 16)
    for (float x = 24; x < 236; x += 24) {
      float off = (static_cast<int>(y / 16) % 2) ? 12 : 0;
      img.Fill(Intersect(ring, Capsule({x + off, y}, {x + off + 10, y}, 2.2f)), Shade(kWood, 0.25f));
    }
  // A soft shadow inside the top of the lining.
  img.Fill(Intersect(inner, RoundRect(128, 58, 92, 10, 0)), Hex(0x6b4a33, 0.2f), 6);
  return img;
}

Image Sign(bool trousers, Rgba plate) {
  const int w = 160, h = 128;
  Image img(w, h);
  Look look = LookOf(plate, 4);
  look.gloss = 0.25f;
  DrawSoft(img, RoundRect(80, 62, 70, 52, 22), look);
  Look hanger;
  hanger.body = kWhite;
  hanger.outline = Shade(plate, -0.45f);
  hanger.outlineWidth = 3;
  hanger.shadow = 0;
  hanger.gloss = 0;
  DrawSoft(img, Hanger(80, 66, 96, trousers), hanger);
  return img;
}

}  // namespace

void DrawBasketParts(SpriteOut& out) {
  out.Save(BasketFrame(Hex(0xffd3dc)), "UI/icon_tubiao_1");
  out.Save(BasketFrame(Hex(0xcdeedd)), "UI/icon_tubiao_2");
  out.Save(BasketFrame(Hex(0xcfe6fa)), "UI/icon_tubiao_3");
  out.Save(Sign(false, kPink), "UI/yijia");
  out.Save(Sign(false, kMint), "UI/yijia2");
  out.Save(Sign(true, kSky), "UI/yijia3");
}

}  // namespace sprite_gen
