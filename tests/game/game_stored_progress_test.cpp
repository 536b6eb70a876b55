// The stored progress on a real settings file: writes that belong together
// (the level and the loop count at the end of level 30, the welcome award
// and its mark) are never committed apart, and odd stored values (out of
// range, text) are read into range without being overwritten.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "game/stored_keys.h"
#include "game_fixture.h"

namespace {

namespace fs = std::filesystem;
using game_fixture::GameTest;

// Gives each test its own SQLite settings file in a temporary directory. The game writes through
// the engine's store, while the helpers open separate connections to the same file, so they see
// what is on disk and not what the store holds in memory.
class GameStoredProgressTest : public GameTest {
 protected:
  GameStoredProgressTest() {
    // mkdtemp fills in the X characters in place, so it needs a writable buffer. The path it
    // returns points into that buffer and is copied into dir_ before the string goes.
    std::string tmpl = (fs::temp_directory_path() / "tn-game-store-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
    // The store is swapped before a test body loads a scene, so the game's first reads already
    // come from this file.
    e().SetPrefs(engine::PrefsStore::Open(dir_));
  }
  ~GameStoredProgressTest() override {
    // The error_code overload reports failure without throwing, which matters in a destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path File() const { return dir_ / engine::PrefsStore::kFileName; }

  // What is committed under `key`, as another process (or the next run after
  // a kill) would read it.
  std::string Committed(const std::string& key) const {
    sqlite3* db = nullptr;
    // Stays "absent" when the file cannot be opened or has no row for the key, so a missing value
    // can be compared like any other.
    std::string value = "absent";
    // A second connection sees only committed transactions, which is what lets the tests catch a
    // half-finished pair of writes. Read-only mode also keeps it from creating the file.
    if (sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr);
      sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      // SQLite converts the column to text whatever its storage class, so integer and text rows
      // compare alike. The pointer dies with the statement, so the value is copied before
      // sqlite3_finalize.
      if (sqlite3_step(s) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return value;
  }

  // Writes rows as another program might have: "key, type, value" each.
  void StoreRows(const std::vector<std::string>& rows) {
    std::string sql;
    // Each row is pasted in as SQL literals, so the declared type and the stored value can
    // disagree, as in 'int' with '1500'. The prefs table must already exist, since nothing here
    // creates it.
    for (const std::string& row : rows)
      sql += "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (" + row + ");";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
  }

 private:
  fs::path dir_;
};

TEST_F(GameStoredProgressTest, TheLevelAndTheLoopCountAtTheEndOfLevelThirtyCommitTogether) {
  GameManager& gm = Load(30, 0);
  std::vector<std::string> seen;
  // The hook runs as either key is written and records the committed level and loop at that
  // moment. Separate commits would show up as a second entry that differs from the first.
  e().prefs().SetWriteHook([&](const std::string& key) {
    if (key == GameManager::levelSaveKey || key == GameManager::levelLoopKey)
      seen.push_back(Committed(GameManager::levelSaveKey) + "/" + Committed(GameManager::levelLoopKey));
  });
  Tap(gm.tapToStart);
  gm.RewardedWatched();  // skipped: the success screen opens and the level advances
  e().prefs().SetWriteHook({});
  ASSERT_TRUE(Success::Instance);
  // A kill after either write leaves level 30 of loop 0, never level 30 of loop 1.
  EXPECT_EQ(seen, (std::vector<std::string>{"30/0", "30/0"}));
  // Afterwards both values have moved together: the loop goes from 0 to 1 and the level restarts
  // at 3, not at 1.
  EXPECT_EQ(Committed(GameManager::levelSaveKey) + "/" + Committed(GameManager::levelLoopKey), "3/1");
}

TEST_F(GameStoredProgressTest, TheWelcomeAwardAndItsMarkCommitTogether) {
  std::vector<std::string> seen;
  // The award is given while the first scene loads, so the hook must be in place before Load.
  e().prefs().SetWriteHook([&](const std::string& key) {
    if (key == "Player_FirstAward" || key == GameManager::CurrencySaveKey)
      seen.push_back(Committed(kFirstAward.key) + "/" + Committed(GameManager::CurrencySaveKey));
  });
  Load(1);
  e().prefs().SetWriteHook({});
  // One entry for each of the two writes. Neither sees a committed row, so a kill in between can
  // neither lose the award nor grant it twice.
  EXPECT_EQ(seen, (std::vector<std::string>{"absent/absent", "absent/absent"}));
  EXPECT_EQ(Committed(kFirstAward.key) + "/" + Committed(GameManager::CurrencySaveKey), "1/200");
}

// Odd rows put in the store, and the values and labels the game should derive from them.
struct OddProgress {
  const char* name;
  std::vector<std::string> rows;  // besides the welcome award's mark
  int32_t level, loop;            // what the game plays
  const char* title;
  int32_t cash;
  const char* cashLabel;
  friend void PrintTo(const OddProgress& c, std::ostream* os) { *os << c.name; }
};

class GameOddProgressTest : public GameStoredProgressTest,
                            public ::testing::WithParamInterface<OddProgress> {};

TEST_P(GameOddProgressTest, IsReadIntoRangeAndLeftAsStored) {
  const OddProgress& c = GetParam();
  std::vector<std::string> rows = c.rows;
  // With the mark present, the load grants no welcome award. Otherwise 200 would be added to the
  // cash and its row rewritten, upsetting both the expected amounts and the unchanged check.
  rows.push_back("'Player_FirstAward', 'int', 1");
  StoreRows(rows);
  std::vector<std::string> before;
  // Keys without a row are recorded as "absent", so the later comparison also fails if the game
  // writes a default for them.
  for (const char* key : {GameManager::levelSaveKey, GameManager::levelLoopKey, GameManager::CurrencySaveKey})
    before.push_back(Committed(key));

  GameManager& gm = LoadScene();
  EXPECT_EQ(GameManager::level, c.level);
  EXPECT_EQ(gm.tempLevel, c.level);
  EXPECT_EQ(GameManager::loop, c.loop);
  EXPECT_EQ(gm.levelText->text(), c.title);
  EXPECT_EQ(gm.Cash, c.cash);
  EXPECT_EQ(gm.cashText->text(), c.cashLabel);
  // The running level number is stored under its own key and must agree with the title, so it is
  // left out of the unchanged check.
  EXPECT_EQ(std::string("LEVEL ") + std::to_string(engine::PlayerPrefs::GetInt(kCurrentGameLevel.key)),
            c.title);
  // Reading changed nothing that was stored.
  std::vector<std::string> after;
  for (const char* key : {GameManager::levelSaveKey, GameManager::levelLoopKey, GameManager::CurrencySaveKey})
    after.push_back(Committed(key));
  EXPECT_EQ(after, before);
}

// Out-of-range numbers go to the nearest limit: 3000000000 becomes INT32_MAX, with the label
// capped at 999999, level 31 becomes 30 and loop -2 becomes 0. Numeric text is parsed whatever the
// row's type, and text that is no number counts as 0. In LoopAsAFloat a repeated loop covers
// levels 3 to 30, which is 28 levels, so level 5 of loop 1 is titled 5 + 28 = 33.
INSTANTIATE_TEST_SUITE_P(
    Stored, GameOddProgressTest,
    ::testing::Values(
        OddProgress{"CashBeyondInt32",
                    {"'TidyNest_PlayerCash', 'int', 3000000000"},
                    1,
                    0,
                    "LEVEL 1",
                    INT32_MAX,
                    "999999"},
        OddProgress{"CashAsText", {"'TidyNest_PlayerCash', 'string', '1500'"}, 1, 0, "LEVEL 1", 1500, "1500"},
        OddProgress{
            "CashAsTextInAnIntRow", {"'TidyNest_PlayerCash', 'int', '1500'"}, 1, 0, "LEVEL 1", 1500, "1500"},
        OddProgress{"NegativeCash", {"'TidyNest_PlayerCash', 'int', -40"}, 1, 0, "LEVEL 1", 0, "0"},
        OddProgress{
            "CashThatIsNoNumber", {"'TidyNest_PlayerCash', 'string', 'lots'"}, 1, 0, "LEVEL 1", 0, "0"},
        OddProgress{"LevelBeyondThirty", {"'TidyNest_PlayerLevel', 'int', 31"}, 30, 0, "LEVEL 30", 0, "0"},
        OddProgress{"LevelBelowOne", {"'TidyNest_PlayerLevel', 'int', -3"}, 1, 0, "LEVEL 1", 0, "0"},
        OddProgress{"LevelAsText", {"'TidyNest_PlayerLevel', 'string', '2'"}, 2, 0, "LEVEL 2", 0, "0"},
        OddProgress{"NegativeLoop",
                    {"'TidyNest_PlayerLevel', 'int', 5", "'TidyNest_PlayerLoop', 'int', -2"},
                    5,
                    0,
                    "LEVEL 5",
                    0,
                    "0"},
        OddProgress{"LoopAsAFloat",
                    {"'TidyNest_PlayerLevel', 'int', 5", "'TidyNest_PlayerLoop', 'float', 1.0"},
                    5,
                    1,
                    "LEVEL 33",
                    0,
                    "0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameStoredProgressTest, AClampedValueIsSaidOnce) {
  StoreRows({"'TidyNest_PlayerLevel', 'int', 31", "'Player_FirstAward', 'int', 1"});
  // The capture starts before the load, so it covers every read of the level made while the scene
  // starts; the count of 1 shows that repeated reads do not repeat the message.
  engine::LogCapture log;
  LoadScene();
  EXPECT_EQ(log.Count("stored level 31 is outside 1..30; using 30"), 1)
      << testing::PrintToString(log.texts());
}

}  // namespace
