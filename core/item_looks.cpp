/*
 * Resolves the look of a placed item from constant tables of path patterns. LookSourceOf records
 * the basket object's name and the basket's skin, and ChooseLook walks one table with that record,
 * picks a pattern for each slot and only then fills in the name or number. Nothing is loaded and
 * nothing is kept between calls, so the result depends on the arguments alone. Where two rows can
 * set the same slot for the same source, the earlier one wins, so rows with a name list have to
 * stand above the catch-all row of their kind.
 */
#include "core/item_looks.h"
#include "engine/char_conv.h"

#include <charconv>
#include <optional>

#include "core/item_basket.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace {

using K = ItemType;
constexpr LookSkins Plain = LookSkins::Plain;  // the basket wears no skin
constexpr LookSkins Skin1 = LookSkins::Skin1;  // the basket wears skin 1
constexpr LookSkins Every = LookSkins::Every;  // whatever the basket wears

// clang-format off
constexpr LookRule kDress[] = {
    {K::Dress,      Every, "", "Role/Materials/Role01_dress0{n}", "", ""},
    {K::Shirt,      Plain, "", "Role/Materials/Role01_clothes01_0{n}", "", ""},
    {K::Shirt,      Skin1, "", "Role/Materials/Role01_dress12_0{n}", "", ""},
    {K::Shirt2,     Every, "", "Role/Materials/Role01_dress04_0{n}", "", ""},
    {K::Dress4,     Every, "", "Role/Materials/Role01_dress05_0{n}", "", ""},
    {K::LooseCoat,  Every, "", "Role/Materials/Role01_coat02_0{n}", "", ""},
    {K::Dress5,     Every, "", "Role/Materials/Role01_dress08_0{n}", "", ""},
    {K::Dress6,     Every, "", "Role/Materials/Role01_dress09_0{n}", "", ""},
    {K::Gzqunchang, Every, "", "Orvik_V1/Clothes/Materials/CL_Clothes04_0{n}_ZJ_D", "", ""},
    {K::Gzqunduan,  Every, "", "Orvik_V1/Clothes/Materials/CL_Clothes03_0{n}_LJ_D", "", ""},
};

// Shoes2 shares the Role_shoes0 series with Shoes, shifted by three: without a skin, object "1" of
// Shoes gets Role_shoes01 and object "1" of Shoes2 gets Role_shoes04. The 0 before the brace is
// literal, so the two-digit form holds only while the sum stays below 10.
constexpr LookRule kShoes[] = {
    {K::Shoes,  Plain, "", "Role/Materials/Role_shoes0{n}", "", ""},
    {K::Shoes,  Skin1, "", "Role/Materials/Role_shoes14_0{n}", "", ""},
    {K::Shoes2, Plain, "", "Role/Materials/Role_shoes0{N+3}", "", ""},
    {K::Shoes2, Skin1, "", "Role/Materials/Role_shoes15_0{n}", "", ""},
    {K::Shoes3, Plain, "", "Role/Materials/Role_shoes12_0{n}", "", ""},
    {K::Shoes3, Skin1, "", "Role/Materials/Design_pfSandals_0{N+4}", "", ""},
};

// Neither row sets a mesh, so the template's mesh stays and only the material changes. Leggings
// are shifted by two: object "1" gets Role_trousers03.
constexpr LookRule kTrousers[] = {
    {K::Leggings, Every, "", "Role/Materials/Role_trousers0{N+2}", "", ""},
    {K::Gzqun,    Every, "", "Orvik_V1/Clothes/Materials/CL_Clothes02_0{n}_hy_D", "", ""},
};

