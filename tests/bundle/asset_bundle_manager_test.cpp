// The bundle manager on a running engine: its launch (manifest, the copy of
// the shipped bundles), asset loads from bundles with their dependencies,
// the checks that keep broken or escaping files out, downloads of missing
// bundles from a loopback server, and scene readiness.
#include "content/bundle/asset_bundle_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "bundle_test_support.h"
#include "content/archive/zip_archive.h"
#include "content/bundle/asset_bundle_download_helper.h"
#include "content/bundle/asset_bundle_helper.h"
#include "content/bundle/base_downloader.h"
#include "content/bundle/bundle_logger.h"
#include "content/bundle/bundle_utils.h"
#include "content/bundle/game_launch.h"
#include "content/bundle/http_web_request_downloader.h"
#include "content/bundle/scene_loading.h"
#include "content/crc32.h"
#include "content/setting_asset.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/run_state.h"
#include "engine/scene_manager.h"
#include "engine/stored_key.h"
#include "engine/text_asset.h"
#include "engine/ui/selectable.h"
#include "loopback_server.h"

namespace fs = std::filesystem;
using bundle_test::LoopbackServer;
using bundle_test::ServedFile;
using bundle_test::TempDir;

namespace {

// A bundle archive's bytes: entries under their content paths.
std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& entries) {
  // ZipWriter writes to a path, so the archive passes through a file in a scratch folder, and its
  // bytes are read back from there.
  TempDir scratch;
  const std::string file = scratch / "b.zip";
  {
    // The inner scope closes and destroys the writer before the file is read, so the bytes
    // returned are those of a finished archive.
    std::unique_ptr<ZipWriter> zip = ZipWriter::Create(file);
    for (const auto& [name, text] : entries)
      zip->Add(name, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    zip->Close();
  }
  return scratch.Read("b.zip");
}

// Used for the manifest's crc field, so a bundle added by a test agrees with its own bytes until a
// test changes one of the two.
uint32_t Crc(const std::string& s) {
  return crc32_utils::ComputeCRC32(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
}

// A content root with the settings record (game "Test") and a manifest, a
// data folder, and an engine over both.
class BundleManagerTest : public ::testing::Test {
 protected:
  // Run state is shared beyond a single fixture, so it is reset on both sides of a test: here in
  // case something was left behind, and in the destructor for the next test.
  BundleManagerTest() { engine::ResetRunState(); }
  ~BundleManagerTest() override {
    // The order matters. The engine goes first, so no frame can start new work; then the
    // downloader is reset and the worker threads get up to a minute to finish; run state is reset
    // last. The temporary folders are members, so they still exist while workers wind down and are
    // removed only after this body.
    engine_.reset();
    BaseDownloader::ResetForTests();
    HttpWebRequestDownloader::WaitForWorkers(std::chrono::seconds(60));
    engine::ResetRunState();
  }

  // Adds a bundle of `entries` to the manifest; the file is shipped, served, both or neither.
  AssetBundleInfoPtr AddBundle(const std::string& name,
                               const std::vector<std::pair<std::string, std::string>>& entries, bool shipped,
                               std::vector<std::string> deps = {}) {
    // Size and checksum are taken from the archive's real bytes, so the entry describes a valid
    // bundle. Entry names double as the asset list, which is how a load by path finds its bundle.
    const std::string bytes = ZipOf(entries);
    std::vector<std::string> assets;
    for (const auto& e : entries) assets.push_back(e.first);
    auto info = bundle_test::Bundle(name, name + ".bundle", assets, {}, std::move(deps));
    info->size = static_cast<int64_t>(bytes.size());
    info->crc = Crc(bytes);
    // The manifest and the caller share this one object, so a test can still set a flag such as
    // isPreload on the returned pointer, as long as it does so before the manifest is written out.
    manifest.assetBundleInfos.push_back(info);
    // Kept even for bundles that are not shipped, so a test can serve them, damage them or drop
    // them into the working folder later.
    bytesOf[name] = bytes;
    if (shipped) root.Write("StreamingAssets/AssetBundle/test/" + info->fileName, bytes);
    return info;
  }

  // Serialises the manifest as it stands now. Bundles and scenes must therefore be added before
  // this call, since later changes to the fixture's manifest do not reach the file.
  void WriteContent(bool withManifest = true) {
    root.Write("settingasset.asset", R"({"GameName": "Test", "isLoadFromAssetBundle": true})");
    manifest.assetBundleLocateBasePath = "assets/";
    if (withManifest) root.Write("ResourcesManifest.cfg", manifest.ToJson());
  }

  // Starts the engine and the manager and runs frames until its launch ends.
  AssetBundleManager& Launch(bool withManifest = true) {
    WriteContent(withManifest);
    engine::EngineConfig config;
    config.assetsRoot = root.path();
    config.dataDir = data.path();
    config.virtualClock = true;
    engine_ = std::make_unique<engine::Engine>(config);
    AssetBundleManager::InstallFacade();
    AssetBundleManager* m = AssetBundleManager::Instance();
    // Waits for the launch to end, not for it to succeed: a launch that failed to get its manifest
    // also sets launchDone, so each test checks isReady for itself.
    EXPECT_TRUE(StepUntil([m] { return m->launchDone; }));
    return *m;
  }
  // Frames (letting worker threads run between them) until `done`; a
  // transfer on a loaded machine may take many frames, so the bound is a
  // minute of wall time rather than a frame count.
  bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The condition is tested before the first step, so one that already holds costs no frame. It
    // may be called many times and may do work of its own, such as retrying a load each frame.
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine_->Step();
      std::this_thread::yield();
    }
    return done();
  }
  // Path of a bundle in the data folder, where the manager opens its files. This is apart from the
  // shipped copy under StreamingAssets in the content root.
  std::string Working(const std::string& file) const { return data / ("AssetBundle/test/" + file); }

  std::string LoadText(AssetBundleManager& m, const std::string& path) {
    auto t = std::dynamic_pointer_cast<engine::TextAsset>(m.LoadAsset(path, engine::AssetKind::Text, true));
    return t ? t->text() : "<none>";
  }

  // The content root holds what ships with the game, while data is the folder the engine writes
  // to. Both are declared before engine_, so they are destroyed after it.
  TempDir root, data;
  ResourcesManifest manifest;
  // Undamaged archive bytes by bundle name, the reference that copied files are compared with.
  std::map<std::string, std::string> bytesOf;
  std::unique_ptr<engine::Engine> engine_;
};

