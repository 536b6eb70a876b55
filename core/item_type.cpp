/*
 * Converts item kinds to their names and back through one array indexed by the enum's number. Both
 * directions share that array, so its order must follow the enum exactly.
 */
#include "core/item_type.h"

#include <array>

namespace {

constexpr std::array<const char*, kItemTypeCount> kNames = {
    "Dress",      "Shirt",     "Towel",       "Roll",        "Box",         "Shoes",         "Socks",
    "Underpants", "Underwear", "Trousers",    "Tshirt",      "Dress2",      "Dress3",        "Vest",
    "Shirt2",     "Camisole",  "Belt",        "Bowtie",      "Bracelet",    "Underwear2",    "Scarf",
    "Shoes2",     "Vest2",     "Underpants2", "Leggings",    "Vest3",       "Jacket",        "Dress4",
    "LooseCoat",  "Dress5",    "Dress6",      "Windbreaker", "Trousers2",   "Wristwatch",    "Underpants3",
    "Necktie",    "Necklace",  "Sunglasses1", "Sunglasses2", "Underwear3",  "Bag1",          "Bag2",
    "Bag3",       "Box2",      "Shoes3",      "Shoes4",      "Shoes5",      "Shoes6",        "Pillow",
    "Towel2",     "Bag4",      "Necklace2",   "Gzhuangguan", "Gzquanzhang", "Gzshuijingxie", "Gzqunchang",
    "Gzqunduan",  "Gzwanou",   "Gzshoulian",  "Gzxianglian", "Gzqun",       "Gzneiyi",       "Gzneiku",
    "Gzdoupeng",  "Gzduanxiu", "Gzwa",        "xiehe",       "chaopiao",    "jintiao",       "yingbi",
    "zuanshi",
};

// Ties the count to the last kind, so one appended after zuanshi needs a new count, a new name and
// a new last member here. It does not check the order of the names.
static_assert(static_cast<int32_t>(ItemType::zuanshi) + 1 == kItemTypeCount);

}  // namespace

const char* ToString(ItemType type) {
  auto i = static_cast<int32_t>(type);
  return i >= 0 && i < kItemTypeCount ? kNames[static_cast<size_t>(i)] : "";
}

bool TryParseItemType(std::string_view text, ItemType& type) {
  // The index found is the kind's number: "Towel" matches at 2 and becomes ItemType::Towel.
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (text == kNames[i]) {
      type = static_cast<ItemType>(i);
      return true;
    }
  }
  return false;
}
