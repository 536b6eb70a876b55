// The consent pages: their card, buttons, bullets, the data-use switch and
// the top banner, and the consent button of the game screen (a shield).
#include <array>
#include <string>

#include "tools/sprite_gen/palette.h"
#include "tools/sprite_gen/sprites.h"

namespace sprite_gen {
using namespace palette;

namespace {

// A shield with a tick, for the consent button.
Image ShieldButton(int size) {
  Image img(size, size);
  const float c = size / 2.0f;
  Look look = LookOf(kSky, size * 0.035f);
  look.shadowOffset = size * 0.035f;
  DrawSoft(img, Circle(c, c - size * 0.015f, size * 0.42f), look);
  const float s = size / 128.0f;
  Shape shield = Polygon({{c - 30 * s, c - 30 * s},
                          {c + 30 * s, c - 30 * s},
                          {c + 28 * s, c + 8 * s},
                          {c, c + 36 * s},
                          {c - 28 * s, c + 8 * s}});
  img.Fill(Offset(shield, 3 * s), Shade(kSky, -0.45f));
  img.Fill(shield, kWhite);
  Shape tick = Union(Capsule({c - 14 * s, c + 0 * s}, {c - 3 * s, c + 11 * s}, 5 * s),
                     Capsule({c - 3 * s, c + 11 * s}, {c + 16 * s, c - 12 * s}, 5 * s));
  img.Fill(tick, kGreen);
  return img;
}

}  // namespace

void DrawConsent(SpriteOut& out) {
  const std::array<float, 4> cardBorder{40, 40, 40, 40};
  {  // The page card, sliced: cream with a soft pink rim.
    Image img(128, 128);
    img.Fill(RoundRect(64, 62, 60, 60, 40), Hex(0x8a5a3b, 0.18f), 6);
    img.Fill(RoundRect(64, 64, 60, 60, 40), Hex(0xf7c6d2));
    img.Fill(RoundRect(64, 64, 55, 55, 35), kCream);
    out.Save(img, "UI/Gdpr/panel", cardBorder);
  }
  {  // Buttons, sliced pills: the green accept and the light secondary one.
    const std::array<float, 4> pill{50, 50, 50, 50};
    out.Save(PillButton(200, 120, kGreen, nullptr), "UI/Gdpr/btn_accept", pill);
    Image plain(200, 120);
    plain.Fill(RoundRect(100, 60, 90, 46, 46), Shade(kPink, -0.2f));
    plain.Fill(RoundRect(100, 60, 86, 42, 42), kWhite);
    out.Save(plain, "UI/Gdpr/btn_plain", pill);
  }
  {  // A bullet for the list of page 2.
    Image img(48, 48);
    img.Fill(Circle(24, 24, 16), kPink);
    img.Fill(Circle(20, 28, 5), Hex(0xffffff, 0.6f));
    out.Save(img, "UI/Gdpr/bullet");
  }
  {  // The switch: its two backgrounds and its dot.
    Image off(150, 84);
    off.Fill(RoundRect(75, 42, 72, 39, 39), Shade(kGrey, -0.15f));
    off.Fill(RoundRect(75, 42, 68, 35, 35), kGrey);
    out.Save(off, "UI/Gdpr/switch_off");
    Image on(150, 84);
    on.Fill(RoundRect(75, 42, 72, 39, 39), Shade(kGreen, -0.2f));
    on.Fill(RoundRect(75, 42, 68, 35, 35), kGreen);
    out.Save(on, "UI/Gdpr/switch_on");
    Image dot(80, 80);
    dot.Fill(Circle(40, 37, 34), Hex(0x5b4034, 0.25f), 4);
    dot.Fill(Circle(40, 40, 33), kWhite);
    out.Save(dot, "UI/Gdpr/switch_dot");
  }
  {  // The top banner strip, sliced: coral with a lighter lower edge.
    Image img(128, 96);
    img.Fill(RoundRect(64, 48, 62, 46, 24), Shade(kCoral, -0.25f));
    img.Fill(RoundRect(64, 50, 60, 42, 22), kCoral);
    out.Save(img, "UI/Gdpr/banner", std::array<float, 4>{30, 30, 30, 30});
  }
  out.Save(ShieldButton(128), "UI/Gdpr/btn_consent");
}

}  // namespace sprite_gen
