// The game binary: reads the command line, starts the engine with the
// settings store in the data folder, loads the start scene and runs frames
// until the game quits (exit 0) or the simulated time limit is reached
// (exit 3). Command-line mistakes exit with CLI11's usage codes.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"

namespace fs = std::filesystem;

namespace {

constexpr int kExitQuit = 0;
constexpr int kExitTimeLimit = 3;
constexpr int kExitSetup = 2;

struct Options {
  std::string dataDir;
  std::string assets = TN_DEFAULT_ASSETS;
  bool headless = false;
  uint64_t seed = 1;
  std::string scene = "Boot";
  double maxSeconds = 0;  // 0: no limit
  std::string logFile;
  bool verbose = false;
};

// $XDG_DATA_HOME/tidynest, else ~/.local/share/tidynest; empty when neither is known.
std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "tidynest").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / "tidynest").string();
  return "";
}

// Asks for the start scene; false when the content has no scene of that name.
bool LoadStartScene(engine::Engine& e, const std::string& name) {
  if (!e.resources().Find(name, engine::AssetKind::Scene) &&
      !e.resources().Find("Scenes/" + name, engine::AssetKind::Scene))
    return false;
  engine::SceneManager::LoadScene(name);
  return true;
}

int Run(const Options& o) {
  if (!o.logFile.empty() && !engine::Debug::SetLogFile(o.logFile)) {
    std::cerr << "tidynest: cannot write the log file " << o.logFile << "\n";
    return kExitSetup;
  }
  engine::Debug::SetEnabled(o.verbose);
  std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
  if (dataDir.empty()) {
    std::cerr << "tidynest: no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir\n";
    return kExitSetup;
  }

  engine::EngineConfig config;
  config.virtualClock = true;
  config.headless = true;
  config.seed = o.seed;
  config.assetsRoot = o.assets;
  config.dataDir = dataDir;
  engine::Engine e(config);
  engine::Debug::Log("TidyNest " + config.version + ": data " + dataDir + ", content " + o.assets +
                     ", seed " + std::to_string(o.seed));
  if (!o.headless) engine::Debug::Log("No window back end yet: running headless");
  e.SetPrefs(engine::PrefsStore::Open(dataDir));

  if (!LoadStartScene(e, o.scene)) {
    engine::Debug::LogWarning("Start scene '" + o.scene + "' is not in the content " + o.assets +
                              "; nothing to run");
    e.Step();
    return kExitQuit;
  }
  // The scene loads at the end of the first frame.
  e.Step();
  if (o.maxSeconds <= 0) {
    // No window yet, so there is nothing to show: one more frame for the
    // scene's starts, then a clean exit.
    e.Step();
    e.SendApplicationQuit();
    engine::Debug::Log("Start scene '" + engine::SceneManager::GetActiveScene().name +
                       "' ran headless; nothing to show yet, exiting");
    return kExitQuit;
  }
  for (;;) {
    e.Step();
    if (e.quitRequested()) {
      e.SendApplicationQuit();
      engine::Debug::Log("Quit after " + std::to_string(e.time().frameCount) + " frames");
      return kExitQuit;
    }
    if (o.maxSeconds > 0 && e.time().unscaledTime >= o.maxSeconds - 1e-9) {
      e.SendApplicationQuit();
      engine::Debug::Log("Time limit of " + std::to_string(o.maxSeconds) + " s reached after " +
                         std::to_string(e.time().frameCount) + " frames");
      return kExitTimeLimit;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  CLI::App app{"TidyNest, a casual 3D tidying puzzle game", "tidynest"};
  app.add_option("--data-dir", o.dataDir,
                 "Folder for settings and saved data (default $XDG_DATA_HOME/tidynest)");
  app.add_option("--assets", o.assets, "Content folder")
      ->capture_default_str()
      ->check(CLI::ExistingDirectory);
  app.add_flag("--headless", o.headless, "Run without a window on a simulated clock, as fast as possible");
  app.add_option("--seed", o.seed, "Seed of the random numbers")->capture_default_str();
  app.add_option("--scene", o.scene, "Start scene")->capture_default_str();
  app.add_option("--max-seconds", o.maxSeconds, "Stop with exit code 3 after this many simulated seconds")
      ->check(CLI::PositiveNumber);
  app.add_option("--log", o.logFile, "Also append every log line to this file");
  app.add_flag("-v,--verbose", o.verbose, "Print log lines on the console");
  CLI11_PARSE(app, argc, argv);
  return Run(o);
}