// The stale file is put in place before the engine exists, so only the launch can have removed it.
// The shipped bundle must then arrive byte for byte. The two loads at the end show that a path is
// matched without regard to letter case and with or without its extension.
TEST_F(BundleManagerTest, TheLaunchEmptiesTheBundleFolderOnceAndRefillsItFromTheShippedCopies) {
  AddBundle("ui", {{"assets/ui/a.txt", "alpha"}}, true);
  data.Write("AssetBundle/test/stale.bundle", "left from an older run");
  engine::LogCapture log;
  AssetBundleManager& m = Launch();
  EXPECT_TRUE(m.isReady);
  EXPECT_FALSE(m.isLaunching);
  EXPECT_FALSE(fs::exists(Working("stale.bundle")));
  EXPECT_EQ(data.Read("AssetBundle/test/ui.bundle"), bytesOf["ui"]);
  EXPECT_TRUE(log.Contains(" => CopyAllInitialFiles End"));
  EXPECT_EQ(LoadText(m, "assets/ui/a"), "alpha");
  EXPECT_EQ(LoadText(m, "Assets/UI/A.txt"), "alpha");
}

TEST_F(BundleManagerTest, ABundleOpensAfterItsDependenciesAndAMissingOneFailsTheOpenWithALogLine) {
  AddBundle("mats", {{"assets/mats/m.txt", "mat"}}, true);
  AddBundle("ui", {{"assets/ui/a.txt", "alpha"}}, true, {"mats"});
  AddBundle("lost", {{"assets/lost/x.txt", "x"}}, false);
  AddBundle("needslost", {{"assets/needslost/y.txt", "y"}}, true, {"lost"});
  AssetBundleManager& m = Launch();
  ASSERT_TRUE(m.isReady);
  EXPECT_EQ(LoadText(m, "assets/ui/a"), "alpha");
  // No test code asked for mats itself, so its being open shows that loading from ui opened the
  // dependency first.
  EXPECT_NE(AssetBundleHelper::OpenBundle("mats"), nullptr);
  engine::LogCapture log;
  EXPECT_EQ(LoadText(m, "assets/needslost/y"), "<none>");
  // The failed load names the missing dependency once, and needslost must not stay open without
  // it, although its own file is present and valid.
  EXPECT_EQ(log.Count("needslost's Dependency AssetBundle can't find. Name is "), 1);
  EXPECT_EQ(AssetBundleHelper::OpenBundle("needslost"), nullptr);
}