// Several kinds need more than one row for a full look. Scarf object "3" without a skin fails both
// "1,2" rows, takes the material Design_scarf_HLV from the plain catch-all and the mesh
// Design_scarf_HLV03 from the last Scarf row. Underwear object "3" falls past its "1,2" row and
// gets Role_neiyi02_01 through {N-2}. An object that no row matches, such as Bag1 "2" without a
// skin, keeps the template's look.
constexpr LookRule kSundries[] = {
    {K::Towel,       Plain, "",    "", "Orvik/Towel/Model/Design_towel_j{n}", ""},
    {K::Towel,       Skin1, "",    "Role/Materials/Design_towel_hua0{n}", "", ""},
    {K::Roll,        Plain, "",    "", "Orvik/Towel/Model/Design_roll_J{n}", ""},
    {K::Roll,        Skin1, "",    "", "Orvik/Towel/Model/Design_roll_{n}", ""},
    {K::Socks,       Plain, "",    "", "Orvik/Towel/Model/design_Socks_j{n}", ""},
    {K::Socks,       Skin1, "",    "Orvik/Materials/Design_Socks05_0{n}", "", ""},
    {K::Underpants,  Plain, "",    "Role/Materials/Role_neiku0{n}_01", "", ""},
    {K::Underpants,  Skin1, "",    "Role/Materials/Role_neiku0{N+5}_02", "", ""},
    {K::Underwear,   Plain, "1,2", "Role/Materials/Role_neiyi01_0{n}", "Role/Model/Role_neiyi01_01_01", ""},
    {K::Underwear,   Plain, "",    "Role/Materials/Role_neiyi02_0{N-2}", "Role/Model/Role_neiyi02_02_02", ""},
    {K::Underwear,   Skin1, "",    "Role/Materials/Role_neiyi07_0{n}", "", ""},
    {K::Tshirt,      Plain, "",    "", "Role/Model/Role_shirt0{n}", ""},
    {K::Tshirt,      Skin1, "",    "Role/Materials/Role_shirt07_0{n}_02", "", ""},
    {K::Bowtie,      Every, "",    "", "Role/Model/Design_necktie0{n}", ""},
    {K::Bracelet,    Plain, "",    "", "Role/Model/Design_Bracelet0{n}", ""},
    {K::Bracelet,    Skin1, "",    "Orvik/Materials/shoulian0{n}", "", ""},
    {K::Underwear2,  Plain, "",    "", "Role/Model/Design_Chest Patch0{n}", ""},
    {K::Underwear2,  Skin1, "",    "Orvik/Materials/design_wardrobe_t02", "", "Orvik/Materials/Design_xiongtie0{n}"},
    {K::Scarf,       Plain, "1,2", "Role/Materials/Design_scarf_LH", "", ""},
    {K::Scarf,       Plain, "",    "Role/Materials/Design_scarf_HLV", "", ""},
    {K::Scarf,       Skin1, "1,2", "Role/Materials/Design_scarf_hua012", "", ""},
    {K::Scarf,       Skin1, "",    "Role/Materials/Design_scarf_hua034", "", ""},
    {K::Scarf,       Every, "1,2", "", "Role/Model/Design_scarf_LH0{n}", ""},
    {K::Scarf,       Every, "",    "", "Role/Model/Design_scarf_HLV0{n}", ""},
    {K::Vest2,       Every, "",    "Role/Materials/Role_vest01_0{n}", "", ""},
    {K::Necktie,     Plain, "",    "Orvik/Materials/Necktie_0{n}", "", ""},
    {K::Necktie,     Skin1, "",    "Orvik/Materials/Design_jiezhi0{n}", "", ""},
    {K::Necklace,    Plain, "",    "", "Role/Model/Design_Necklace1_0{n}", ""},
    {K::Necklace,    Skin1, "",    "Orvik/Materials/shoulian0{n}", "", ""},
    {K::Underwear3,  Every, "",    "Role/Materials/Role_neiyi03_0{n}", "", ""},
    {K::Bag1,        Plain, "1",   "Orvik/Materials/Design_Bag3_01", "Orvik/Model/Design_Bag3_G", ""},
    {K::Bag1,        Plain, "3",   "Orvik/Materials/Design_Bag3_02", "Orvik/Model/Design_Bag3_R", ""},
    {K::Bag1,        Plain, "4",   "Orvik/Materials/Design_Bag3_01", "Orvik/Model/Design_Bag3_zise", ""},
    {K::Bag1,        Skin1, "",    "Role/Materials/Design_bagnew01_{n}", "", ""},
    {K::Bag2,        Plain, "",    "", "Orvik/Model/Design_Bag05_0{n}", ""},
    {K::Bag2,        Skin1, "",    "Orvik/Materials/Design_Bag07_0{n}", "", ""},
    {K::Bag3,        Every, "",    "", "Orvik/Model/Design_Bag04_0{n}", ""},
    {K::Box2,        Every, "",    "", "Role/Model/Design_box{N+1}", ""},
    {K::Pillow,      Every, "",    "", "Role/Model/Design_pillow_0{n}", ""},
    {K::Towel2,      Every, "",    "", "Role/Model/Big_towel_0{n}_02", ""},
    {K::Towel2,      Every, "5",   "Role/Materials/Big_towel_05_02", "", ""},
    {K::Bag4,        Every, "",    "", "Orvik/Model/Design_Bag06_0{n}", ""},
    {K::Necklace2,   Every, "",    "", "Role/Model/Design_Necklace2_0{n}", ""},
    {K::Gzhuangguan, Every, "",    "Orvik_V1/Ornaments/Materials/OR_huangguan01_0{n}_wrm", "", ""},
    {K::Gzquanzhang, Every, "",    "Orvik_V1/Ornaments/Materials/Bo_Box02_0{n}_LC_D", "", ""},
    {K::Gzshoulian,  Every, "",    "Orvik_V1/Ornaments/Materials/OR_shoulian01_0{n}_wrm", "", ""},
    {K::Gzxianglian, Every, "",    "Orvik_V1/Ornaments/Materials/OR_xianglian01_0{n}_swl", "", ""},
    {K::Gzneiyi,     Every, "",    "Orvik_V1/Vest/Materials/VE_Vest01_0{n}_XN", "", ""},
    {K::Gzneiku,     Every, "",    "Orvik_V1/Trousers/Materials/TR_Trousers01_0{n}_XN_D", "", ""},
    {K::Gzdoupeng,   Every, "",    "Orvik_V1/Clothes/Materials/CL_Clothes05_0{n}_YMX_D", "", ""},
    {K::Gzduanxiu,   Every, "",    "Orvik_V1/Clothes/Materials/CL_Clothes01_0{n}_swl_J", "", ""},
    {K::Gzwa,        Every, "",    "Orvik_V1/Scarf/Materials/SC_Scarf01_0{n}_bmy_D", "", ""},
};

