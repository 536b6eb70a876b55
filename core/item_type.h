// The item kinds. The numbers are fixed (sounds, icons and frames are chosen
// by them) and the member name is the text form used in every table key,
// content path and stored flag.
#pragma once

#include <cstdint>
#include <string_view>

enum class ItemType : int32_t {
  Dress,
  Shirt,
  Towel,
  Roll,
  Box,
  Shoes,
  Socks,
  Underpants,
  Underwear,
  Trousers,
  Tshirt,
  Dress2,
  Dress3,
  Vest,
  Shirt2,
  Camisole,
  Belt,
  Bowtie,
  Bracelet,
  Underwear2,
  Scarf,
  Shoes2,
  Vest2,
  Underpants2,
  Leggings,
  Vest3,
  Jacket,
  Dress4,
  LooseCoat,
  Dress5,
  Dress6,
  Windbreaker,
  Trousers2,
  Wristwatch,
  Underpants3,
  Necktie,
  Necklace,
  Sunglasses1,
  Sunglasses2,
  Underwear3,
  Bag1,
  Bag2,
  Bag3,
  Box2,
  Shoes3,
  Shoes4,
  Shoes5,
  Shoes6,
  Pillow,
  Towel2,
  Bag4,
  Necklace2,
  Gzhuangguan,
  Gzquanzhang,
  Gzshuijingxie,
  Gzqunchang,
  Gzqunduan,
  Gzwanou,
  Gzshoulian,
  Gzxianglian,
  Gzqun,
  Gzneiyi,
  Gzneiku,
  Gzdoupeng,
  Gzduanxiu,
  Gzwa,
  xiehe,
  chaopiao,
  jintiao,
  yingbi,
  zuanshi,
};

inline constexpr int32_t kItemTypeCount = 71;

// The member name ("Dress", "xiehe"); "" for a number that is no kind.
const char* ToString(ItemType type);

// Exact, case-sensitive name match: "Dress" is a kind, "dress" and "0" are not.
// `type` is left alone when the text names no kind.
bool TryParseItemType(std::string_view text, ItemType& type);
