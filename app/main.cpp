// The game binary: reads the command line, starts the engine with the
// settings store in the data folder, loads the start scene and runs frames
// until the game quits (exit 0) or the time limit is reached (exit 3).
// Command-line mistakes exit with CLI11's usage codes; a setup that cannot
// run (no data folder, empty content, no such start scene, a screenshot
// that cannot be written) exits with 2; an interrupt or terminate signal
// ends the run with 130 or 143. Content from bundles that cannot be loaded
// (headless: the launch gave up) exits with 5 and the reason.
//
// With a display it opens the game window and runs on the wall clock; when
// no display can be opened it says so and exits with 2. --headless runs on
// the simulated clock without a window; there it renders only when asked for
// a screenshot (--screenshot), offscreen through EGL.
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/bot/bot_session.h"
#include "app/bundle_start.h"
#include "app/command_line.h"
#include "app/screenshotter.h"
#include "app/stop_signals.h"
#include "core/core_components.h"
#include "core/fixture_scene.h"
#include "engine/data_folder_lock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform/window.h"
#include "engine/play_area.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/run_state.h"
#include "engine/scene_manager.h"
#include "game/game_manager.h"
#include "platform/ads/ad_host_link.h"
#include "platform/boot/application_scene.h"
#include "platform/boot/boot_links.h"
#include "platform/boot/qs_application.h"
#include "platform/consent/consent_components.h"
#include "platform/host/desktop_host.h"
#include "platform/host/desktop_lifecycle.h"
#include "platform/native/native_action.h"
#include "platform/native/vt_native_android.h"
#include "platform/sound/qs_sound2d.h"

namespace fs = std::filesystem;

namespace {

constexpr int kExitQuit = 0;
constexpr int kExitTimeLimit = 3;
constexpr int kExitSetup = 2;
constexpr int kExitContent = 5;

void PrintNeedsDisplay(const std::string& why) {
  std::cerr << "tidynest: the game needs a display to open its window (" << why << ").\n"
            << "Without a display, run it with --headless (simulated clock, no window); its options:\n"
            << "  --screenshot FILE.png  render offscreen and save a PNG at --size\n"
            << "  --screenshot-at S      after S simulated seconds (default: when the run ends)\n"
            << "  --max-seconds S        stop after S simulated seconds (exit code 3)\n"
            << "  --bot[=N]              let the auto-player play N levels (default 1)\n";
}

bool TimeUp(engine::Engine& e, const Options& o) {
  return o.maxSeconds > 0 && e.time().unscaledTime >= o.maxSeconds - 1e-9;
}

int EndAtTimeLimit(engine::Engine& e, const Options& o) {
  e.SendApplicationQuit();
  engine::Debug::Log("Time limit of " + std::to_string(o.maxSeconds) + " s reached after " +
                     std::to_string(e.time().frameCount) + " frames");
  return kExitTimeLimit;
}

int EndAtSignal(engine::Engine& e, int signal) {
  e.SendApplicationQuit();
  engine::Debug::LogWarning("Stopped by signal " + std::to_string(signal) + " after " +
                            std::to_string(e.time().frameCount) + " frames");
  return StopExitCode(signal);
}

int EndAtQuit(engine::Engine& e) {
  e.SendApplicationQuit();
  engine::Debug::Log("Quit after " + std::to_string(e.time().frameCount) + " frames");
  return kExitQuit;
}

// The window's loop: frames until the window closes, the game quits or the time is up.
int RunWindow(engine::Engine& e, engine::platform::Window& window, const Options& o) {
  while (window.Frame()) {
    if (const int signal = StopSignal()) return EndAtSignal(e, signal);
    if (TimeUp(e, o)) return EndAtTimeLimit(e, o);
  }
  return EndAtQuit(e);
}

// $XDG_DATA_HOME/tidynest, else ~/.local/share/tidynest; empty when neither is known.
std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "tidynest").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / "tidynest").string();
  return "";
}

bool IsBootScene(const std::string& name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "boot" || lower == "scenes/boot";
}

// A start in another scene than the boot scene skips the boot: the framework's
// application object (sound manager, survives every load), the native bridge's
// links and the tables are set up directly; the bridge is not started (the
// boot's step) and the stored switches stay as they are.
void StartWithoutBoot() {
  engine::GameObject& host = engine::GameObject::Create(QSApplication::kHostName);
  host.AddComponent<QSApplication>();
  boot_links::ConnectNativeBridge();
  QSSound2D::isLoadFromResources = true;
  GameManager::LoadTemplate();
}