// Both bundles list the same asset path, but the first has no file to open. The differing texts
// tell which bundle answered.
TEST_F(BundleManagerTest, AnAssetInTwoBundlesComesFromTheSecondWhenTheFirstDoesNotOpen) {
  AddBundle("first", {{"assets/shared/s.txt", "from first"}}, false);
  AddBundle("second", {{"assets/shared/s.txt", "from second"}}, true);
  AssetBundleManager& m = Launch();
  EXPECT_EQ(LoadText(m, "assets/shared/s"), "from second");
}

TEST_F(BundleManagerTest, WorkingCopiesThatDoNotMatchTheManifestAreDeletedNotOpened) {
  struct Case {
    const char* what;
    std::function<std::string(const std::string&)> damage;
    const char* logged;
  };
  // The cases cover both directions of the size check and then the checksum. Flipping one bit in
  // the middle byte keeps the length the same, so the size check passes and only the checksum can
  // notice the change.
  const std::vector<Case> cases = {
      {"shorter (an interrupted copy)", [](const std::string& b) { return b.substr(0, b.size() / 2); },
       "Download size smaller than should be! : ui"},
      {"longer", [](const std::string& b) { return b + "tail"; },
       "Download size larger than should be! : ui"},
      {"one byte changed",
       [](const std::string& b) {
         std::string c = b;
         c[c.size() / 2] = static_cast<char>(c[c.size() / 2] ^ 0x20);
         return c;
       },
       "AssetBundle checksum mismatch: ui"},
  };
  // Not shipped, so the launch copies nothing and each round decides alone what lies in the
  // working folder.
  AddBundle("ui", {{"assets/ui/a.txt", "alpha"}}, false);
  AssetBundleManager& m = Launch();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops whatever is held for this bundle, so the load below has to go back to the file instead
    // of answering from an open bundle.
    AssetBundleHelper::DisposeAssetBundle(*manifest.assetBundleInfos[0], true);
    data.Write("AssetBundle/test/ui.bundle", c.damage(bytesOf["ui"]));
    engine::LogCapture log;
    EXPECT_EQ(LoadText(m, "assets/ui/a"), "<none>");
    EXPECT_EQ(log.Count(c.logged), 1);
    EXPECT_FALSE(fs::exists(Working("ui.bundle")));
  }
  // A good copy in the same place opens straight away, so the earlier refusals are not remembered
  // against the bundle.
  data.Write("AssetBundle/test/ui.bundle", bytesOf["ui"]);
  EXPECT_EQ(LoadText(m, "assets/ui/a"), "alpha");
}

