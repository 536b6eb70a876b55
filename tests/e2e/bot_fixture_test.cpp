// The auto-player on the fixture scenes (a level shown on its own, started
// by any press), and what it does when it cannot go on.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "e2e/game_process.h"
#include "game/stored_keys.h"

namespace fs = std::filesystem;
using e2e::GameRun;
using e2e::RunGame;
using e2e::TempDir;

namespace {

// The parameter is the scene name. Its last character must be the level's digit, because the test
// builds the level name from it.
class E2EFixtureBot : public ::testing::TestWithParam<std::string> {};

TEST_P(E2EFixtureBot, FillsEveryWardrobeThroughPointerInputAndExitsZero) {
  TempDir data("fixture");
  const GameRun run = RunGame(data.path(), "--scene " + GetParam() + " --bot");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Takes one character only: "Fixture2" gives "fixture2", while a name ending in "12" would give
  // "fixture2" as well.
  const std::string level = "fixture" + GetParam().substr(GetParam().size() - 1);
  EXPECT_TRUE(run.Has("Bot: " + level + " finished: every wardrobe is full")) << run.output;
  // The finish line alone would not show a drag that placed nothing, so the output is searched for
  // that too.
  EXPECT_FALSE(run.Has("placed no")) << "a drag of the plan missed:\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(Scenes, E2EFixtureBot, ::testing::Values("Fixture1", "Fixture2", "Fixture3"));

// A content root with what the fixture levels need and one scene: Fixture1 under a
// full-screen image that takes every pointer event, so that no tap ever
// reaches the level.
class BlockedContent {
 public:
  BlockedContent() : root_("blocked-content") {
    // The scenes folder is left out of the copy, so Blocked is the only scene under this root.
    for (const char* folder : {"config", "materials", "models", "prefabs"})
      fs::copy(e2e::BuildAssets() / folder, root_.path() / folder, fs::copy_options::recursive);
    fs::create_directories(root_.path() / "scenes");
    std::ifstream in(e2e::BuildAssets() / "scenes" / "Fixture1.scene");
    nlohmann::json scene = nlohmann::json::parse(in);
    scene["name"] = "Blocked";
    // The blocker goes in as the Canvas's last child, after the level's own objects. Anchors from
    // 0 to 1 with a zero sizeDelta stretch it over the whole parent at any screen size.
    for (nlohmann::json& object : scene["objects"])
      if (object["name"] == "Canvas")
        object["children"].push_back(
            {{"name", "Blocker"},
             {"transform",
              {{"type", "RectTransform"},
               {"anchorMin", {0, 0}},
               {"anchorMax", {1, 1}},
               {"sizeDelta", {0, 0}}}},
             {"components",
              {{{"type", "Image"}, {"fields", {{"color", {1, 1, 1, 0.2}}, {"raycastTarget", true}}}}}}});
    // The temporary stream closes at the end of this statement, so the scene is completely written
    // before a test can pass path() to the game.
    std::ofstream(root_.path() / "scenes" / "Blocked.scene") << scene.dump(2);
  }
  const fs::path& path() const { return root_.path(); }

 private:
  TempDir root_;
};

TEST(E2EBotStuck, ExitsFourNamingTheLevelAndTheWaitAfterTenMinutesOfGameTime) {
  BlockedContent content;
  TempDir data("stuck");
  const GameRun run = RunGame(data.path(), "--assets " + content.path().string() + " --scene Blocked --bot");
  EXPECT_EQ(run.exitCode, 4) << run.output;
  const std::string line = run.LineWith("stuck on");
  EXPECT_NE(line.find("fixture1"), std::string::npos) << line;
  EXPECT_NE(line.find("waiting for the start of fixture1"), std::string::npos) << line;
  // Only the leading digits are matched, so any number that begins with 360 passes and a small
  // overshoot does not fail the test.
  EXPECT_TRUE(run.Has("Quit after 360")) << "gave up at another time than after 10 minutes:\n" << run.output;
}

TEST(E2EBotStuck, ALevelWithoutAPrefabIsRefusedBeforeTheGameStarts) {
  TempDir data("noprefab");
  // Stored before the run, so finding level30 in the output shows that the refusal concerns the
  // saved level and not the first one.
  e2e::StoreInts(data.path(), {{kPlayerLevel.key, 30}});
  TempDir empty("empty-content");
  fs::create_directories(empty.path() / "scenes");
  const GameRun run = RunGame(data.path(), "--assets " + empty.path().string() + " --bot");
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_TRUE(run.Has("level30")) << run.output;
}

TEST(E2EBotOptions, HelpNamesTheAutoPlayerOptionsAndBadValuesAreRefused) {
  TempDir data("help");
  const GameRun help = RunGame(data.path(), "--help");
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--bot", "--bot-finish", "--bot-restart"})
    EXPECT_TRUE(help.Has(option)) << option;
  // A count of zero, a count that is no number and an unknown word. Any nonzero exit code passes,
  // so the exact code can change without touching this test.
  for (const char* bad : {"--bot=0", "--bot=many", "--bot-finish=later"})
    EXPECT_NE(RunGame(data.path(), bad).exitCode, 0) << bad;
}

}  // namespace
