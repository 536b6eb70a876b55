/*
 * Checks the item kinds in both directions, number to name and name to number, and the JSON form
 * of two item records. The name tests go through ToString and TryParseItemType. The record tests
 * pass JSON through an engine::Archive whose second argument is true for reading and false for
 * writing.
 */
#include "core/item_type.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/item_data.h"
#include "engine/serialize.h"

namespace {

TEST(TablesItemType, EveryNameRoundTrips) {
  std::set<std::string> seen;
  for (int32_t i = 0; i < kItemTypeCount; ++i) {
    auto type = static_cast<ItemType>(i);
    std::string name = ToString(type);
    ASSERT_FALSE(name.empty()) << i;
    EXPECT_TRUE(seen.insert(name).second) << "duplicate name " << name;
    // Dress is also the kind for i = 0, so in that round the comparison alone proves nothing; the
    // ASSERT on the return value does.
    ItemType parsed = ItemType::Dress;
    ASSERT_TRUE(TryParseItemType(name, parsed)) << name;
    EXPECT_EQ(parsed, type) << name;
  }
}

// The round trip above still holds when kinds are reordered. These literal numbers fail instead,
// for example when a kind is inserted before Trousers and pushes it from 9 to 10.
TEST(TablesItemType, NumbersAreFixed) {
  struct Case {
    ItemType type;
    int32_t number;
    const char* name;
  };
  for (const Case& c : {Case{ItemType::Dress, 0, "Dress"}, Case{ItemType::Trousers, 9, "Trousers"},
                        Case{ItemType::Tshirt, 10, "Tshirt"}, Case{ItemType::Underwear2, 19, "Underwear2"},
                        Case{ItemType::Dress5, 29, "Dress5"}, Case{ItemType::Underwear3, 39, "Underwear3"},
                        Case{ItemType::Towel2, 49, "Towel2"}, Case{ItemType::Gzhuangguan, 52, "Gzhuangguan"},
                        Case{ItemType::Gzxianglian, 59, "Gzxianglian"}, Case{ItemType::xiehe, 66, "xiehe"},
                        Case{ItemType::zuanshi, 70, "zuanshi"}}) {
    EXPECT_EQ(static_cast<int32_t>(c.type), c.number) << c.name;
    EXPECT_STREQ(ToString(c.type), c.name);
  }
}

TEST(TablesItemType, ParseIsExactAndCaseSensitive) {
  for (const char* text :
       {"dress", "DRESS", "Xiehe", "Dress ", " Dress", "Dress\n", "0", "52", "", "Dress:1"}) {
    // Preset to a kind that none of the texts names, so a failed parse that wrote to its output
    // would show.
    ItemType type = ItemType::Shoes;
    EXPECT_FALSE(TryParseItemType(text, type)) << "'" << text << "'";
    EXPECT_EQ(type, ItemType::Shoes) << "'" << text << "'";
  }
}

TEST(TablesItemType, NumberOutsideTheKindsHasNoName) {
  // Valid numbers run from 0 to kItemTypeCount - 1, so these two lie just past each end. The
  // result is an empty string, not null.
  EXPECT_STREQ(ToString(static_cast<ItemType>(kItemTypeCount)), "");
  EXPECT_STREQ(ToString(static_cast<ItemType>(-1)), "");
}

TEST(TablesItemRecords, ReadFromStoredFieldsAndKeepDefaults) {
  engine::Json stored = {{"Length", 2}, {"Width", 1}, {"Height", 3}};
  ItemData data;
  engine::Archive(stored, true, nullptr, "test").Read(stored, data);
  EXPECT_EQ(data, (ItemData{2, 1, 3}));

  engine::Json pose = {{"localPos", {1, 2, 3}}, {"localRot", {0, 90, 0}}};
  ItemDefaultState state;
  engine::Archive(pose, true, nullptr, "test").Read(pose, state);
  EXPECT_EQ(state.localPos, engine::Vector3(1, 2, 3));
  EXPECT_EQ(state.localRot, engine::Vector3(0, 90, 0));
  // The JSON has no localScale, so reading must leave the default of one in place.
  EXPECT_EQ(state.localScale, engine::Vector3::one());
}

TEST(TablesItemRecords, WriteAndReadBack) {
  ItemDefaultState state{{0.5f, 0, -1}, {10, 20, 30}, {2, 2, 2}};
  engine::Json out;
  engine::Archive(out, false, nullptr, "test").Write(out, state);
  ItemDefaultState back;
  engine::Archive(out, true, nullptr, "test").Read(out, back);
  EXPECT_EQ(back.localPos, state.localPos);
  EXPECT_EQ(back.localRot, state.localRot);
  EXPECT_EQ(back.localScale, state.localScale);
  EXPECT_TRUE(out.contains("localScale"));
}

}  // namespace
