// Textures of the particle effects: white shapes (tinted by each particle's
// colour) and a gold coin.
#include <cmath>

#include "tools/sprite_gen/palette.h"
#include "tools/sprite_gen/sprites.h"
#include "tools/sprite_gen/text.h"

namespace sprite_gen {
using namespace palette;

void DrawParticleTextures(SpriteOut& out) {
  const int n = 64;
  {  // Four-pointed sparkle with a soft halo.
    Image img(n, n);
    img.Fill(Circle(32, 32, 14), Hex(0xffffff, 0.35f), 16);
    img.Fill(Offset(Star(32, 32, 30, 5, 4), 1), kWhite, 1.5f);
    img.Fill(Circle(32, 32, 5), kWhite, 2);
    out.Save(img, "Particles/Textures/sparkle");
  }
  {  // Soft round glow.
    Image img(n, n);
    img.Fill(Circle(32, 32, 16), Hex(0xffffff, 0.9f), 30);
    out.Save(img, "Particles/Textures/glow");
  }
  {  // Gold coin, slightly turned.
    Image img(n, n);
    img.Fill(Ellipse(32, 32, 26, 29), Hex(0xd08a1c));
    img.Fill(Ellipse(30, 32, 23, 27), VerticalGradient(Hex(0xffe27a), 6, Hex(0xf5b023), 58));
    img.Fill(Ellipse(30, 32, 16, 20), Hex(0xf0a21e, 0.6f));
    Shape dollar = TextShape("$", 30, 33, 22);
    img.Fill(dollar, Hex(0xfff3c4));
    img.Fill(Intersect(Ellipse(30, 32, 23, 27), Ellipse(22, 16, 10, 6)), Hex(0xffffff, 0.5f), 2);
    out.Save(img, "Particles/Textures/coin");
  }
  {  // Confetti: a small card.
    Image img(n, n);
    img.Fill(RoundRect(32, 32, 22, 13, 4), kWhite);
    out.Save(img, "Particles/Textures/confetti");
  }
  {  // Star.
    Image img(n, n);
    img.Fill(Offset(Star(32, 34, 26, 12), 2), kWhite);
    out.Save(img, "Particles/Textures/star");
  }
  {  // Puff of dust.
    Image img(n, n);
    img.Fill(Circle(26, 36, 14), Hex(0xffffff, 0.7f), 10);
    img.Fill(Circle(38, 30, 15), Hex(0xffffff, 0.7f), 10);
    img.Fill(Circle(36, 40, 12), Hex(0xffffff, 0.6f), 10);
    out.Save(img, "Particles/Textures/smoke");
  }
}

}  // namespace sprite_gen