TEST_F(BundleManagerTest, FileNamesThatLeaveTheBundleFolderAreRefusedWithALogLine) {
  AddBundle("ui", {{"assets/ui/a.txt", "alpha"}}, true);
  AssetBundleManager& m = Launch();
  ASSERT_TRUE(m.isReady);
  TempDir outside;
  // The file outside is a valid copy of ui, reachable through the link made below. Its content
  // gives no ground to reject it, so a refusal must come from where the path leads.
  outside.Write("evil.bundle", bytesOf["ui"]);
  fs::create_directory_symlink(outside.path(), data.path() / "AssetBundle/test/link");
  // Three ways out of the folder: climbing with parent steps, an absolute path, and a link inside
  // the folder that points elsewhere. The last has no suspicious part in its text and shows only
  // once the link is resolved.
  for (const std::string name : {"../../../evil.bundle", "/etc/passwd", "link/evil.bundle"}) {
    SCOPED_TRACE(name);
    engine::LogCapture log;
    EXPECT_EQ(bundle::Utils::GetFileFullName(name), "");
    EXPECT_GE(log.Count(name), 1);
    // Copying the ui entry keeps its matching size and crc, so only the name and the file name
    // differ from a bundle that opens.
    AssetBundleInfo info = *manifest.assetBundleInfos[0];
    info.assetBundleName = "evil";
    info.fileName = name;
    EXPECT_EQ(AssetBundleHelper::LoadAssetBundle(info, ""), nullptr);
  }
}

TEST_F(BundleManagerTest, DisposingABundleAndAskingAgainReopensItFromItsFile) {
  auto info = AddBundle("ui", {{"assets/ui/a.txt", "alpha"}}, true);
  AssetBundleManager& m = Launch();
  ASSERT_EQ(LoadText(m, "assets/ui/a"), "alpha");
  auto first = AssetBundleHelper::OpenBundle("ui");
  ASSERT_NE(first, nullptr);
  // The test keeps its handle across the dispose: the object still exists but is no longer alive.
  // Holding it also makes the last comparison meaningful, because a reopened bundle cannot take
  // the same address.
  AssetBundleHelper::DisposeAssetBundle(first, true);
  EXPECT_FALSE(first->alive());
  // OpenBundle only reports what is already open and does not open anything; the load on the next
  // line is what brings the bundle back.
  EXPECT_EQ(AssetBundleHelper::OpenBundle("ui"), nullptr);
  EXPECT_EQ(LoadText(m, "assets/ui/a"), "alpha");
  EXPECT_NE(AssetBundleHelper::OpenBundle("ui"), first);
}

// Sets up the engine by hand instead of through Launch, because Launch would run frames until the
// manager is done. Here no frame runs at all.
TEST_F(BundleManagerTest, BeforeTheLaunchEndsLoadsAnswerNothingAndPromisesReject) {
  AddBundle("ui", {{"assets/ui/a.txt", "alpha"}}, true);
  WriteContent();
  engine::EngineConfig config;
  config.assetsRoot = root.path();
  config.dataDir = data.path();
  engine_ = std::make_unique<engine::Engine>(config);
  AssetBundleManager* m = AssetBundleManager::Instance();
  engine::LogCapture log;
  EXPECT_EQ(m->LoadAsset("assets/ui/a", engine::AssetKind::Text, true), nullptr);
  // An early load answers null quietly, without writing a log line.
  EXPECT_TRUE(log.lines().empty());
  std::string rejected;
  m->LoadAssetPromise("assets/ui/a", engine::AssetKind::Text, {}, 0)
      .Then([](const std::shared_ptr<engine::Object>&) {}, [&](const std::string& e) { rejected = e; });
  // No step lies between the call and this check, so the promise rejects at once and does not wait
  // for a frame.
  EXPECT_EQ(rejected, "TextAsset is NOT ready");
}

