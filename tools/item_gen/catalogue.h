// What every item kind looks like: its shape family, the item class its
// prefab carries, and its colours.
#pragma once

#include <string>

#include "core/item_looks.h"
#include "core/item_type.h"
#include "engine/math.h"
#include "tools/skin_themes.h"

namespace item_gen {

enum class Family {
  HangingDress,
  HangingSkirt,
  HangingTop,
  HangingCape,
  HangingTrousers,
  Necktie,
  FoldedTop,
  FoldedTrousers,
  Towel,
  Scarf,
  Roll,
  Box,
  Sceptre,
  Shoes,
  Boots,
  Sandals,
  Socks,
  Underpants,
  Bra,
  ChestPatch,
  Belt,
  Bowtie,
  Bracelet,
  Watch,
  Necklace,
  Pearls,
  Sunglasses,
  Handbag,
  ShoulderBag,
  TravelBag,
  Backpack,
  Pillow,
  Crown,
  Doll,
  Banknotes,
  GoldBar,
  Coins,
  Diamond,
};

// The item component of a kind's prefab.
enum class ItemClass { Dress, Shoes, Trousers, Sundries };

struct KindLook {
  Family family;
  int colour;          // index into the pastel palette
  engine::Color trim;  // hanger, sole, band or metal
};

KindLook LookOf(ItemType kind);
ItemClass ClassOf(ItemType kind);
// The look table the kind's class chooses from.
LookTable LookTableOf(ItemType kind);
const char* ComponentName(ItemClass c);
// Hanging clothes hang from the top of their block; the rest rests on its floor.
bool Hangs(Family family);

// The soft colours the items are dyed in.
engine::Color Pastel(int index);
inline constexpr int kPastelCount = 12;

// A skin's colour theme (its number among all skins decides it): the name
// it gives the skin and the three colours of its model.
using skin_themes::Theme;
using skin_themes::ThemeOf;

// "Long Dress" from the items table's remark "long dress"; "T-Shirt" from
// "folded t-shirt".
std::string NounOf(const std::string& remark);

}  // namespace item_gen
