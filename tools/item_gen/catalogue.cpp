/*
 * Turns an item kind into what the item generator needs to draw and build it. Two independent
 * routes start from the kind's number: one reads a row of a constant table for shape family,
 * palette index and trim, the other tests number ranges for the item class, from which the look
 * table and component name follow. Changing a row's family therefore leaves its class as it was.
 * The palette index becomes a colour only when it is passed to Pastel. Nothing here keeps mutable
 * state, so calls may come in any order.
 */
#include "tools/item_gen/catalogue.h"

#include <cctype>

namespace item_gen {

using engine::Color;
using K = ItemType;
using F = Family;

namespace {

// The trim of exactly those rows whose family Hangs accepts, the necktie included; a new hanging
// row should keep to this.
constexpr Color kWood{0.86f, 0.70f, 0.52f};
constexpr Color kCream{0.97f, 0.94f, 0.87f};
constexpr Color kWhite{0.98f, 0.98f, 0.97f};
constexpr Color kGold{0.98f, 0.82f, 0.42f};
constexpr Color kSilver{0.84f, 0.86f, 0.92f};
constexpr Color kCocoa{0.62f, 0.46f, 0.38f};

// Rows refer to these colours by position, so reordering them redyes the items. A thirteenth entry
// does not compile until kPastelCount is raised, and raising it also changes where Pastel wraps.
constexpr Color kPastels[kPastelCount] = {
    {0.97f, 0.70f, 0.78f},  // pink
    {1.00f, 0.80f, 0.64f},  // peach
    {0.99f, 0.91f, 0.60f},  // lemon
    {0.66f, 0.90f, 0.75f},  // mint
    {0.64f, 0.81f, 0.96f},  // sky
    {0.78f, 0.72f, 0.96f},  // lavender
    {0.90f, 0.70f, 0.91f},  // lilac
    {0.98f, 0.62f, 0.58f},  // coral
    {0.60f, 0.88f, 0.90f},  // aqua
    {0.80f, 0.88f, 0.62f},  // sage
    {0.94f, 0.56f, 0.68f},  // rose
    {0.56f, 0.68f, 0.90f},  // cornflower
};

// One entry of kRows. Lookup goes by position and never compares `kind`, so rows must stand in the
// order of the enum's values, counted from 0. The static_assert below the table checks only the
// number of rows: two swapped rows would still compile and give each kind the other's look.
struct Row {
  ItemType kind;
  KindLook look;
};

// clang-format off
constexpr Row kRows[] = {
    {K::Dress,         {F::HangingDress,    0, kWood}},
    {K::Shirt,         {F::HangingTop,      4, kWood}},
    {K::Towel,         {F::Towel,           8, kWhite}},
    {K::Roll,          {F::Roll,            3, kWhite}},
    {K::Box,           {F::Box,             1, kCream}},
    {K::Shoes,         {F::Shoes,          11, kWhite}},
    {K::Socks,         {F::Socks,           2, kWhite}},
    {K::Underpants,    {F::Underpants,      6, kWhite}},
    {K::Underwear,     {F::Bra,            10, kWhite}},
    {K::Trousers,      {F::HangingTrousers, 11, kWood}},
    {K::Tshirt,        {F::FoldedTop,       7, kWhite}},
    {K::Dress2,        {F::HangingDress,    5, kWood}},
    {K::Dress3,        {F::HangingDress,    2, kWood}},
    {K::Vest,          {F::FoldedTop,       9, kCream}},
    {K::Shirt2,        {F::HangingTop,      6, kWood}},
    {K::Camisole,      {F::HangingDress,    1, kWood}},
    {K::Belt,          {F::Belt,            1, kGold}},
    {K::Bowtie,        {F::Bowtie,         10, kWhite}},
    {K::Bracelet,      {F::Bracelet,        8, kGold}},
    {K::Underwear2,    {F::ChestPatch,      0, kCream}},
    {K::Scarf,         {F::Scarf,           7, kCream}},
    {K::Shoes2,        {F::Shoes,           0, kCream}},
    {K::Vest2,         {F::FoldedTop,       3, kCream}},
    {K::Underpants2,   {F::Underpants,      4, kWhite}},
    {K::Leggings,      {F::HangingTrousers, 5, kWood}},
    {K::Vest3,         {F::FoldedTop,       2, kWhite}},
    {K::Jacket,        {F::HangingTop,      9, kWood}},
    {K::Dress4,        {F::HangingDress,    6, kWood}},
    {K::LooseCoat,     {F::HangingTop,      1, kWood}},
    {K::Dress5,        {F::HangingDress,    8, kWood}},
    {K::Dress6,        {F::HangingDress,    3, kWood}},
    {K::Windbreaker,   {F::HangingTop,      2, kWood}},
    {K::Trousers2,     {F::FoldedTrousers, 11, kCocoa}},
    {K::Wristwatch,    {F::Watch,           4, kSilver}},
    {K::Underpants3,   {F::Underpants,      7, kWhite}},
    {K::Necktie,       {F::Necktie,        11, kWood}},
    {K::Necklace,      {F::Necklace,        0, kGold}},
    {K::Sunglasses1,   {F::Sunglasses,      5, kCocoa}},
    {K::Sunglasses2,   {F::Sunglasses,      8, kSilver}},
    {K::Underwear3,    {F::Bra,             5, kWhite}},
    {K::Bag1,          {F::Handbag,        10, kGold}},
    {K::Bag2,          {F::ShoulderBag,     1, kCocoa}},
    {K::Bag3,          {F::TravelBag,       4, kCocoa}},
    {K::Box2,          {F::Box,             9, kCream}},
    {K::Shoes3,        {F::Sandals,         1, kCocoa}},
    {K::Shoes4,        {F::Boots,           7, kCocoa}},
    {K::Shoes5,        {F::Shoes,           5, kCocoa}},
    {K::Shoes6,        {F::Boots,           6, kCocoa}},
    {K::Pillow,        {F::Pillow,          4, kWhite}},
    {K::Towel2,        {F::Towel,           0, kWhite}},
    {K::Bag4,          {F::Backpack,        3, kCocoa}},
    {K::Necklace2,     {F::Pearls,         10, kGold}},
    {K::Gzhuangguan,   {F::Crown,           2, kGold}},
    {K::Gzquanzhang,   {F::Sceptre,         6, kGold}},
    {K::Gzshuijingxie, {F::Shoes,           8, kSilver}},
    {K::Gzqunchang,    {F::HangingDress,   10, kWood}},
    {K::Gzqunduan,     {F::HangingSkirt,    0, kWood}},
    {K::Gzwanou,       {F::Doll,            6, kCream}},
    {K::Gzshoulian,    {F::Bracelet,        6, kSilver}},
    {K::Gzxianglian,   {F::Necklace,        5, kSilver}},
    {K::Gzqun,         {F::HangingDress,    5, kWood}},
    {K::Gzneiyi,       {F::FoldedTop,       0, kWhite}},
    {K::Gzneiku,       {F::Underpants,      5, kWhite}},
    {K::Gzdoupeng,     {F::HangingCape,    10, kWood}},
    {K::Gzduanxiu,     {F::FoldedTop,       6, kWhite}},
    {K::Gzwa,          {F::Socks,           0, kWhite}},
    {K::xiehe,         {F::Box,             7, kWhite}},
    {K::chaopiao,      {F::Banknotes,       3, kCream}},
    {K::jintiao,       {F::GoldBar,         2, kGold}},
    {K::yingbi,        {F::Coins,           2, kGold}},
    {K::zuanshi,       {F::Diamond,         8, kWhite}},
};
// clang-format on
static_assert(std::size(kRows) == kItemTypeCount);

}  // namespace

// A value past the table gets a pink box with cream trim instead of an out-of-bounds read. A
// negative value is covered too, since the cast to size_t makes it huge.
KindLook LookOf(ItemType kind) {
  const auto i = static_cast<size_t>(kind);
  return i < std::size(kRows) ? kRows[i].look : KindLook{F::Box, 0, kCream};
}

// Works on the raw enum values, so inserting or moving an enumerator shifts kinds into other
// classes without a compile error; these numbers must then be updated along with kRows.
ItemClass ClassOf(ItemType kind) {
  const int k = static_cast<int>(kind);
  // The hanging clothes of the design: 0, 1, 11-15, 25-31, 55, 56.
  if (k == 0 || k == 1 || (k >= 11 && k <= 15) || (k >= 25 && k <= 31) || k == 55 || k == 56)
    return ItemClass::Dress;
  // Checked against the row order of kRows: 5 is Shoes, 21 is Shoes2, 44 to 47 are Shoes3 to
  // Shoes6 and 54 is Gzshuijingxie.
  if (k == 5 || k == 21 || (k >= 44 && k <= 47) || k == 54) return ItemClass::Shoes;
  if (k == 9 || k == 24 || k == 32 || k == 60) return ItemClass::Trousers;
  // A new kind lands here unless its number is added to a test above.
  return ItemClass::Sundries;
}

LookTable LookTableOf(ItemType kind) {
  switch (ClassOf(kind)) {
    case ItemClass::Dress:
      return LookTable::Dress;
    case ItemClass::Shoes:
      return LookTable::Shoes;
    case ItemClass::Trousers:
      return LookTable::Trousers;
    case ItemClass::Sundries:
      return LookTable::Sundries;
  }
  // Reached only by a value outside the enumerators. With no default case in the switch, compilers
  // can warn when a new class is left out.
  return LookTable::Sundries;
}

const char* ComponentName(ItemClass c) {
  switch (c) {
    case ItemClass::Dress:
      return "DressItem";
    case ItemClass::Shoes:
      return "ShoesItem";
    case ItemClass::Trousers:
      return "TrousersItem";
    case ItemClass::Sundries:
      return "SundriesItem";
  }
  return "SundriesItem";
}

// A new family counts as resting on the floor until it is listed here.
bool Hangs(Family family) {
  switch (family) {
    case F::HangingDress:
    case F::HangingSkirt:
    case F::HangingTop:
    case F::HangingCape:
    case F::HangingTrousers:
    case F::Necktie:
      return true;
    default:
      return false;
  }
}

// Wraps any index into the palette. In C++ the remainder takes the sign of the dividend, hence the
// second step: -1 gives -1, then 11, the last colour, while 12 gives 0, the first.
Color Pastel(int index) { return kPastels[((index % kPastelCount) + kPastelCount) % kPastelCount]; }

// Strips a leading arrangement word, then capitalises each word: "folded t-shirt" becomes
// "t-shirt", then "T-Shirt". Prefixes match in lower case only, and an empty remark stays empty.
std::string NounOf(const std::string& remark) {
  std::string text = remark;
  for (const char* prefix : {"hanging ", "folded ", "pair of ", "rolled "})
    if (text.rfind(prefix, 0) == 0) {
      text = text.substr(std::string(prefix).size());
      // At most one prefix goes: "folded pair of socks" gives "Pair Of Socks".
      break;
    }
  bool start = true;
  for (char& c : text) {
    // The cast to unsigned char matters because isalpha and toupper are undefined for negative
    // char values other than EOF.
    if (start && std::isalpha(static_cast<unsigned char>(c)))
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Updated after every character, so only the one right after a space or hyphen can be raised;
    // the other letters keep their case.
    start = c == ' ' || c == '-';
  }
  return text;
}

}  // namespace item_gen
