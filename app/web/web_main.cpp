// TidyNest in a page. The browser calls Frame() once per animation frame
// (emscripten_set_main_loop); the game is the same as on the desktop: the
// boot scene first, the content from the page's file system, the settings
// store's SQLite file mirrored into the browser's storage after every
// commit, so a reload finds every write that was committed.
//
// Page parameters: "?ads=overlay|instant|never" (default overlay), "?scene=NAME"
// (default the boot scene), "?bench" (plays level 3 from a fresh in-memory
// store and prints the median frame time of 300 frames to the console),
// "?bot=N" (the auto-player plays N levels through relayed touches, see
// app/web/web_bot.h; "?seed=N" seeds its run).
//
// Content comes in two parts (scripts/web_content.py): the first download,
// in the page's file system before main() runs, holds what level 1 needs;
// the page fetches the rest at once and hands it over with
// tn_web_content_arrived(). A returning player's start waits for it.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/bot/scene_probe.h"
#include "app/web/web_bot.h"
#include "app/web/web_host.h"
#include "app/web/web_native.h"
#include "core/core_components.h"
#include "core/fixture_scene.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform/web/web_storage.h"
#include "engine/platform/web/web_window.h"
#include "engine/player_prefs.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "game/game_manager.h"
#include "game/stored_keys.h"
#include "platform/boot/application_scene.h"
#include "platform/boot/qs_application.h"
#include "platform/consent/consent_components.h"
#include "platform/host/desktop_host.h"
#include "platform/native/vt_native_h5.h"
#include "platform/sound/qs_sound2d.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kContentRoot = "/content";
constexpr const char* kDataDir = "/data";
constexpr const char* kPrefsStorageKey = "tidynest.prefs.sqlite3";
constexpr const char* kBootScene = "Boot";
constexpr int kBenchFrames = 300;
constexpr int kBenchWarmupFrames = 120;

struct Page {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::platform::WebWindow> window;
  bool bench = false;
  int frames = 0;
  std::vector<double> frameMs;
  double medianMs = -1;
  bool storageWarned = false;
  std::unique_ptr<WebBot> bot;
  int botExit = -1;
  std::string scene;  // the first scene, loaded by StartGame()
  bool started = false;
};

Page& ThePage() {
  static Page page;
  return page;
}

bool IsBootScene(const std::string& name) { return name == kBootScene || name == "Scenes/Boot"; }

// The first scene, once the content it needs is in the file system.
void StartGame() {
  Page& p = ThePage();
  if (p.started) return;
  p.started = true;
  engine::Engine& e = *p.engine;
  std::string& scene = p.scene;
  if (!IsBootScene(scene)) {
    engine::GameObject& host = engine::GameObject::Create(QSApplication::kHostName);
    host.AddComponent<QSApplication>();
    QSSound2D::isLoadFromResources = true;
    GameManager::LoadTemplate();
  }
  if (!e.resources().Find(scene, engine::AssetKind::Scene) &&
      !e.resources().Find("Scenes/" + scene, engine::AssetKind::Scene)) {
    engine::Debug::LogError("No scene '" + scene + "' in the content; starting the boot scene");
    scene = kBootScene;
  }
  engine::SceneManager::LoadScene(scene);
  if (p.bot) p.bot->Start(*p.window);
  engine::Debug::LogWarning("TidyNest started: scene " + scene);
}

void OnFrame() {
  Page& p = ThePage();
  if (!p.started) return;
  // The auto-player's touches are on their way back through the page.
  if (p.bot && p.bot->Holding()) return;
  const double start = emscripten_get_now();
  const bool running = p.window->Frame();
  const double spent = emscripten_get_now() - start;
  ++p.frames;
  if (p.bench && p.medianMs < 0 && p.frames > kBenchWarmupFrames) {
    p.frameMs.push_back(spent);
    if (static_cast<int>(p.frameMs.size()) == kBenchFrames) {
      std::vector<double> sorted = p.frameMs;
      std::nth_element(sorted.begin(), sorted.begin() + kBenchFrames / 2, sorted.end());
      p.medianMs = sorted[kBenchFrames / 2];
      engine::Debug::LogWarning("TidyNest bench: median frame " + std::to_string(p.medianMs) + " ms over " +
                                std::to_string(kBenchFrames) + " frames of " +
                                engine::SceneManager::GetActiveScene().name);
    }
  }
  if (p.bot && p.botExit < 0 && (p.botExit = p.bot->ExitCode()) >= 0)
    engine::Debug::LogWarning("TidyNest bot: exit " + std::to_string(p.botExit));
  if (!running) emscripten_cancel_main_loop();
}

// The settings store: the stored copy restored into the page's file system,
// and every commit written back. When the browser's storage refuses, the
// run goes on with its settings in memory and the page says so once.
std::unique_ptr<engine::PrefsStore> OpenPrefs(bool bench) {
  if (bench) return engine::PrefsStore::InMemory();
  std::error_code ec;
  fs::create_directories(kDataDir, ec);
  const fs::path file = fs::path(kDataDir) / engine::PrefsStore::kFileName;
  engine::web::RestoreFile(kPrefsStorageKey, file);
  std::unique_ptr<engine::PrefsStore> prefs = engine::PrefsStore::Open(kDataDir);
  prefs->SetCommitHook([file] {
    if (engine::web::MirrorFile(kPrefsStorageKey, file)) return;
    Page& p = ThePage();
    if (p.storageWarned) return;
    p.storageWarned = true;
    engine::Debug::LogWarning(
        "The browser's storage is full or unavailable; progress is kept for this visit only");
    engine::web::ShowNotice(
        "This browser does not let the game save: your progress lasts until the page is closed.");
  });
  // A first visit: the new store goes into the browser's storage at once.
  if (!engine::web::MirrorFile(kPrefsStorageKey, file))
    engine::web::ShowNotice(
        "This browser does not let the game save: your progress lasts until the page is closed.");
  return prefs;
}

}  // namespace

