// The colourways of the skins, shared by the generators: item_gen paints a
// skin's models in its theme and names it after it ("Mint Trainers"),
// sprite_gen draws the skin's store and collection icon in the theme's main
// colour, so that the card shows what its name says. A skin's theme follows
// its game-wide index (1 = the first theme), in a cycle.
#pragma once

#include <iterator>

#include "engine/math.h"

namespace skin_themes {

// The pattern a skin's icon lays over its colour.
enum class IconPattern { Plain, Stripes, Dots, Gingham };

struct Theme {
  const char* name;
  engine::Color main, trim, accent;
  IconPattern pattern;
};

inline constexpr Theme kThemes[] = {
    {"Floral", {0.98f, 0.66f, 0.80f}, {0.70f, 0.90f, 0.62f}, {1.00f, 0.93f, 0.55f}, IconPattern::Plain},
    {"Denim", {0.42f, 0.58f, 0.85f}, {0.95f, 0.85f, 0.55f}, {0.75f, 0.84f, 0.96f}, IconPattern::Gingham},
    {"Polka Dot", {0.95f, 0.45f, 0.50f}, {0.99f, 0.97f, 0.95f}, {0.99f, 0.97f, 0.95f}, IconPattern::Dots},
    {"Striped", {0.35f, 0.45f, 0.75f}, {0.99f, 0.98f, 0.96f}, {0.96f, 0.40f, 0.42f}, IconPattern::Stripes},
    {"Pastel", {0.80f, 0.78f, 0.98f}, {1.00f, 0.85f, 0.90f}, {0.70f, 0.93f, 0.86f}, IconPattern::Plain},
    {"Golden", {0.98f, 0.80f, 0.35f}, {1.00f, 0.95f, 0.75f}, {0.90f, 0.62f, 0.25f}, IconPattern::Plain},
    {"Night Sky", {0.25f, 0.28f, 0.55f}, {0.98f, 0.92f, 0.55f}, {0.55f, 0.50f, 0.85f}, IconPattern::Dots},
    {"Cherry", {0.85f, 0.20f, 0.30f}, {0.45f, 0.75f, 0.35f}, {1.00f, 0.80f, 0.82f}, IconPattern::Dots},
    {"Mint", {0.55f, 0.92f, 0.78f}, {0.99f, 0.99f, 0.97f}, {0.40f, 0.70f, 0.60f}, IconPattern::Stripes},
    {"Leopard", {0.90f, 0.68f, 0.38f}, {0.40f, 0.28f, 0.20f}, {0.99f, 0.88f, 0.62f}, IconPattern::Dots},
};

inline const Theme& ThemeOf(int skinIndex) {
  const int n = static_cast<int>(std::size(kThemes));
  return kThemes[(((skinIndex - 1) % n) + n) % n];
}

}  // namespace skin_themes
