// Levels whose tables have holes still load and play what they can: a
// wardrobe without a table row, a basket kind without an item row, a skin row
// without a model path. Each is logged as the game logs it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/config_tables.h"
#include "core/core_components.h"
#include "core/level_controller.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "tools/solver/level_session.h"
#include "tools/solver/pointer_driver.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(TN_SOURCE_DIR) / "tests/fixtures/levels";

// A copy of the fixture content whose tables `edit` may change.
class BadContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tidynest-bad-content-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::copy(kFixtures, root_, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Rewrites one table through `edit`, which gets the array of rows.
  void EditTable(const std::string& file, const std::function<void(engine::Json&)>& edit) {
    fs::path path = root_ / "config" / file;
    engine::Json rows = engine::Json::parse(std::ifstream(path));
    edit(rows);
    std::ofstream(path) << rows.dump(2);
  }
  static void DropRow(engine::Json& rows, const std::string& key) {
    for (auto it = rows.begin(); it != rows.end(); ++it)
      if ((*it)["key"] == key) {
        rows.erase(it);
        return;
      }
    FAIL() << "no row " << key;
  }

  fs::path root_;
};

}  // namespace

TEST_F(BadContentTest, LevelWithMissingRowsStartsAndTheOtherWardrobesOpen) {
  EditTable("wardrobetemplatedata.json", [](engine::Json& rows) { DropRow(rows, "level1_1"); });
  EditTable("itemstemplatedata.json", [](engine::Json& rows) { DropRow(rows, "Towel"); });
  engine::EngineConfig config;
  config.assetsRoot = root_;
  engine::Engine e(config);
  ResetAllTables();
  RegisterCoreComponents();
  engine::LogCapture logs;

  std::string error;
  auto session = solver::LevelSession::Open(root_ / "prefabs/level/level1.prefab", error);
  ASSERT_TRUE(session) << error;
  ASSERT_TRUE(session->Start());
  EXPECT_EQ(logs.Count("Check WardrobeTemplateData!level1_1!"), 1);
  EXPECT_GE(logs.Count("Check ItemsTemplateData!Towel!"), 1);

  // The wardrobes that have their rows still open and take the level to Place.
  solver::PointerDriver driver(*session);
  ASSERT_TRUE(driver.OpenWardrobe(2));
  EXPECT_EQ(session->controller().state, LevelState::Place);
  ResetAllTables();
}

TEST_F(BadContentTest, OwnedSkinWithoutAModelLeavesTheBasketPlayable) {
  EditTable("skinitemtemplatedata.json", [](engine::Json& rows) {
    for (auto& row : rows) row["path"] = "";
  });
  engine::EngineConfig config;
  config.assetsRoot = root_;
  engine::Engine e(config);
  ResetAllTables();
  RegisterCoreComponents();
  solver::OwnSkins({"Dress_1", "Towel_1"});

  std::string error;
  auto session = solver::LevelSession::Open(root_ / "prefabs/level/level3.prefab", error);
  ASSERT_TRUE(session) << error;
  ASSERT_TRUE(session->Start());
  solver::PointerDriver driver(*session);
  EXPECT_TRUE(driver.OpenWardrobe(1));
  ResetAllTables();
}