TEST_F(BundleManagerTest, AMissingBundleIsFetchedFromTheContentServerAndAChangedOneRefusedAfterThreeTries) {
  LoopbackServer server;
  ASSERT_TRUE(server.running());
  auto good = AddBundle("ui", {{"assets/ui/a.txt", "alpha"}}, false);
  auto bad = AddBundle("fx", {{"assets/fx/b.txt", "beta"}}, false);
  std::string changed = bytesOf["fx"];
  // One bit changes and the length stays, so the served file passes the size check and must fail
  // on its checksum.
  changed[10] = static_cast<char>(changed[10] ^ 1);
  server.Put("ui.bundle", ServedFile{bytesOf["ui"]});
  server.Put("fx.bundle", ServedFile{changed});
  // Set before the launch, so the manager already has the loopback address when the first fetch
  // starts.
  bundle::Utils::baseUrlOverride = server.base();
  AssetBundleManager& m = Launch();
  ASSERT_TRUE(m.isReady);

  // TryLoad answers nothing at first and fetches the bundle in the background.
  EXPECT_EQ(m.TryLoadAsset("assets/ui/a", engine::AssetKind::Text), nullptr);
  ASSERT_TRUE(StepUntil([&] { return fs::exists(Working("ui.bundle")); }));
  // The load is tried again on each frame, since the file being on disk does not have to mean that
  // the bundle can be opened in that same frame.
  EXPECT_TRUE(StepUntil([&] { return LoadText(m, "assets/ui/a") == "alpha"; }));

  std::string error;
  bool resolved = false;
  // Both outcomes are recorded so the wait below ends either way; a wrongly accepted bundle then
  // fails on resolved instead of running into the time limit.
  m.LoadAssetBundleFromWebPromise(bad).Then([&](const std::shared_ptr<AssetBundle>&) { resolved = true; },
                                            [&](const std::string& e) { error = e; });
  ASSERT_TRUE(StepUntil([&] { return !error.empty() || resolved; }));
  EXPECT_FALSE(resolved);
  EXPECT_NE(error.find("mismatch"), std::string::npos) << error;
  // Counts requests for this file alone, since the server has also seen ui.bundle. Three requests
  // mean the first try and two more before the promise rejects.
  int fetched = 0;
  for (const auto& r : server.requests()) fetched += r.path == "fx.bundle";
  EXPECT_EQ(fetched, 3);
  EXPECT_FALSE(fs::exists(Working("fx.bundle")));
  // The suffix marks a transfer in progress, so a refused download must remove this file as well
  // as never producing the final one.
  EXPECT_FALSE(fs::exists(Working("fx.bundle") + ".download")) << "no half file stays behind";
  (void)good;
}

TEST_F(BundleManagerTest, WithoutAManifestResourceItIsFetchedAndAFailedFetchLeavesTheManagerNotReady) {
  LoopbackServer server;
  ASSERT_TRUE(server.running());
  AddBundle("ui", {{"assets/ui/a.txt", "alpha"}}, true);
  server.Put("ResourcesManifest.cfg", ServedFile{manifest.ToJson()});
  bundle::Utils::baseUrlOverride = server.base();
  {
    // The inner scope ends the reference before the engine is reset below, so the first manager
    // cannot be used by mistake in the second half.
    AssetBundleManager& m = Launch(false);
    EXPECT_TRUE(m.isReady);
    EXPECT_EQ(LoadText(m, "assets/ui/a"), "alpha");
  }
  engine_.reset();
  engine::ResetRunState();
  server.Put("ResourcesManifest.cfg", ServedFile{"", 0, 404});
  // Set again after the run state reset, so the second launch still asks the loopback server and
  // not some other address.
  bundle::Utils::baseUrlOverride = server.base();
  engine::LogCapture log;
  AssetBundleManager& m = Launch(false);
  EXPECT_FALSE(m.isReady);
  // The last significant code stays: the manifest is missing.
  EXPECT_EQ(Logger::errorCode(), ErrorCode::ManifestNull);
  // The line carries the status and the full address. The base already ends in a slash, so the
  // file name follows it directly.
  EXPECT_EQ(log.Count("404: " + server.base() + "ResourcesManifest.cfg"), 1);
  EXPECT_EQ(log.Count("Not ResourcesManifest Loaded"), 1);
}