constexpr LookRule kShoesBox[] = {
    {K::xiehe, Every, "", "Orvik_V1/Box/Materials/Bo_Box02_0{n}_LJ_D", "", ""},
};
// clang-format on

bool SkinMatches(LookSkins skins, const LookSource& from) {
  // A basket wearing a skin other than 1 matches neither Plain nor Skin1, so only rows marked
  // Every apply to it. Shirt, for example, has no such row and keeps its template's look in skin
  // 2.
  switch (skins) {
    case LookSkins::Plain:
      return !from.reskinned;
    case LookSkins::Skin1:
      return from.reskinned && from.skinIndex == 1;
    case LookSkins::Every:
      return true;
  }
  // Reached only by a value outside the three enumerators; such a row applies to nothing.
  return false;
}

// `names` is a comma-separated list of object names; "" matches any name.
bool NameMatches(std::string_view names, std::string_view n) {
  // List entries are compared whole and without trimming, so "1" does not match an object named
  // "12", and a space after a comma would become part of the name. For "1,2" and object "2" the
  // first pass compares "1" and cuts two characters, and the second compares the remaining "2".
  if (names.empty()) return true;
  while (!names.empty()) {
    const size_t comma = names.find(',');
    if (names.substr(0, comma) == n) return true;
    // The last entry has no comma: substr has already taken the whole rest, so there is nothing
    // left to cut.
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
  }
  return false;
}

