// The princess layouts: seven of them, written under
// "prefabs/princesslevel/" as princess levels, each wardrobe with its row of
// the princess wardrobe table (and none of the ordinary one), and every one
// finished by the solver on the build's content, as `tidynest-tool solve`
// would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/serialize.h"
#include "tools/level_gen/design.h"
#include "tools/solver/solver.h"

namespace fs = std::filesystem;
using engine::Json;

namespace {

// Parses with exceptions turned off: a missing file reads as empty text, and empty or malformed
// text gives a discarded value. The callers' is_array() and is_object() assertions then fail with
// a plain message instead of a throw.
Json ReadJson(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str(), nullptr, false);
}

// Scans the rows one by one. A row without a "key" counts as having an empty one, so it matches no
// level key, but each row must be an object for value() to work.
bool HasKey(const Json& table, const std::string& key) {
  for (const Json& row : table)
    if (row.value("key", std::string()) == key) return true;
  return false;
}

TEST(PrincessLevels, SevenLayoutsEachWithItsOwnTableRows) {
  const std::vector<level_gen::LevelDesc> levels = level_gen::PrincessLevels();
  ASSERT_EQ(levels.size(), 7u);
  const Json princessTable =
      ReadJson(fs::path(TN_SOURCE_DIR) / "assets/config/princesswardrobetemplatedata.json");
  ASSERT_TRUE(princessTable.is_array());
  size_t rows = 0;
  for (const level_gen::LevelDesc& l : levels) {
    SCOPED_TRACE("layout " + std::to_string(l.number));
    EXPECT_TRUE(l.princess);
    const Json prefab = ReadJson(fs::path(TN_SOURCE_DIR) / ("assets/prefabs/princesslevel/level" +
                                                            std::to_string(l.number) + ".prefab"));
    ASSERT_TRUE(prefab.is_object());
    EXPECT_EQ(prefab["components"][0]["type"], "LevelController");
    EXPECT_EQ(prefab["components"][0]["fields"]["princess"], true);
    // Wardrobe numbers in the keys start at 1: layout 2 with three wardrobes needs level2_1,
    // level2_2 and level2_3.
    for (size_t i = 1; i <= l.wardrobes.size(); ++i)
      EXPECT_TRUE(HasKey(princessTable, "level" + std::to_string(l.number) + "_" + std::to_string(i))) << i;
    rows += l.wardrobes.size();
  }
  // The loop finds missing rows and this count finds leftover ones. Rows for a removed wardrobe
  // would pass the lookups but make the table larger than the sum.
  EXPECT_EQ(princessTable.size(), rows) << "one row per wardrobe of a layout, nothing else";
}

class PrincessLayoutSolved : public ::testing::TestWithParam<int> {};

TEST_P(PrincessLayoutSolved, TheSolverFinishesIt) {
  solver::SolveOptions options;
  options.assetsRoot = TN_ASSETS_DIR;
  options.levelFile = fs::path(TN_SOURCE_DIR) /
                      ("assets/prefabs/princesslevel/level" + std::to_string(GetParam()) + ".prefab");
  const solver::SolveResult result = solver::Solve(options);
  EXPECT_TRUE(result.solved) << result.reason;
  // A level that counts as finished without a single item placed would pass the check above, so
  // the plan must hold at least one placement.
  EXPECT_GT(result.plan.placements(), 0);
}

// Range leaves out its end, so this runs layouts 1 to 7. Keep it in step with the count of seven
// asserted above.
INSTANTIATE_TEST_SUITE_P(Layouts, PrincessLayoutSolved, ::testing::Range(1, 8));

}  // namespace
