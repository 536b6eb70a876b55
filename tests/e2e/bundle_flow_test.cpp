// The game taking its content from bundles served over loopback: the build's
// content packed by `tidynest-tool bundle`, served by `tidynest-tool serve`,
// and the game started from a content folder that ships only the launch
// scene's bundle (settingasset.json turns bundles on).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <memory>
#include <regex>

#include "e2e/bundle_server_process.h"
#include "e2e/game_process.h"
#include "engine/texture.h"

namespace fs = std::filesystem;

namespace {

// Every stored row, key -> "type:value".
std::map<std::string, std::string> StoredRows(const fs::path& dataDir) {
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(e2e::StoreFile(dataDir).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, CAST(value AS TEXT) FROM prefs", -1, &st, nullptr) ==
        SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        auto text = [st](int i) {
          const unsigned char* t = sqlite3_column_text(st, i);
          return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        rows[text(0)] = text(1) + ":" + text(2);
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return rows;
}

class E2EBundles : public ::testing::Test {
 protected:
  // Packed once: `served` for the server, `ship` for the game.
  static void SetUpTestSuite() {
    root_ = std::make_unique<e2e::TempDir>("bundles");
    std::string output;
    packed_ = e2e::RunTool("bundle --assets '" + e2e::BuildAssets().string() + "' --out '" +
                               served().string() + "' --ship '" + ship().string() + "'",
                           output) == 0;
    if (!packed_) packOutput_ = output;
  }
  static void TearDownTestSuite() { root_.reset(); }
  void SetUp() override { ASSERT_TRUE(packed_) << packOutput_; }

  static fs::path served() { return root_->path() / "served"; }
  static fs::path ship() { return root_->path() / "ship"; }

  // The game from the shipped folder, against `url`; the auto-player plans from the build's content.
  static e2e::GameRun RunBundled(const fs::path& data, const std::string& url, const std::string& args) {
    return e2e::RunGame(data, "--assets '" + ship().string() + "' --bot-assets '" +
                                  e2e::BuildAssets().string() + "' --content-url " + url + " " + args);
  }

  static inline std::unique_ptr<e2e::TempDir> root_;
  static inline bool packed_ = false;
  static inline std::string packOutput_;
};

TEST_F(E2EBundles, ThreeLevelsFromServedBundlesLeaveTheSameStoredStateAsTheBuiltInContent) {
  e2e::BundleServerProcess server(served());
  ASSERT_FALSE(server.url().empty()) << server.Stop();
  e2e::TempDir bundled("bundled"), plain("plain");

  const e2e::GameRun fromBundles = RunBundled(bundled.path(), server.url(), "--bot=3");
  const std::string requests = server.Stop();
  ASSERT_EQ(fromBundles.exitCode, 0) << fromBundles.output;
  EXPECT_TRUE(fromBundles.Has("Bot: played 3 level(s)")) << fromBundles.output;
  EXPECT_NE(requests.find("GET /ResourcesManifest.cfg -> 200"), std::string::npos) << requests;
  EXPECT_NE(requests.find("GET /ui.bundle -> 200"), std::string::npos) << requests;
  // The shipped launch bundle was copied, not fetched.
  EXPECT_EQ(requests.find("GET /scenes_launch.bundle"), std::string::npos) << requests;
  EXPECT_TRUE(fs::exists(bundled.path() / "AssetBundle" / "tidynest" / "scenes_launch.bundle"));
  EXPECT_TRUE(fs::exists(bundled.path() / "AssetBundle" / "tidynest" / "ui.bundle"));

  const e2e::GameRun fromContent = e2e::RunGame(plain.path(), "--bot=3");
  ASSERT_EQ(fromContent.exitCode, 0) << fromContent.output;
  const auto rows = StoredRows(bundled.path());
  EXPECT_GT(rows.size(), 10u);
  EXPECT_EQ(rows, StoredRows(plain.path()));
}

TEST_F(E2EBundles, ADownloadCutInTheMiddleResumesFromTheStoredBytesAndTheGamePlaysOn) {
  e2e::BundleServerProcess server(served(), "--drop-after 1000000");
  ASSERT_FALSE(server.url().empty()) << server.Stop();
  e2e::TempDir data("resume");

  const e2e::GameRun run = RunBundled(data.path(), server.url(), "--bot=1");
  const std::string requests = server.Stop();
  ASSERT_EQ(run.exitCode, 0) << run.output << requests;
  EXPECT_TRUE(run.Has("Bot: played 1 level(s)")) << run.output;
  std::smatch cut;
  ASSERT_TRUE(
      std::regex_search(requests, cut, std::regex("dropping the connection after 1000000 bytes of (\\S+)")))
      << requests;
  // The second request asks only for the bytes the first did not bring.
  std::smatch resumed;
  ASSERT_TRUE(
      std::regex_search(requests, resumed, std::regex("GET /" + cut[1].str() + " bytes=(\\d+)- -> 206")))
      << requests;
  EXPECT_GT(std::stol(resumed[1].str()), 900000) << requests;
  EXPECT_TRUE(fs::exists(data.path() / "AssetBundle" / "tidynest" / cut[1].str()));
}

TEST_F(E2EBundles, ABundleChangedOnTheServerIsRefusedAndTheLaunchExitsWithFiveAndTheReason) {
  e2e::TempDir changed("changed");
  fs::copy(served(), changed.path() / "served", fs::copy_options::recursive);
  {
    std::fstream f(changed.path() / "served" / "ui.bundle", std::ios::binary | std::ios::in | std::ios::out);
    f.seekg(2000);
    const char c = static_cast<char>(f.get());
    f.seekp(2000);
    f.put(static_cast<char>(c ^ 0x5a));
  }
  e2e::BundleServerProcess server(changed.path() / "served");
  ASSERT_FALSE(server.url().empty()) << server.Stop();
  e2e::TempDir data("corrupt");

  const e2e::GameRun run = RunBundled(data.path(), server.url(), "--bot=1");
  const std::string requests = server.Stop();
  EXPECT_EQ(run.exitCode, 5) << run.output;
  EXPECT_TRUE(run.Has("mismatch")) << run.output;
  EXPECT_TRUE(run.Has("The game content could not be loaded")) << run.output;
  EXPECT_FALSE(run.Has("Bot: played")) << run.output;
  // Fetched at least three times (each bundle's routine tries three times;
  // the launch's routines share a transfer when they ask at once), and
  // never left under its real name.
  size_t fetched = 0;
  for (size_t at = requests.find("GET /ui.bundle"); at != std::string::npos;
       at = requests.find("GET /ui.bundle", at + 1))
    ++fetched;
  EXPECT_GE(fetched, 3u) << requests;
  EXPECT_FALSE(fs::exists(data.path() / "AssetBundle" / "tidynest" / "ui.bundle"));
}

TEST_F(E2EBundles, WithoutAContentServerTheLaunchExitsWithFiveAndSaysWhy) {
  e2e::TempDir data("offline");
  // Port 1 on loopback: nothing listens there.
  const e2e::GameRun run = RunBundled(data.path(), "http://127.0.0.1:1/", "--bot=1");
  EXPECT_EQ(run.exitCode, 5) << run.output;
  EXPECT_TRUE(run.Has("The game content could not be loaded")) << run.output;
  EXPECT_TRUE(run.Has("ResourcesManifest.cfg")) << run.output;
}

bool Near(engine::Color32 a, engine::Color32 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

TEST_F(E2EBundles, TheLaunchScreenShowsTheTitleAndTheEmptyBarWhileTheContentIsComing) {
  e2e::BundleServerProcess server(served());
  ASSERT_FALSE(server.url().empty()) << server.Stop();
  e2e::TempDir data("launch-shot");
  const fs::path png = data.path() / "launch.png";
  // The first frame of the launch scene: nothing has arrived yet.
  const e2e::GameRun run = RunBundled(data.path() / "data", server.url(),
                                      "--size 270x540 --screenshot-at 0 --screenshot '" + png.string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::shared_ptr<engine::Texture2D> shot = engine::Texture2D::FromFile(png.string());
  ASSERT_TRUE(shot) << "no PNG written";
  ASSERT_EQ(shot->width(), 270);
  ASSERT_EQ(shot->height(), 540);

  const engine::Color32 background{250, 237, 214, 255};
  EXPECT_TRUE(Near(shot->GetPixel32(4, 4), background, 6));
  EXPECT_TRUE(Near(shot->GetPixel32(265, 535), background, 6));
  // The title: dark letters around 64 % of the height (rows count from the bottom).
  int letters = 0;
  for (int y = 330; y < 365; ++y)
    for (int x = 60; x < 210; ++x) letters += shot->GetPixel32(x, y).r < 160;
  EXPECT_GT(letters, 100) << "no title";
  // The bar: 200 px wide around the middle, 40 % of the way up, its track
  // showing from end to end (the fill has not started).
  const engine::Color32 track{199, 173, 148, 255};
  for (int x : {40, 135, 230}) EXPECT_TRUE(Near(shot->GetPixel32(x, 220), track, 12)) << "x " << x;
  EXPECT_TRUE(Near(shot->GetPixel32(135, 240), background, 6)) << "the bar is thicker than it should be";
  EXPECT_TRUE(Near(shot->GetPixel32(20, 220), background, 6)) << "the bar is wider than it should be";
}

}  // namespace
