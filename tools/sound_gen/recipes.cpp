/*
 * Maps clip names to the functions that synthesise them. The table holds only names and plain
 * function pointers, so no audio is made until a caller runs a recipe's make. Lookup is a linear
 * scan over the same table, so listing and finding agree.
 */
#include "recipes.h"

#include "music.h"
#include "ui_sounds.h"
#include "world_sounds.h"

namespace sound_gen {

const std::vector<Recipe>& Recipes() {
  // Built on the first call and never resized, so this reference and the pointers FindRecipe hands
  // out stay valid until the program ends.
  static const std::vector<Recipe> recipes = {
      {"bg", BackgroundLoop},
      {"button", SoftClick},
      // Clothes going in: light fabric, in three takes.
      {"skirt",
       [] {
         // Leaving out the seventh value keeps flapAt at -1, so light fabrics get no flap.
         return ClothSwish({0.32f, 0.12f, 900, 2600, 1400, 11});
       }},
      {"skirt2",
       [] {
         return ClothSwish({0.27f, 0.09f, 1100, 3000, 1600, 12});
       }},
      {"skirt3",
       [] {
         return ClothSwish({0.37f, 0.15f, 800, 2300, 1200, 13});
       }},
      // Heavier cloth that lands with a flap.
      {"trousers",
       [] {
         return ClothSwish({0.34f, 0.12f, 450, 1500, 700, 31, 0.2f});
       }},
      {"trousers2",
       [] {
         return ClothSwish({0.3f, 0.1f, 520, 1700, 800, 32, 0.17f});
       }},
      // Hanging clothes brushing as a wardrobe door swings.
      {"pants",
       [] {
         return ClothSwish({0.5f, 0.2f, 500, 1600, 800, 21});
       }},
      {"box", [] { return HollowKnock(190, 1); }},
      {"box2", [] { return HollowKnock(225, 2); }},
      {"drawer", Drawer},
      {"currency",
       [] {
         return Coins({{0, 1760, 1}, {0.075f, 2093, 0.7f}}, 1);
       }},
      {"currency2",
       [] {
         return Coins({{0, 1976, 1}, {0.06f, 1568, 0.65f}}, 4);
       }},
      {"currency3",
       [] {
         // Coins takes one seed per hit, counting up from the last argument: 7, 8 and 9 here, 4
         // and 5 for currency2.
         return Coins({{0, 1661, 0.9f}, {0.05f, 2217, 0.7f}, {0.11f, 2637, 0.4f}}, 7);
       }},
      {"get_cash", CashCascade},
      {"basket_up", BasketPop},
      {"door_open", DoorWhoosh},
      {"progress", RisingArpeggio},
      {"stars", Sparkle},
      {"encourage", CheerChord},
      {"fireworks", Fireworks},
      {"store_button", StoreChime},
      {"bingo", BingoChime},
      {"score", ScoreBlip},
  };
  return recipes;
}

const Recipe* FindRecipe(std::string_view name) {
  for (const Recipe& r : Recipes())
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace sound_gen