// With bundles on: frames until the bundle manager's launch has ended (the
// manifest fetched, the shipped bundles copied), at most the launch's give-up
// time of wall time. "" when it is ready, else why not.
std::string LaunchBundleManager(engine::Engine& e) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!BundleStart::ManagerDone()) {
    if (StopSignal()) return "stopped";
    if (std::chrono::steady_clock::now() > deadline) return "the content server did not answer within 60 s";
    e.Step();
  }
  return BundleStart::ManagerFailure();
}

int EndAtContentFailure(engine::Engine& e, const std::string& reason) {
  e.SendApplicationQuit();
  engine::Debug::LogError("The game content could not be loaded: " + reason);
  return kExitContent;
}

// Whether the content folder holds nothing at all.
bool ContentIsEmpty(const std::string& assets) {
  std::error_code ec;
  return fs::is_empty(assets, ec) || ec;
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
  if (ContentIsEmpty(o.assets)) {
    engine::Debug::LogError("The content folder " + o.assets + " is empty; there is nothing to play");
    return kExitSetup;
  }
  if (std::string why; !o.screenshot.empty() && !Screenshotter::CheckWritable(o.screenshot, why)) {
    engine::Debug::LogError("The screenshot " + o.screenshot + " cannot be written: " + why);
    return kExitSetup;
  }

  // One copy of the game per data folder: a second one would overwrite the
  // first one's progress. The lock goes when this process ends, however.
  const engine::DataFolderLock lock = engine::DataFolderLock::Acquire(dataDir);
  if (lock.state() == engine::DataFolderLock::State::InUse) {
    std::cerr << "tidynest: the data folder " << dataDir << " is in use by another copy of the game ("
              << (lock.holder() ? "process " + std::to_string(lock.holder()) : std::string("process unknown"))
              << "); close it or pass another --data-dir\n";
    return kExitSetup;
  }
  if (lock.state() == engine::DataFolderLock::State::Unavailable)
    engine::Debug::Log("The data folder is not locked (" + lock.problem() + ")");
  std::unique_ptr<engine::PrefsStore> prefs = engine::PrefsStore::Open(dataDir);

  // The auto-player plans its levels before the game's engine starts.
  std::unique_ptr<bot::BotSession> autoPlayer;
  if (o.bot.enabled()) {
    std::string error;
    const std::string planFrom = o.botAssets.empty() ? o.assets : o.botAssets;
    autoPlayer = bot::BotSession::Prepare(o.bot, {planFrom, *prefs, o.scene, o.seed, o.bot.levels, o.bot.princess}, error);
    if (!autoPlayer) {
      std::cerr << "tidynest: the auto-player cannot play: " << error << "\n";
      return kExitSetup;
    }
  }
  if (const int signal = StopSignal()) return StopExitCode(signal);

  // Headless, the screen is the play area of --size; a window sets it from its drawable.
  const engine::PlayArea area = engine::FitPlayArea(o.width, o.height);
  engine::EngineConfig config;
  config.virtualClock = o.headless;
  config.headless = o.headless;
  config.seed = o.seed;
  config.assetsRoot = o.assets;
  config.dataDir = dataDir;
  config.screenWidth = area.width;
  config.screenHeight = area.height;
  engine::Engine e(config);
  RegisterCoreComponents();
  RegisterFixtureSceneComponents();
  RegisterSoundComponents();
  RegisterGameComponents();
  RegisterConsentComponents();
  RegisterBootComponents();
  ApplicationScene::configUrlOption = o.configUrl;
  std::unique_ptr<engine::platform::Window> window;
  if (!o.headless) {
    std::string error;
    engine::platform::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    window = engine::platform::Window::Open(e, wo, error);
    if (!window) {
      PrintNeedsDisplay(error);
      return kExitSetup;
    }
  }
  engine::Debug::Log("TidyNest " + config.version + ": data " + dataDir + ", content " + o.assets +
                     ", seed " + std::to_string(o.seed) + (o.headless ? ", headless" : ", window"));
  e.SetPrefs(std::move(prefs));
  // The host activity that shows the ads and keeps the analytics records.
  const AdsMode adsMode =
      o.ads.empty() ? (o.headless ? AdsMode::Instant : AdsMode::Overlay) : *ParseAdsMode(o.ads);
  HostActivity::SetCurrent(MakeDesktopHost(adsMode, dataDir));
  struct HostReset {
    ~HostReset() { HostActivity::SetCurrent(nullptr); }
  } hostReset;
  engine::Debug::Log(std::string("Ads: ") + ToString(adsMode));
  // The native bridge runs in test mode; --consent gives its consent query an answer.
  if (const std::optional<std::string> answer = DesktopConsentAnswer(o.consent)) {
    VTNative_Android::Current().SetDesktopAnswer(VTNativeAction::_ACTION_RETSTR_GDPR_CONSENT, *answer);
    engine::Debug::Log("Consent: the native bridge answers " + o.consent);
  }
  // With bundles on the launch scene comes first and opens the start scene.
  const bool bundles = BundleStart::Enabled();
  std::string startScene = o.scene;
  // Transfers still in flight end before the engine does, however the run ends.
  struct DownloadsEnd {
    bool on;
    ~DownloadsEnd() {
      if (on) BundleStart::Finish();
    }
  } downloadsEnd{bundles};
  if (bundles) {
    BundleStart::Begin(o.contentUrl, o.scene);
    if (o.headless) BundleStart::ReportGiveUps();
    const std::string why = LaunchBundleManager(e);
    if (const int signal = StopSignal()) return EndAtSignal(e, signal);
    if (!why.empty()) return EndAtContentFailure(e, why);
    startScene = BundleStart::kLaunchScene;
  }
  if (!IsBootScene(o.scene)) StartWithoutBoot();
  // Minimising and restoring the window reach the application component by name.
  DesktopLifecycle::Create(QSApplication::kHostName);

  if (!LoadStartScene(e, startScene)) {
    engine::Debug::LogError("Start scene '" + startScene + "' is not in the content " + o.assets +
                            (bundles ? " or its bundles" : "") + "; nothing to run");
    return kExitSetup;
  }
  if (autoPlayer) autoPlayer->Start(window != nullptr);
  if (window) {
    const int code = RunWindow(e, *window, o);
    return autoPlayer ? autoPlayer->ExitCode(code) : code;
  }

  Screenshotter shots(o);
  if (!shots.ready()) {
    engine::Debug::LogError("No offscreen GLES 3 renderer for the screenshot " + o.screenshot);
    return kExitSetup;
  }
  // A screenshot that was asked for and not written fails a run that ended well.
  const auto withShot = [&shots](int code) {
    return shots.failed() && (code == kExitQuit || code == kExitTimeLimit) ? kExitSetup : code;
  };
  // The scene loads at the end of the first frame.
  e.Step();
  if (o.maxSeconds <= 0 && !shots.DueAt(1e300) && !autoPlayer) {
    // Without a window or a time limit there is nothing to wait for: one
    // more frame for the scene's starts, then a clean exit.
    e.Step();
    shots.Take();
    e.SendApplicationQuit();
    engine::Debug::Log("Start scene '" + engine::SceneManager::GetActiveScene().name +
                       "' ran headless; exiting");
    return withShot(kExitQuit);
  }
  for (;;) {
    e.Step();
    if (const int signal = StopSignal()) return EndAtSignal(e, signal);
    if (bundles) {
      if (BundleStart::failure()) return EndAtContentFailure(e, *BundleStart::failure());
      BundleStart::PaceDownloads();
    }
    if (shots.DueAt(e.time().unscaledTime)) {
      shots.Take();
      // A screenshot run ends with its picture; the auto-player plays on.
      if (o.maxSeconds <= 0 && !autoPlayer) return withShot(EndAtQuit(e));
    }
    if (e.quitRequested()) {
      shots.Take();
      const int code = EndAtQuit(e);
      return withShot(autoPlayer ? autoPlayer->ExitCode(code) : code);
    }
    if (TimeUp(e, o)) {
      shots.Take();
      return withShot(EndAtTimeLimit(e, o));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Each line reaches a pipe or a terminal as soon as it is complete.
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  std::setvbuf(stderr, nullptr, _IOLBF, BUFSIZ);
  InstallStopSignals();
  Options o;
  if (const std::optional<int> exit = ParseCommandLine(argc, argv, o)) return *exit;
  const int code = Run(o);
  // Nothing process-wide (open bundles and what they hold, cached tables,
  // singletons) is left to static destruction, which runs after the engine's
  // object registry is gone.
  engine::ResetRunState();
  return code;
}