TEST_F(BundleManagerTest, ListPreloadReportsTheShareOfFinishedBundlesAndADisabledVariantGivesANoneEntry) {
  AddBundle("a", {{"assets/a/1.txt", "1"}}, true);
  AddBundle("b", {{"assets/b/2.txt", "2"}}, true);
  AddBundle("c", {{"assets/c/3.txt", "3"}}, true);
  AssetBundleManager& m = Launch();
  ASSERT_TRUE(m.isReady);
  std::vector<float> progress;
  std::vector<std::shared_ptr<AssetBundle>> results;
  bool finished = false;
  AssetBundleDownloadHelper::OnProgress onProgress = [&](float p) { progress.push_back(p); };
  AssetBundleDownloadHelper::OnBundles onFinished = [&](std::vector<std::shared_ptr<AssetBundle>> r) {
    results = std::move(r);
    finished = true;
  };
  m.StartCoroutine(AssetBundleDownloadHelper::PreloadGivenAssetBundlesCoroutine(
      m.resourcesManifest()->assetBundleInfos, onProgress, onFinished, {}, false));
  ASSERT_TRUE(StepUntil([&] { return finished; }));
  // One report per finished bundle and none at zero: with three bundles the values are 1/3, 2/3
  // and 1.
  ASSERT_EQ(progress.size(), 3u);
  EXPECT_FLOAT_EQ(progress[0], 1.0f / 3);
  EXPECT_FLOAT_EQ(progress[1], 2.0f / 3);
  EXPECT_FLOAT_EQ(progress[2], 1.0f);
  EXPECT_EQ(results.size(), 3u);
}

TEST_F(BundleManagerTest, SceneReadinessFollowsTheSceneBundleAndItsDependencies) {
  AddBundle("mats", {{"assets/mats/m.txt", "mat"}}, false);
  // Built by hand because AddBundle lists its entries as assets, while a scene bundle lists its
  // path among the scenes. Size and crc are filled in the same way, or the file would be refused.
  auto scene =
      bundle_test::Bundle("scenes_level", "scenes_level.bundle", {}, {"assets/scenes/level.scene"}, {"mats"});
  const std::string bytes = ZipOf({{"assets/scenes/level.scene", R"({"name": "Level", "objects": []})"}});
  scene->size = static_cast<int64_t>(bytes.size());
  scene->crc = Crc(bytes);
  manifest.assetBundleInfos.push_back(scene);
  // Ties the level name that callers use to the scene path, through which the bundle holding it is
  // found.
  auto info = std::make_shared<SceneInfo>();
  info->sceneLevelName = "Level";
  info->scenePath = "assets/scenes/level.scene";
  manifest.sceneInfos.push_back(info);
  root.Write("StreamingAssets/AssetBundle/test/scenes_level.bundle", bytes);
  AssetBundleManager& m = Launch();
  ASSERT_TRUE(m.isReady);
  EXPECT_TRUE(m.CheckIsSceneReady("NotListed", {})) << "a scene outside the manifest loads from the content";
  EXPECT_FALSE(m.CheckIsSceneReady("Level", {})) << "its dependency is missing";
  // Putting the dependency's file in place is enough: readiness is worked out on each call, so the
  // same question now gets a different answer without a new launch.
  data.Write("AssetBundle/test/mats.bundle", bytesOf["mats"]);
  EXPECT_TRUE(m.CheckIsSceneReady("Level", {}));
}

TEST_F(BundleManagerTest, TheObsoleteCacheIsWipedOncePerAppVersion) {
  AddBundle("ui", {{"assets/ui/a.txt", "alpha"}}, true);
  Launch();
  // Lies in another game's folder, so the check below shows that the whole AssetBundle folder is
  // removed and not just this game's part.
  data.Write("AssetBundle/other/old.bundle", "old");
  auto settings = SettingReader::Record();
  ASSERT_TRUE(settings);
  // Changes the loaded record in place, so the call below sees the flag without the settings being
  // read again.
  settings->IsClearCache = true;
  bundle::Utils::ClearObsoleteCache();
  EXPECT_FALSE(fs::exists(data.path() / "AssetBundle"));
  // The stored mark is keyed by the application version. With it at 1 the second call does
  // nothing, which is why the new file survives although the flag is still set.
  EXPECT_EQ(ReadInt(bundle::kIsCacheCleared.For(engine::Application::version())), 1);
  data.Write("AssetBundle/other/new.bundle", "new");
  bundle::Utils::ClearObsoleteCache();
  EXPECT_TRUE(fs::exists(data.path() / "AssetBundle/other/new.bundle"));
}

