/*
 * Checks how config tables are loaded, looked up, replaced and reported on when they fail, using
 * small fixture tables. Instance() hands out the current table and loads the default path when
 * none is loaded, while Reload swaps in another path. Tem finds one row by its whole key and Lis
 * finds a key with its colon children. The loaded tables and the language bucket choice are shared
 * by the whole process, so the base fixture resets them around each test, and the one test without
 * that fixture resets the tables itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config_tables.h"
#include "engine/log.h"
#include "tables_fixture.h"

using namespace engine;

namespace {

class TablesTest : public TablesEngineTest {};

// Keeps the order of the rows, so comparing two results checks order as well as content. It is a
// template so that it accepts any range of pointer-like rows with a key.
template <class Rows>
std::vector<std::string> Keys(const Rows& rows) {
  std::vector<std::string> keys;
  for (const auto& row : rows) keys.push_back(row->key);
  return keys;
}

// Length 1, Width 2 and Height 4 differ on purpose in effect: a reader that mixed up two of them
// would fail here. The wardrobe row adds booleans and fractions.
TEST_F(TablesTest, RowReadsEveryField) {
  auto dress = ItemsTemplateData::Instance()->Tem("Dress");
  ASSERT_NE(dress, nullptr);
  EXPECT_EQ(dress->remark, "hanging dress");
  EXPECT_EQ(dress->ItemPath, "Prefabs/Items/");
  EXPECT_EQ(dress->RedPath, "Prefabs/Items/Red/");
  EXPECT_EQ(dress->Length, 1);
  EXPECT_EQ(dress->Width, 2);
  EXPECT_EQ(dress->Height, 4);
  EXPECT_FLOAT_EQ(dress->Weight, 2.5f);
  EXPECT_EQ(dress->Skin, 3);

  auto wardrobe = WardrobeTemplateData::Instance()->Tem("level1_2");
  ASSERT_NE(wardrobe, nullptr);
  EXPECT_EQ(wardrobe->Index, 2);
  EXPECT_EQ(wardrobe->Length, 3);
  EXPECT_EQ(wardrobe->Width, 3);
  EXPECT_EQ(wardrobe->Height, 2);
  EXPECT_TRUE(wardrobe->IgnoreWidth);
  EXPECT_FALSE(wardrobe->IgnoreHeight);
  EXPECT_TRUE(wardrobe->NeedRv);
  EXPECT_FLOAT_EQ(wardrobe->CashHeight, 1.5f);
  EXPECT_TRUE(wardrobe->Task);
  EXPECT_EQ(wardrobe->TaskTime, 45);
  EXPECT_FLOAT_EQ(wardrobe->LockHeight, 2.25f);
}

// An absent field leaves its default and keeps the row, unlike a field of the wrong type, which
// drops the row. Height 3 shows that the row itself was read.
TEST_F(TablesTest, MissingFieldsKeepDefaults) {
  auto shirt = ItemsTemplateData::Instance()->Tem("Shirt");
  ASSERT_NE(shirt, nullptr);
  EXPECT_EQ(shirt->Height, 3);
  EXPECT_EQ(shirt->remark, "");
  EXPECT_EQ(shirt->RedPath, "");
  EXPECT_EQ(shirt->Weight, 0.0f);
  EXPECT_EQ(shirt->Skin, 0);
}

TEST_F(TablesTest, TemMatchesTheWholeKeyExactly) {
  struct Case {
    const char* key;
    bool found;
  };
  // The near misses cover letter case, a shortened key, a trailing space and the empty key; none
  // of them is trimmed or folded into a match.
  for (const Case& c : {Case{"Dress", true}, Case{"xiehe", true}, Case{"dress", false}, Case{"DRESS", false},
                        Case{"Dres", false}, Case{"Dress ", false}, Case{"Xiehe", false}, Case{"", false}}) {
    auto row = ItemsTemplateData::Instance()->Tem(c.key);
    EXPECT_EQ(row != nullptr, c.found) << "key '" << c.key << "'";
    if (row) {
      EXPECT_EQ(row->key, c.key);
    }
  }
}

// Parts are joined before the lookup, so Tem("level1", "a", "b") asks for the key "level1:a:b".
// String literals and std::string can be mixed.
TEST_F(TablesTest, TemJoinsKeyPartsWithColons) {
  auto table = BasketTemplateData::Instance();
  auto row = table->Tem("level1", "a");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->TaskTime, 31);
  ASSERT_NE(table->Tem(std::string("level1"), "a", "b"), nullptr);
  EXPECT_EQ(table->Tem("level1", "a", "b")->TaskTime, 32);
  EXPECT_EQ(table->Tem("level1", "b"), nullptr);
}

TEST_F(TablesTest, LisReturnsTheKeyAndItsColonChildrenInContentOrder) {
  struct Case {
    std::vector<std::string> parts;
    std::vector<std::string> keys;
  };
  // A match must be the whole key or continue with a colon. That is why "level1" does not pull in
  // "level10", and "level" finds nothing although several keys begin with it.
  const std::vector<Case> cases = {
      {{"level1"}, {"level1", "level1:a", "level1:a:b"}},
      {{"level10"}, {"level10"}},
      {{"level1", "a"}, {"level1:a", "level1:a:b"}},
      {{"level"}, {}},
      {{"level3"}, {}},
  };
  auto table = BasketTemplateData::Instance();
  for (const Case& c : cases) {
    // The number of key parts is fixed at compile time, so the call is picked by size. A case with
    // three parts would need another branch here.
    std::vector<std::string> got =
        c.parts.size() == 1 ? Keys(table->Lis(c.parts[0])) : Keys(table->Lis(c.parts[0], c.parts[1]));
    EXPECT_EQ(got, c.keys) << "query " << ::testing::PrintToString(c.parts);
  }
}

TEST_F(TablesTest, IndexHoldsOneEnglishBucketWithEveryRow) {
  auto table = BasketTemplateData::Instance();
  const auto& index = table->msData();
  // Asserted, not just expected, because begin() is dereferenced next and an empty index has no
  // first entry.
  ASSERT_EQ(index.size(), 1u);
  ASSERT_EQ(index.begin()->first, "english");
  EXPECT_EQ(Keys(index.begin()->second.rows()), Keys(table->data));
  EXPECT_EQ(table->data.size(), 5u);
}

// Reload puts a new table in place and does not alter the old one, so a held handle keeps
// answering from the old rows while a fresh Instance() call sees the new ones.
TEST_F(TablesTest, ReloadAnswersEveryLaterLookupFromTheNewTable) {
  auto before = WardrobeTemplateData::Instance();
  auto oldRow = before->Tem("level1_1");
  ASSERT_NE(oldRow, nullptr);
  ASSERT_EQ(oldRow->Index, 1);

  ASSERT_TRUE(WardrobeTemplateData::Reload("Config/WardrobeTemplateNewData"));

  // A caller that only ever reads Instance() sees the new table.
  auto row = WardrobeTemplateData::Instance()->Tem("level1_1");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Index, 7);
  EXPECT_TRUE(row->IgnoreHeight);
  EXPECT_NE(WardrobeTemplateData::Instance()->Tem("level2_1"), nullptr);
  // The new table replaces the old one and is not merged into it: level1_2 exists only in the
  // table held by before.
  EXPECT_EQ(WardrobeTemplateData::Instance()->Tem("level1_2"), nullptr);
  EXPECT_EQ(WardrobeTemplateData::Instance()->path(), "Config/WardrobeTemplateNewData");

  // What was taken before the reload is still whole.
  EXPECT_EQ(oldRow->Index, 1);
  EXPECT_EQ(oldRow->Length, 4);
  ASSERT_NE(before->Tem("level1_2"), nullptr);
  EXPECT_EQ(before->Tem("level1_2")->TaskTime, 45);

  // Other tables are untouched.
  EXPECT_NE(ItemsTemplateData::Instance()->Tem("Dress"), nullptr);
}

TEST_F(TablesTest, AnyLanguageOrCustomBucketStillFindsEveryRow) {
  struct Case {
    const char* customKey;
    const char* language;  // nullptr: no settings record yet
  };
  // The index holds only an "english" bucket, so choices such as "French" or "chinese" name a
  // bucket that does not exist and must still reach the same rows.
  for (const Case& c : {Case{"", nullptr}, Case{"", "French"}, Case{"", "ChineseSimplified"},
                        Case{"", "English"}, Case{"chinese", nullptr}, Case{"english", "Japanese"}}) {
    ConfigConstants::customKey = c.customKey;
    if (c.language) {
      std::string name = c.language;
      // The source is called after this block ends, so the lambda holds its own copy of name; a
      // reference would dangle.
      SetLanguageBucketSource([name] { return name; });
    } else {
      SetLanguageBucketSource({});
    }
    auto table = BasketTemplateData::Instance();
    auto row = table->Tem("level10");
    ASSERT_NE(row, nullptr) << c.customKey << " / " << (c.language ? c.language : "-");
    EXPECT_EQ(row->TaskTime, 90);
    EXPECT_EQ(Keys(table->Lis("level1")), (std::vector<std::string>{"level1", "level1:a", "level1:a:b"}));
  }
}

TEST_F(TablesTest, LanguageBucketIsTheLowerCasedLanguageName) {
  // No source is set at this point, so this is the default bucket.
  EXPECT_EQ(CurrentLanguageBucket(), "english");
  SetLanguageBucketSource([] { return std::string("ChineseTraditional"); });
  EXPECT_EQ(CurrentLanguageBucket(), "chinesetraditional");
}

TEST_F(TablesTest, EmptyPathIsRefusedAndChangesNothing) {
  auto before = ItemsTemplateData::Instance();
  LogCapture log;
  EXPECT_FALSE(ItemsTemplateData::Reload(""));
  EXPECT_TRUE(log.Contains("Error Empty Path"));
  // Comparing the handles shows that the very same table object is still in use, not an equal copy
  // loaded again.
  EXPECT_EQ(ItemsTemplateData::Instance(), before);
}

// A failed reload does not keep the previous table, nor does the failed path stick: the next
// Instance() call goes back to the default path.
TEST_F(TablesTest, MissingPathEmptiesTheTableAndTheNextReadRetriesTheDefault) {
  ASSERT_NE(ItemsTemplateData::Instance()->Tem("Dress"), nullptr);
  LogCapture log;
  EXPECT_FALSE(ItemsTemplateData::Reload("Config/ItemsTemplateMissing"));
  EXPECT_TRUE(log.Contains("Config/ItemsTemplateMissing format not RIGHT or not EXIST!"));
  EXPECT_FALSE(ItemsTemplateData::IsLoaded());

  auto again = ItemsTemplateData::Instance();
  EXPECT_TRUE(ItemsTemplateData::IsLoaded());
  EXPECT_EQ(again->path(), "Config/ItemsTemplateData");
  EXPECT_NE(again->Tem("Dress"), nullptr);
}

TEST_F(TablesTest, MissingDefaultTableReadsAsEmptyAndIsRetriedOnEveryRead) {
  LogCapture log;
  auto table = PrincessWardrobeTemplateData::Instance();
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->data.empty());
  EXPECT_EQ(table->Tem("level1_1"), nullptr);
  EXPECT_TRUE(table->Lis("level1").empty());
  PrincessWardrobeTemplateData::Instance();
  // One line for each of the two Instance() calls. Tem and Lis on the handle already held do not
  // trigger another load.
  EXPECT_EQ(log.Count("Config/PrincessWardrobeTemplateData format not RIGHT or not EXIST!"), 2);
}

TEST_F(TablesTest, MalformedTableEmptiesTheTable) {
  for (const char* path : {"Config/NotJson", "Config/NotArray"}) {
    // The good table is loaded again on each pass, so that IsLoaded() turning false can only come
    // from the bad path that follows.
    ASSERT_TRUE(ItemsTemplateData::Reload("Config/ItemsTemplateData"));
    LogCapture log;
    EXPECT_FALSE(ItemsTemplateData::Reload(path)) << path;
    EXPECT_TRUE(log.Contains(std::string(path) + " format not RIGHT or not EXIST!")) << path;
    EXPECT_EQ(log.Count("format not RIGHT"), 1) << path;
    EXPECT_FALSE(ItemsTemplateData::IsLoaded()) << path;
  }
}

// Both fixtures hold a good Dress row and a bad second row: only the bad row
// goes, with one error line that names the table, the row and the field.
TEST_F(TablesTest, ABadRowIsSkippedAndTheOtherRowsStay) {
  struct Case {
    const char* path;
    const char* line;
  };
  // Rows are numbered from zero in the log, so the bad second row appears as "row 1". The key is
  // given only when the row is a record that has one.
  const Case cases[] = {
      {"Config/WrongFieldType",
       "Config/WrongFieldType row 1 (key \"Shirt\"): field 'Length': expected a whole number"},
      {"Config/RowNotRecord", "Config/RowNotRecord row 1: expected a record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    // A skipped row is not a failed load: Reload still returns true and the table keeps the
    // remaining row.
    ASSERT_TRUE(ItemsTemplateData::Reload(c.path));
    auto table = ItemsTemplateData::Instance();
    ASSERT_EQ(table->data.size(), 1u);
    ASSERT_NE(table->Tem("Dress"), nullptr);
    EXPECT_EQ(table->Tem("Dress")->Height, 4);
    EXPECT_EQ(table->Tem("Shirt"), nullptr);
    // Only warnings and above are gathered, so lower-level lines cannot upset the count of exactly
    // one.
    std::vector<std::string> errors;
    for (const LogLine& line : log.lines())
      if (line.level >= LogLevel::Warning) errors.push_back(line.text);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(c.line), std::string::npos) << errors[0];
    EXPECT_EQ(log.Count("format not RIGHT"), 0);
  }
}

// The rows stay in data, but the index comes out empty, so even the lookup of "Shirt" finds
// nothing.
TEST_F(TablesTest, DuplicateKeyFailsEveryLookupAndSaysWhichKey) {
  ASSERT_TRUE(ItemsTemplateData::Reload("Config/DuplicateKeys"));
  // Capturing starts after the reload, so the error seen here comes from using the table. It
  // appears once, although four lookups follow.
  LogCapture log;
  auto table = ItemsTemplateData::Instance();
  EXPECT_EQ(table->data.size(), 3u);
  EXPECT_EQ(table->Tem("Dress"), nullptr);
  EXPECT_EQ(table->Tem("Shirt"), nullptr);
  EXPECT_TRUE(table->Lis("Shirt").empty());
  EXPECT_TRUE(table->msData().empty());
  std::vector<std::string> errors;
  for (const LogLine& line : log.lines()) {
    if (line.level == LogLevel::Error) errors.push_back(line.text);
  }
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("Config/DuplicateKeys"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\"Dress\""), std::string::npos) << errors[0];
}

// Rows returned by Tem and Lis stay alive on their own, even after their table has been replaced
// by a failed load and then all tables have been reset.
TEST_F(TablesTest, RowsTakenBeforeAFailedReloadStayValid) {
  auto dress = ItemsTemplateData::Instance()->Tem("Dress");
  auto baskets = BasketTemplateData::Instance()->Lis("level1");
  ASSERT_NE(dress, nullptr);
  ASSERT_EQ(baskets.size(), 3u);
  LogCapture quiet;
  ItemsTemplateData::Reload("Config/NotJson");
  BasketTemplateData::Reload("Config/Missing");
  ResetAllTables();
  EXPECT_EQ(dress->Height, 4);
  EXPECT_EQ(dress->ItemPath + dress->key, "Prefabs/Items/Dress");
  EXPECT_EQ(baskets[1]->TaskTime, 31);
}

// Uses plain TEST because the fixture would create an engine with a content root. The tables are
// therefore reset by hand, first to drop anything already loaded and last to leave nothing behind.
TEST(TablesNoEngine, LoadingWithoutContentRootFailsCleanly) {
  ResetAllTables();
  LogCapture log;
  {
    // The inner block destroys the engine before the second read, giving two separate cases: an
    // engine with no root, then no engine. Each read tries to load again, hence two log lines.
    Engine e;  // no content root
    EXPECT_TRUE(ItemsTemplateData::Instance()->data.empty());
  }
  EXPECT_TRUE(ItemsTemplateData::Instance()->data.empty());  // no engine at all
  EXPECT_EQ(log.Count("Config/ItemsTemplateData format not RIGHT or not EXIST!"), 2);
  ResetAllTables();
}

}  // namespace