// Accepts a text only if the number uses up all of it: "12" gives 12, while "", "a1" and "2a" give
// nullopt.
std::optional<int> ParseWhole(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = engine::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Fills "{n}" and "{N+k}" / "{N-k}"; nullopt when a number is needed and
// `n` is none.
std::optional<std::string> Fill(std::string_view pattern, const LookSource& from) {
  std::string out;
  // Each pass copies the text before the next brace, replaces one token and drops both from the
  // front. "Role_shoes0{N+3}" with object "2" first puts out "Role_shoes0", then 2 + 3 as "5".
  // Without a further brace the whole rest is copied and the loop ends.
  while (!pattern.empty()) {
    const size_t open = pattern.find('{');
    out += pattern.substr(0, open);
    if (open == std::string_view::npos) break;
    const size_t close = pattern.find('}', open);
    const std::string_view token = pattern.substr(open + 1, close - open - 1);
    // An unclosed brace uses up the rest of the pattern, so each pass shortens the pattern and the
    // loop must end.
    pattern.remove_prefix(close == std::string_view::npos ? pattern.size() : close + 1);
    if (token == "n") {
      // The name goes in as it is and need not be a number; only the "N" forms parse it.
      out += from.n;
      continue;
    }
    // "N+k" or "N-k"
    const std::optional<int> number = ParseWhole(from.n);
    // The length test comes first because substr(2) needs at least two characters. It also covers
    // the reads of token[0] and token[1] below, which happen only once an offset was found.
    const std::optional<int> offset = token.size() > 2 ? ParseWhole(token.substr(2)) : std::nullopt;
    if (!number || !offset || token[0] != 'N') return std::nullopt;
    out += std::to_string(token[1] == '-' ? *number - *offset : *number + *offset);
  }
  return out;
}

}  // namespace

// Copies the values, so the source does not change if the basket is dressed differently later.
// skinIndex is copied even when no skin is worn; SkinMatches looks at it only if reskinned is set.
LookSource LookSourceOf(const engine::GameObject& basketObj, const ItemBasket* basket) {
  LookSource from;
  from.n = basketObj.name();
  if (basket) {
    from.reskinned = basket->isReplaced;
    from.skinIndex = basket->skinIndex;
  }
  return from;
}

// The spans point into constant arrays that live as long as the program, so callers may keep them
// and the pattern pointers. A value outside the enumerators yields an empty span, and ChooseLook
// then returns an empty look.
std::span<const LookRule> LookRules(LookTable table) {
  switch (table) {
    case LookTable::Dress:
      return kDress;
    case LookTable::Shoes:
      return kShoes;
    case LookTable::Trousers:
      return kTrousers;
    case LookTable::Sundries:
      return kSundries;
    case LookTable::ShoesBox:
      return kShoesBox;
  }
  return {};
}

ItemLook ChooseLook(LookTable table, ItemType kind, const LookSource& from) {
  const char* material = nullptr;
  const char* mesh = nullptr;
  const char* material2 = nullptr;
  for (const LookRule& rule : LookRules(table)) {
    if (rule.kind != kind || !SkinMatches(rule.skins, from) || !NameMatches(rule.names, from.n)) continue;
    // Each slot is settled on its own, so one look can combine rows. Towel2 object "5" takes its
    // mesh from the catch-all row and its material from the later "5" row, which the first row
    // left open.
    if (!material && *rule.material) material = rule.material;
    if (!mesh && *rule.mesh) mesh = rule.mesh;
    if (!material2 && *rule.material2) material2 = rule.material2;
  }

  bool unnumbered = false;
  // Runs after the patterns are chosen, so one that cannot be filled leaves its slot empty and
  // does not fall back to a later row. The flag gathers failures from all three slots into the
  // single warning below.
  auto fill = [&](const char* pattern) -> std::string {
    if (!pattern) return {};
    std::optional<std::string> path = Fill(pattern, from);
    if (!path) unnumbered = true;
    return path.value_or(std::string());
  };
  ItemLook look;
  const std::string first = fill(material);
  const std::string second = fill(material2);
  if (!first.empty()) look.materials.push_back(first);
  // The second material is added only behind a first one. Alone it would land at index 0, where it
  // would count as the first submesh's material and be returned by material().
  if (!first.empty() && !second.empty()) look.materials.push_back(second);
  look.mesh = fill(mesh);
  if (unnumbered)
    engine::Debug::LogWarning(std::string("Basket object \"") + from.n + "\" is not numbered: the " +
                              ToString(kind) + " keeps part of its template's look.");
  return look;
}
