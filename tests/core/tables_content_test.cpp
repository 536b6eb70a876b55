// Checks the shipped tables in assets/config against each other.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/config_tables.h"
#include "core/item_type.h"
#include "engine/log.h"
#include "tables_fixture.h"

using namespace engine;

namespace {

// Roots the engine at the shipped assets folder in place of the base fixture's default of
// tests/fixtures, so DefaultPath() resolves to the real tables in each test below.
class TablesContentTest : public TablesEngineTest {
 protected:
  TablesContentTest() : TablesEngineTest((std::filesystem::path(TN_SOURCE_DIR) / "assets").string()) {}
};

TEST_F(TablesContentTest, EveryTableLoadsWithUniqueKeys) {
  // Capturing has to start before the reloads. Reload still returns true when it skips a bad row,
  // so the empty log at the end is what shows that no row was dropped.
  LogCapture log;
  EXPECT_TRUE(ItemsTemplateData::Reload(ItemsTemplateData::DefaultPath()));
  EXPECT_TRUE(WardrobeTemplateData::Reload(WardrobeTemplateData::DefaultPath()));
  EXPECT_TRUE(PrincessWardrobeTemplateData::Reload(PrincessWardrobeTemplateData::DefaultPath()));
  EXPECT_TRUE(BasketTemplateData::Reload(BasketTemplateData::DefaultPath()));
  EXPECT_TRUE(SkinItemTemplateData::Reload(SkinItemTemplateData::DefaultPath()));
  EXPECT_TRUE(ItemsStoreTemplateData::Reload(ItemsStoreTemplateData::DefaultPath()));
  EXPECT_TRUE(SoundTemplateData::Reload(SoundTemplateData::DefaultPath()));
  // Duplicate keys do not make Reload fail; they are reported once the index is used. Asking for
  // msData() brings that error into the log before it is checked.
  ItemsTemplateData::Instance()->msData();
  BasketTemplateData::Instance()->msData();
  SkinItemTemplateData::Instance()->msData();
  ItemsStoreTemplateData::Instance()->msData();
  SoundTemplateData::Instance()->msData();
  EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.texts());
}

TEST_F(TablesContentTest, EveryKindHasARowWithAUsableFootprint) {
  auto items = ItemsTemplateData::Instance();
  // With a row found for each kind below, an equal count leaves no room for a row that belongs to
  // no kind.
  EXPECT_EQ(items->data.size(), static_cast<size_t>(kItemTypeCount));
  for (int32_t i = 0; i < kItemTypeCount; ++i) {
    const char* name = ToString(static_cast<ItemType>(i));
    auto row = items->Tem(name);
    ASSERT_NE(row, nullptr) << name;
    for (int32_t size : {row->Length, row->Width, row->Height}) {
      EXPECT_GE(size, 1) << name;
      EXPECT_LE(size, 4) << name;
    }
    EXPECT_GT(row->Weight, 0.0f) << name;
    EXPECT_FALSE(row->ItemPath.empty()) << name;
    EXPECT_FALSE(row->RedPath.empty()) << name;
    // Skin is a count of looks, and 0 means the kind has none. The next test walks 1 to Skin to
    // find the matching skin rows.
    EXPECT_GE(row->Skin, 0) << name;
    EXPECT_LE(row->Skin, 3) << name;
  }
}

TEST_F(TablesContentTest, EverySkinOfEveryKindHasARowWithItsOwnNumber) {
  auto skins = SkinItemTemplateData::Instance();
  std::set<int32_t> numbers;
  size_t expected = 0;
  for (const auto& item : ItemsTemplateData::Instance()->data) {
    // A kind "Dress" with Skin 3 needs rows Dress_1, Dress_2 and Dress_3; a kind with Skin 0 adds
    // nothing to expected.
    for (int32_t n = 1; n <= item->Skin; ++n, ++expected) {
      auto skin = skins->Tem(item->key + "_" + std::to_string(n));
      ASSERT_NE(skin, nullptr) << item->key << "_" << n;
      // The set spans all kinds, so an index may not repeat even between two different kinds.
      EXPECT_TRUE(numbers.insert(skin->index).second) << "skin number " << skin->index << " used twice";
      EXPECT_FALSE(skin->description.empty()) << skin->key;
      EXPECT_FALSE(skin->iconPath.empty()) << skin->key;
    }
  }
  // Each expected row was found above, so a larger table means leftover rows, such as a Dress_4
  // when Skin is 3.
  EXPECT_EQ(skins->data.size(), expected) << "skin rows for looks no kind has";
}

TEST_F(TablesContentTest, EveryOfferNamesAKindAndOneOfItsSkins) {
  auto offers = ItemsStoreTemplateData::Instance();
  // Without this an empty table would skip the loop and pass.
  ASSERT_FALSE(offers->data.empty());
  for (const auto& offer : offers->data) {
    ItemType kind, basket;
    ASSERT_TRUE(TryParseItemType(offer->item, kind)) << offer->key;
    ASSERT_TRUE(TryParseItemType(offer->replace, basket)) << offer->key;
    // The offer's type is the skin number: item "Dress" with type 2 must lead to the row Dress_2.
    auto skin = SkinItemTemplateData::Instance()->Tem(offer->item + "_" + std::to_string(offer->type));
    ASSERT_NE(skin, nullptr) << offer->key;
    EXPECT_FALSE(skin->path.empty()) << offer->key;
    EXPECT_TRUE(offer->rv || offer->price > 0) << offer->key << " is free";
    // rfind starting at position 0 can only match at the very start, so this is a prefix test.
    EXPECT_EQ(offer->key.rfind("level", 0), 0u) << offer->key;
  }
}

TEST_F(TablesContentTest, EveryLevelHasABasketRowAndAFewLaterLevelsABasketTask) {
  std::vector<int> tasked;
  for (int level = 1; level <= 30; ++level) {
    auto row = BasketTemplateData::Instance()->Tem("level" + std::to_string(level));
    ASSERT_NE(row, nullptr) << level;
    EXPECT_GE(row->TaskTime, 0) << level;
    // Levels are collected in ascending order, so the final comparison pins exactly which ones
    // have a task; a TaskTime of 0 means none.
    if (row->TaskTime > 0) tasked.push_back(level);
  }
  // The guided first levels carry none.
  EXPECT_EQ(tasked, (std::vector<int>{8, 16, 20, 26}));
}

TEST_F(TablesContentTest, SoundsTheGamePlaysHaveRows) {
  for (const char* key :
       {"BGM:bg", "Common:button", "SFX:box", "SFX:Basketup", "SFX:fireworks", "SFX:score"}) {
    auto row = SoundTemplateData::Instance()->Tem(key);
    ASSERT_NE(row, nullptr) << key;
    EXPECT_FALSE(row->Name.empty()) << key;
    EXPECT_GT(row->Volume, 0.0f) << key;
  }
  // The row is used without a null check because the loop above has already asserted that it
  // exists.
  EXPECT_TRUE(SoundTemplateData::Instance()->Tem("BGM:bg")->IsLoop);
}

}  // namespace