// For the page's scripts: the measured median, -1 until it is known.
extern "C" EMSCRIPTEN_KEEPALIVE double tn_web_median_frame_ms() { return ThePage().medianMs; }

// The page wrote the rest of the content under the content root.
extern "C" EMSCRIPTEN_KEEPALIVE void tn_web_content_arrived() {
  Page& p = ThePage();
  if (!p.engine) return;
  p.engine->resources().Refresh();
  engine::Debug::Log("The rest of the content has arrived");
  StartGame();
}
extern "C" EMSCRIPTEN_KEEPALIVE int tn_web_started() { return ThePage().started ? 1 : 0; }

// For the browser test: the auto-player's queued touches (JSON; see
// app/web/web_bot.h), their delivery, its exit code (-1 while it plays),
// whether an object is active, and a stored whole number.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tn_web_take_touches() {
  static std::string text;
  Page& p = ThePage();
  text = p.bot ? p.bot->Take() : "[]";
  return text.c_str();
}
extern "C" EMSCRIPTEN_KEEPALIVE int tn_web_touches_waiting() {
  return ThePage().bot ? ThePage().bot->Waiting() : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE void tn_web_touches_delivered() {
  if (ThePage().bot) ThePage().bot->Delivered();
}
extern "C" EMSCRIPTEN_KEEPALIVE int tn_web_bot_exit() { return ThePage().botExit; }
extern "C" EMSCRIPTEN_KEEPALIVE int tn_web_object_active(const char* name) {
  return bot::FindActive(name) != nullptr ? 1 : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE int tn_web_stored_int(const char* key, int otherwise) {
  return engine::PlayerPrefs::GetInt(key, otherwise);
}

int main() {
  Page& p = ThePage();
  p.bench = engine::web::QueryParameter("bench", "-") != "-";
  const std::string adsText = engine::web::QueryParameter("ads", "-");
  std::string scene = engine::web::QueryParameter("scene", kBootScene);
  if (p.bench) scene = "GameScene";
  const std::string botText = engine::web::QueryParameter("bot", "-");
  const int botLevels = botText == "-" ? 0 : std::max(1, std::atoi(botText.c_str()));

  std::unique_ptr<engine::PrefsStore> prefs = OpenPrefs(p.bench);
  if (p.bench) {
    // Level 3 after the guided levels, with the first-time prompts already seen.
    prefs->SetInt(kPlayerLevel.key, 3);
    prefs->SetInt(kNoviceGuidance.key, 1);
  }

  engine::EngineConfig config;
  config.virtualClock = botLevels > 0;
  config.headless = false;
  config.seed = static_cast<uint64_t>(emscripten_get_now() * 1000.0) ^ 0x9e3779b97f4a7c15ull;
  if (botLevels > 0) {
    config.seed = std::strtoull(engine::web::QueryParameter("seed", "1").c_str(), nullptr, 10);
    std::string error;
    p.bot = WebBot::Prepare(botLevels, kContentRoot, *prefs, scene, config.seed, error);
    if (!p.bot) {
      engine::Debug::LogError("TidyNest bot: " + error);
      p.botExit = 2;
    }
  }
  config.assetsRoot = kContentRoot;
  config.dataDir = kDataDir;
  p.engine = std::make_unique<engine::Engine>(config);
  engine::Engine& e = *p.engine;
  RegisterCoreComponents();
  RegisterFixtureSceneComponents();
  RegisterSoundComponents();
  RegisterGameComponents();
  RegisterConsentComponents();
  RegisterBootComponents();

  std::string error;
  p.window = engine::platform::WebWindow::Open(e, "#canvas", error);
  if (!p.window) {
    engine::Debug::LogError("TidyNest cannot start: " + error);
    engine::web::ShowNotice("TidyNest needs WebGL 2, which this browser does not offer.");
    return 1;
  }
  e.SetPrefs(std::move(prefs));
  const AdsMode ads = ParseAdsMode(adsText).value_or(botLevels > 0 ? AdsMode::Instant : AdsMode::Overlay);
  HostActivity::SetCurrent(MakeWebHost(ads, kDataDir));
  if (auto* web = dynamic_cast<VTNative_H5*>(&VTNative::Instance())) web->transport = WebNativeTransport();
  p.scene = scene;
  // A new player's first level needs only the first download; any other
  // start waits for the rest (the page fetches it at once).
  const int storedLevel = ReadInt(kPlayerLevel);
  if (storedLevel <= 1 && !p.bench) StartGame();
  engine::Debug::LogWarning(std::string("TidyNest: ads ") + ToString(ads) + ", stored level " +
                            std::to_string(storedLevel) +
                            (p.started ? "" : "; waiting for the rest of the content"));
  emscripten_set_main_loop(&OnFrame, 0, false);
  return 0;
}
