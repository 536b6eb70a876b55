// Kind icons of the basket row and the skin icons of the skins store. The
// icon paths come from the basket itself, the skins from the skin table.
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "core/item_basket.h"
#include "core/item_type.h"
#include "tools/skin_themes.h"
#include "tools/sprite_gen/palette.h"
#include "tools/sprite_gen/sprites.h"

namespace sprite_gen {
using namespace palette;

namespace {
constexpr const char* kIconPrefix = "UI/Icon/icon_";

Rgba FamilyColor(const std::string& family) {
  static const std::map<std::string, uint32_t> colors = {
      {"Dress", 0xf7a1b5},      {"Shirt", 0x8ec9f0},       {"Tshirt", 0xffd96b},     {"Towel", 0x8fd9b6},
      {"Roll", 0xf3e3c8},       {"Box", 0xd39a66},         {"Shoes", 0xf58a7a},      {"Socks", 0xc6b3ec},
      {"Underpants", 0x9fd8ff}, {"Underpants2", 0x7fc8a9}, {"Underwear", 0xffb3c6},  {"Trousers", 0x6aaee8},
      {"Bracelet", 0xffc23d},   {"Scarf", 0xf29bb0},       {"Wristwatch", 0xb89ae6}, {"Sunglasses", 0x7d6b8f},
      {"Bag", 0xe8a06a},        {"Pillow", 0xbfe3f5},
  };
  auto it = colors.find(family);
  return it != colors.end() ? Hex(it->second) : kGrey;
}

// The family an item kind's icon shows ("Dress2" -> "Dress").
std::string FamilyOfKind(const std::string& kindName) {
  ItemType type;
  if (!TryParseItemType(kindName, type)) return kindName;
  std::string path = ItemBasket::IconPath(type);
  if (path.rfind(kIconPrefix, 0) != 0) return kindName;
  return path.substr(std::string(kIconPrefix).size());
}

// A skin's icon colour and pattern: those of its theme, which also names it
// and paints its models; a row without a number is plain grey.
Rgba SkinColor(const nlohmann::json& row) {
  if (!row.contains("index") || !row["index"].is_number_integer()) return kGrey;
  const engine::Color c = skin_themes::ThemeOf(row["index"].get<int>()).main;
  return {c.r, c.g, c.b, 1};
}
int SkinPattern(const nlohmann::json& row) {
  if (!row.contains("index") || !row["index"].is_number_integer()) return 0;
  // DrawItemPictogram's patterns: 0 plain, 1 stripes, 2 dots, 3 gingham.
  return static_cast<int>(skin_themes::ThemeOf(row["index"].get<int>()).pattern);
}
}  // namespace

void DrawItemIcons(SpriteOut& out) {
  std::set<std::string> done;
  for (int k = 0; k < kItemTypeCount; ++k) {
    std::string path = ItemBasket::IconPath(static_cast<ItemType>(k));
    if (path.empty() || !done.insert(path).second) continue;
    std::string family = path.substr(std::string(kIconPrefix).size());
    Image img(128, 128);
    DrawItemPictogram(img, family, 64, 62, 104, FamilyColor(family), 0);
    out.Save(img, path);
  }
}

bool DrawSkinIcons(SpriteOut& out, const std::string& skinTable) {
  std::ifstream in(skinTable);
  nlohmann::json rows = nlohmann::json::parse(in, nullptr, false);
  if (!in || rows.is_discarded() || !rows.is_array()) {
    std::fprintf(stderr, "sprite_gen: cannot read the skin table %s\n", skinTable.c_str());
    return false;
  }
  for (const nlohmann::json& row : rows) {
    if (!row.is_object() || !row.contains("key") || !row["key"].is_string()) {
      std::fprintf(stderr, "sprite_gen: skin row without a key in %s\n", skinTable.c_str());
      continue;
    }
    std::string key = row["key"];
    size_t cut = key.rfind('_');
    std::string kind = cut == std::string::npos ? key : key.substr(0, cut);
    std::string path = "UI/Skin/icon_" + key;
    if (row.contains("iconPath") && row["iconPath"].is_string() &&
        !row["iconPath"].get<std::string>().empty())
      path = row["iconPath"];
    // A store card: a cream tile with the kind in its skin's colourway.
    Image img(160, 160);
    Look tile = LookOf(kCream, 4);
    tile.outline = kWoodLight;
    tile.gloss = 0;
    DrawSoft(img, RoundRect(80, 78, 70, 70, 24), tile);
    DrawItemPictogram(img, FamilyOfKind(kind), 80, 78, 108, SkinColor(row), SkinPattern(row));
    out.Save(img, path);
  }
  return true;
}

}  // namespace sprite_gen
