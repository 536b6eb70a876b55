// The skins store and the skin collection: card frames, the three faces of
// the buy button, the obtained badge, the collection's slot backgrounds and
// its home button.
#include <array>

#include "tools/sprite_gen/palette.h"
#include "tools/sprite_gen/pictograms.h"
#include "tools/sprite_gen/sprites.h"

namespace sprite_gen {
using namespace palette;

namespace {

// A card frame, sliced: `body` inside a rim of `rim`, lit from the top.
Image CardFrame(Rgba body, Rgba rim, Rgba inner) {
  Image img(128, 128);
  Look look = LookOf(body, 6);
  look.outline = rim;
  look.gloss = 0.15f;
  DrawSoft(img, RoundRect(64, 62, 54, 54, 30), look);
  img.Fill(RoundRect(64, 62, 44, 44, 22), VerticalGradient(Shade(inner, 0.35f), 20, inner, 108));
  return img;
}

// A pill-shaped buy button face of 240 x 96, sliced at its round ends.
void SaveButton(SpriteOut& out, Rgba color, const char* path) {
  out.Save(PillButton(240, 96, color, nullptr), path, std::array<float, 4>{48, 20, 48, 20});
}

Shape House(float cx, float cy, float s) {
  const float h = s / 2;
  Shape roof = Polygon({{cx - h, cy - h * 0.05f}, {cx, cy - h}, {cx + h, cy - h * 0.05f}});
  Shape body = RoundRect(cx, cy + h * 0.42f, h * 0.68f, h * 0.5f, h * 0.08f);
  Shape door = RoundRect(cx, cy + h * 0.62f, h * 0.18f, h * 0.32f, h * 0.06f);
  return Subtract(Union(Offset(roof, h * 0.06f), body), door);
}

}  // namespace

void DrawStore(SpriteOut& out) {
  const std::array<float, 4> cardBorder{40, 40, 40, 40};
  // Cash offers sit on cream, video offers on lavender with a gold rim.
  out.Save(CardFrame(kCream, kWood, Hex(0xfffbf4)), "UI/Store/card", cardBorder);
  out.Save(CardFrame(kLavender, kGold, Hex(0xf1eafc)), "UI/wupin_bg", cardBorder);
  SaveButton(out, kGold, "UI/btn_huang_s");
  SaveButton(out, kGreen, "UI/btn_lv_s");
  SaveButton(out, kGrey, "UI/btn_hui_s");
  {
    Image img(120, 120);
    Look look = LookOf(kGreen, 5);
    look.outline = kWhite;
    DrawSoft(img, Circle(60, 58, 48), look);
    DrawSoft(img, Tick(60, 58, 56), LookOf(kWhite, 3));
    out.Save(img, "UI/Store/got");
  }
  // Collection slots: locked on grey-lilac, owned on warm gold.
  out.Save(CardFrame(Hex(0xe4dfec), Hex(0xa69cb8), Hex(0xf4f1f8)), "UI/Achievement/slot", cardBorder);
  out.Save(CardFrame(kButter, kOrange, Hex(0xfff4cf)), "UI/Achievement/slot_owned", cardBorder);
  out.Save(RoundButton(144, kCoral, House(72, 70, 76)), "UI/Achievement/btn_home");
}

}  // namespace sprite_gen