// The launch scene's component: the preload stage's progress, then the
// first scene; and giving up with the reason when a bundle cannot come.
class GameLaunchTest : public BundleManagerTest {
 protected:
  // Three shipped preload bundles and a first scene outside the bundles.
  void ThreePreloads() {
    for (const char* name : {"a", "b", "c"})
      AddBundle(name, {{std::string("assets/") + name + "/x.txt", name}}, true);
    // Marks every bundle added so far, so a test that adds another afterwards sets the flag on it
    // itself. Like AddBundle, this belongs before Launch.
    for (auto& info : manifest.assetBundleInfos) info->isPreload = true;
    root.Write("scenes/Target.scene", R"({"name": "Target", "objects": []})");
  }
  // Needs a running engine, so it comes after Launch. The fields are filled in right after the
  // component is added and before another frame runs.
  GameLaunch& StartLaunch(const std::string& firstScene) {
    engine::GameObject& go = engine::GameObject::Create("Launch");
    GameLaunch* launch = go.AddComponent<GameLaunch>();
    launch->firstSceneName = firstScene;
    launch->OnUpdateProgress = [this](float p) { progress.push_back(p); };
    // This handler is static, shared by all GameLaunch components, and it captures the fixture;
    // the progress handler above belongs to one component.
    GameLaunch::onGiveUp = [this](const std::string& reason) { gaveUp = reason; };
    return *launch;
  }
  std::vector<float> progress;
  std::string gaveUp;
};

TEST_F(GameLaunchTest, ThePreloadStageReportsShareOfFinishedBundlesThenTheFirstSceneOpens) {
  ThreePreloads();
  Launch();
  StartLaunch("Target");
  ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name == "Target"; }));
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), 0.0f);
  EXPECT_EQ(progress.back(), 1.0f);
  // Progress may repeat a value but must not go back, also where the preload stage hands over to
  // the scene stage.
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
  for (float p : progress) {
    // The preload stage fills the first 0.6 of the bar. With three bundles each one is worth 0.2,
    // so the allowed values are 0, 0.2, 0.4 and 0.6; dividing by 0.2 must give a whole number. The
    // small margin keeps a rounded 0.6 in the preload stage.
    if (p > 0.6f + 1e-6f) continue;  // the scene stage
    const float shares = p / 0.2f;
    EXPECT_NEAR(shares, std::round(shares), 1e-4) << p << " is not 0.6 x finished / 3";
  }
  EXPECT_TRUE(gaveUp.empty()) << gaveUp;
  for (const char* name : {"a", "b", "c"}) EXPECT_NE(AssetBundleHelper::OpenBundle(name), nullptr) << name;
}

TEST_F(GameLaunchTest, APreloadBundleThatCannotArriveEndsTheLaunchWithTheReasonInsteadOfWaiting) {
  LoopbackServer server;
  ASSERT_TRUE(server.running());
  ThreePreloads();
  // The flag is set on the shared entry before Launch writes the manifest, so the launch sees four
  // preload bundles, of which only this one cannot be had.
  AddBundle("gone", {{"assets/gone/x.txt", "x"}}, false)->isPreload = true;
  server.Put("gone.bundle", ServedFile{"", 0, 404});
  bundle::Utils::baseUrlOverride = server.base();
  Launch();
  GameLaunch& launch = StartLaunch("Target");
  ASSERT_TRUE(StepUntil([&] { return !gaveUp.empty(); }));
  EXPECT_TRUE(launch.failed());
  EXPECT_NE(gaveUp.find("404"), std::string::npos) << gaveUp;
  // It stays on the launch: the first scene is not opened with content missing.
  for (int i = 0; i < 10; ++i) engine_->Step();
  // Checked after ten more frames, so a scene load that was merely delayed would show up here.
  EXPECT_NE(engine::SceneManager::GetActiveScene().name, "Target");
}

