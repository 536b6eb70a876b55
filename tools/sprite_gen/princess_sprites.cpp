// The princess offer's parts: a shine stripe that sweeps across the panel
// and a small golden crown over its title.
#include "tools/sprite_gen/palette.h"
#include "tools/sprite_gen/sprites.h"

namespace sprite_gen {

namespace {

using namespace palette;

// A soft white band, brightest down its middle, leaning right.
Image Glitter() {
  Image img(96, 512);
  const Shape band = Polygon({{44, 0}, {84, 0}, {52, 512}, {12, 512}});
  img.Fill(band, Hex(0xffffff, 0.28f), 10);
  img.Fill(Polygon({{58, 0}, {70, 0}, {38, 512}, {26, 512}}), Hex(0xffffff, 0.45f), 4);
  return img;
}

Image Crown() {
  Image img(160, 120);
  const Shape body = Polygon({{18, 100}, {142, 100}, {150, 30}, {112, 62}, {80, 18}, {48, 62}, {10, 30}});
  Look gold = LookOf(kGold, 4);
  gold.outline = Hex(0xb07a1e);
  DrawSoft(img, Union(body, RoundRect(80, 102, 64, 10, 5)), gold);
  img.Fill(Circle(80, 78, 9), kPink);
  img.Fill(Circle(44, 84, 6), kSky);
  img.Fill(Circle(116, 84, 6), kMint);
  for (Vec2 p : {Vec2{10, 30}, Vec2{80, 18}, Vec2{150, 30}}) img.Fill(Circle(p.x, p.y, 8), Hex(0xfff1b8));
  return img;
}

}  // namespace

void DrawPrincessPopup(SpriteOut& out) {
  out.Save(Glitter(), "UI/PrincessPopup/glitter");
  out.Save(Crown(), "UI/PrincessPopup/crown");
}

}  // namespace sprite_gen
