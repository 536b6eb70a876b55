// Typed stored keys: absent, wrong type and out of range all read as the
// key's default, the last two with one log line per key and run.
#include "engine/stored_key.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/prefs.h"
#include "engine/run_state.h"

namespace {

// The three numbers are the default, the lowest and the highest value: 1 and 10 read back as
// stored, while 11 and -3 give the default 1.
constexpr StoredIntKey kPage{"test_page", 1, 1, 10};
// The default -1 lies outside the range 0 to 2, so a star that was never stored reads differently
// from a stored 0.
constexpr StoredIntPattern kStar{"star{0}", -1, 0, 2};
constexpr StoredIntPattern kOwned{"{0}_{1}", 0, 0, 1};
constexpr StoredStringKey kName{"test_name", "none"};

class StoredKeyTest : public ::testing::Test {
 protected:
  // Settings in memory start each test with no stored keys, and the reset lets a key that an
  // earlier test already reported log again.
  StoredKeyTest() {
    engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{});
    engine_->SetPrefs(engine::PrefsStore::InMemory());
    engine::ResetRunState();
  }
  ~StoredKeyTest() override { engine::ResetRunState(); }

  std::unique_ptr<engine::Engine> engine_;
  engine::LogCapture log_;
};

struct ReadCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can't capture anything.
  void (*store)();
  int32_t expected;
  int logLines;
};

class StoredKeyRead : public StoredKeyTest, public ::testing::WithParamInterface<ReadCase> {};

// The default 1 is also the low end of the range, so the value alone can't tell "lowEnd" from a
// refused number; the count of log lines does, 0 against 1.
TEST_P(StoredKeyRead, ReadsTheValueOrTheDefault) {
  GetParam().store();
  EXPECT_EQ(ReadInt(kPage), GetParam().expected);
  EXPECT_EQ(ReadInt(kPage), GetParam().expected);  // a second read logs nothing more
  EXPECT_EQ(log_.Count("\"test_page\""), GetParam().logLines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredKeyRead,
    ::testing::Values(ReadCase{"absent", [] {}, 1, 0},
                      ReadCase{"inRange", [] { engine::PlayerPrefs::SetInt("test_page", 7); }, 7, 0},
                      ReadCase{"lowEnd", [] { engine::PlayerPrefs::SetInt("test_page", 1); }, 1, 0},
                      ReadCase{"highEnd", [] { engine::PlayerPrefs::SetInt("test_page", 10); }, 10, 0},
                      ReadCase{"beyond", [] { engine::PlayerPrefs::SetInt("test_page", 11); }, 1, 1},
                      ReadCase{"negative", [] { engine::PlayerPrefs::SetInt("test_page", -3); }, 1, 1},
                      ReadCase{"lowestInt", [] { engine::PlayerPrefs::SetInt("test_page", INT32_MIN); }, 1,
                               1},
                      ReadCase{"text", [] { engine::PlayerPrefs::SetString("test_page", "5"); }, 1, 1},
                      ReadCase{"float", [] { engine::PlayerPrefs::SetFloat("test_page", 5.0f); }, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// 99 is above the highest value 10, so each run logs one line, and the reset between the reads
// makes that two.
TEST_F(StoredKeyTest, TheLogLineComesBackInTheNextRun) {
  engine::PlayerPrefs::SetInt("test_page", 99);
  ReadInt(kPage);
  engine::ResetRunState();
  ReadInt(kPage);
  EXPECT_EQ(log_.Count("\"test_page\""), 2);
}

TEST_F(StoredKeyTest, PatternsFillTheirPlaces) {
  EXPECT_EQ(kStar.For(87).key, "star87");
  EXPECT_EQ(kOwned.For("Dress", "2").key, "Dress_2");
  WriteInt(kStar.For(3), 2);
  // The fallback -9 is neither the written 2 nor the key's own default, so getting 2 proves the
  // write landed under "star3".
  EXPECT_EQ(engine::PlayerPrefs::GetInt("star3", -9), 2);
  EXPECT_EQ(ReadInt(kStar.For(3)), 2);
  EXPECT_EQ(ReadInt(kStar.For(4)), -1);  // absent: no star yet
  EXPECT_FALSE(IsStored(kStar.For(4)));
  // One above the highest value 2, stored past the typed key, so the read falls back to -1.
  engine::PlayerPrefs::SetInt("star5", 3);
  EXPECT_EQ(ReadInt(kStar.For(5)), -1);
}

TEST_F(StoredKeyTest, TextKeysReadTheirTextOrTheDefault) {
  EXPECT_EQ(ReadString(kName), "none");
  WriteString(kName, "Ada");
  EXPECT_EQ(ReadString(kName), "Ada");
  // The number replaces the text under the same name, so the next read finds the wrong type. The
  // first read found nothing stored and logged nothing, which leaves one line in all.
  engine::PlayerPrefs::SetInt("test_name", 4);
  EXPECT_EQ(ReadString(kName), "none");
  EXPECT_EQ(log_.Count("\"test_name\""), 1);
}

}  // namespace