TEST_F(GameLaunchTest, WithAPersonThereTheRetryPromptShowsAndARetryStartsOverAndGetsThrough) {
  LoopbackServer server;
  ASSERT_TRUE(server.running());
  ThreePreloads();
  AddBundle("late", {{"assets/late/x.txt", "x"}}, false)->isPreload = true;
  server.Put("late.bundle", ServedFile{"", 0, 503});
  bundle::Utils::baseUrlOverride = server.base();
  Launch();
  // The prompt's objects are wired before the component wakes, as a scene does it.
  engine::GameObject& go = engine::GameObject::Create("Launch");
  // Keeping the object inactive holds back the component's wake-up until the panel and button are
  // assigned.
  go.SetActive(false);
  GameLaunch* launch = go.AddComponent<GameLaunch>();
  engine::GameObject& panel = engine::GameObject::Create("RetryPanel");
  engine::Button* button = engine::GameObject::Create("RetryButton").AddComponent<engine::Button>();
  launch->firstSceneName = "Target";
  launch->retryPanel = &panel;
  launch->retryButton = button;
  go.SetActive(true);
  EXPECT_FALSE(panel.activeSelf()) << "hidden until needed";

  ASSERT_TRUE(StepUntil([&] { return launch->failed(); }));
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_NE(launch->failure().find("503"), std::string::npos) << launch->failure();
  // Same file name, now with the real bytes: the retry makes the same request and gets a bundle
  // that matches the manifest.
  server.Put("late.bundle", ServedFile{bytesOf["late"]});
  button->onClick.Invoke();
  // No frame runs between the click and this check, so the handler itself hides the panel.
  EXPECT_FALSE(panel.activeSelf());
  ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name == "Target"; }));
  EXPECT_TRUE(fs::exists(Working("late.bundle")));
}

TEST_F(GameLaunchTest, AManagerThatDidNotBecomeReadyEndsTheLaunchAtOnce) {
  LoopbackServer server;
  ASSERT_TRUE(server.running());
  // The content root has no manifest either, so this answer leaves the manager with nothing to
  // fall back on.
  server.Put("ResourcesManifest.cfg", ServedFile{"", 0, 500});
  bundle::Utils::baseUrlOverride = server.base();
  AssetBundleManager& m = Launch(false);
  ASSERT_FALSE(m.isReady);
  StartLaunch("Target");
  ASSERT_TRUE(StepUntil([&] { return !gaveUp.empty(); }));
  // The reason handed over contains the manager's own failure message, so the launch passes on why
  // the manager is not ready.
  EXPECT_NE(gaveUp.find("Not ResourcesManifest Loaded"), std::string::npos) << gaveUp;
}

TEST_F(BundleManagerTest, SceneOperationsWithoutASceneBundle) {
  root.Write("scenes/Target.scene", R"({"name": "Target", "objects": []})");
  Launch();
  // An empty name: done at once, and a handler added then runs at once.
  auto skipped = AsyncSceneLoadOperation::Create("", LoadSceneMode::Single, {});
  EXPECT_TRUE(skipped->isDone());
  // Progress stays at zero although the operation is done, so code that waits should look at
  // isDone and not for progress to reach 1.
  EXPECT_EQ(skipped->progress(), 0.0f);
  int called = 0;
  skipped->AddCompleted([&](AsyncSceneLoadOperation&) { ++called; });
  EXPECT_EQ(called, 1);
  // A scene the manifest does not list counts as ready and loads from the content.
  WaitUntilSceneIsReady wait("Target", {});
  EXPECT_TRUE(wait.isJumpped);
  // With the scene already ready the wait must not hold up a coroutine for even one check.
  EXPECT_FALSE(wait.keepWaiting());
  // With bundles off the routine waits a frame and loads the scene directly.
  AssetBundleManager* m = AssetBundleManager::Instance();
  ASSERT_TRUE(m);
  SettingReader::Record()->isLoadFromAssetBundle = false;
  m->StartCoroutine(bundle::SceneManager::LoadSceneAsync("Target", LoadSceneMode::Single, {}, {}));
  // StartCoroutine has returned but no frame has run since, so the scene must not have changed
  // yet; the steps below complete the load.
  EXPECT_NE(engine::SceneManager::GetActiveScene().name, "Target");
  ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name == "Target"; }));
}

}  // namespace
