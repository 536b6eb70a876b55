// Runs the built game binary as a player would start it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "binary_runner.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Outcome;
using testsupport::Quote;

// Fixture giving each test its own temporary root, so runs share no settings or logs. Assets are
// created in SetUp; the data folder is only named, which leaves its creation to the game.
class App : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Binary())) << Binary() << " is not built";
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer rather than a
    // temporary string.
    std::string tmpl = (fs::temp_directory_path() / "tn-app-XXXXXX").string();
    root = mkdtemp(tmpl.data());
    data = root / "data";
    // A content folder with the start scene (and the game scene) in it.
    assets = root / "assets";
    fs::create_directories(assets / "Scenes");
    std::ofstream(assets / "Scenes" / "Boot.scene") << "{}";
    std::ofstream(assets / "Scenes" / "GameScene.scene") << "{}";
  }
  void TearDown() override {
    // The error_code overload reports a failed removal without throwing, so leftover files cannot
    // fail a test.
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Both strings go into the command line unquoted: args may hold several options, so any path in
  // it must pass through Quote first. A non-empty env becomes arguments of the env utility, placed
  // before the binary.
  Outcome Start(const std::string& args, const std::string& env = "") {
    std::string cmd = (env.empty() ? "" : "env " + env + " ") + Quote(Binary().string());
    return testsupport::RunCommand(cmd + " " + args);
  }
  static fs::path Binary() { return fs::path(TN_BINARY_DIR) / "tidynest"; }
  std::string Dirs() const {
    return "--data-dir " + Quote(data.string()) + " --assets " + Quote(assets.string());
  }

  fs::path root, data, assets;
};

TEST_F(App, HelpListsTheOptions) {
  Outcome r = Start("--help");
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option :
       {"--data-dir", "--assets", "--headless", "--seed", "--scene", "--max-seconds", "--log"})
    EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST_F(App, HeadlessRunStopsAtTheTimeLimitWithTheSettingsStore) {
  Outcome r =
      Start(Dirs() + " --headless --max-seconds 1 --seed 42 --log " + Quote((root / "game.log").string()));
  EXPECT_EQ(r.exitCode, 3) << r.output;

  fs::path prefs = data / "prefs.sqlite3";
  ASSERT_TRUE(fs::exists(prefs));
  sqlite3* db = nullptr;
  // Read-only without the create flag, so the test cannot make the database it is checking for.
  ASSERT_EQ(sqlite3_open_v2(prefs.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = 'prefs'", -1, &s, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  // Copied into a string before the finalize, which frees the column's text.
  std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  sqlite3_close(db);
  // SQLite keeps the CREATE statement's text, so even a spacing change inside the column list
  // fails this comparison.
  EXPECT_EQ(sql,
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
            "('int','float','string')), value NOT NULL)");

  std::ifstream log(root / "game.log");
  std::string text{std::istreambuf_iterator<char>(log), {}};
  EXPECT_NE(text.find("seed 42"), std::string::npos) << text;
  // One second of running is expected to log 60 frames.
  EXPECT_NE(text.find("60 frames"), std::string::npos) << text;
}

TEST_F(App, WithoutHeadlessOrADisplayItAsksForHeadless) {
  // Unsetting all three variables keeps a desktop session on the test machine from supplying a
  // display.
  Outcome r =
      Start(Dirs() + " --verbose --max-seconds 0.5", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST_F(App, AMissingStartSceneIsASetupErrorNamingTheScene) {
  Outcome r = Start(Dirs() + " --headless --verbose --scene NoSuchScene");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("NoSuchScene"), std::string::npos) << r.output;
}

TEST_F(App, BadCommandLinesFailWithAMessage) {
  // The valid folders come first, so the bad option is what fails. "--scene" and "--consent" end
  // the line and thus lack a value.
  for (std::string args : {"--no-such-option", "--seed notanumber", "--max-seconds -1", "--scene",
                           "--ads=sometimes", "--consent=maybe", "--consent"}) {
    SCOPED_TRACE(args);
    Outcome r = Start(Dirs() + " " + args);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(r.output.empty());
  }
}

}  // namespace
