// The game binary: reads the command line, starts the engine with the
// settings store in the data folder, loads the start scene and runs frames
// until the game quits (exit 0) or the time limit is reached (exit 3).
// Command-line mistakes exit with CLI11's usage codes.
//
// With a display it opens the game window and runs on the wall clock; when
// no display can be opened it says so and exits with 2. --headless runs on
// the simulated clock without a window; there it renders only when asked for
// a screenshot (--screenshot), offscreen through EGL.
#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/bot/bot_session.h"
#include "core/core_components.h"
#include "core/fixture_scene.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform/window.h"
#include "engine/prefs.h"
#include "engine/render/headless_context.h"
#include "engine/render/passes.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "game/game_manager.h"
#include "platform/ads/ad_host_link.h"
#include "platform/boot/application_scene.h"
#include "platform/boot/qs_application.h"
#include "platform/host/desktop_host.h"
#include "platform/consent/consent_components.h"
#include "platform/sound/qs_sound2d.h"

namespace fs = std::filesystem;

namespace {

constexpr int kExitQuit = 0;
constexpr int kExitTimeLimit = 3;
constexpr int kExitSetup = 2;
// The scene the game starts with: the application component and the loading screen.
constexpr const char* kBootScene = "Boot";

struct Options {
  std::string dataDir;
  std::string assets = TN_DEFAULT_ASSETS;
  bool headless = false;
  uint64_t seed = 1;
  std::string scene = kBootScene;
  std::string configUrl;  // the configuration server; empty: the stored "configUrl"
  double maxSeconds = 0;  // 0: no limit
  std::string logFile;
  bool verbose = false;
  int width = 540, height = 1080;  // --size
  std::string screenshot;          // PNG path; empty: none
  double screenshotAt = -1;        // simulated seconds; negative: when the run ends
  bot::BotOptions bot;             // --bot: the auto-player
  std::string ads;                 // --ads; empty: overlay in a window, instant headless
};

// "WxH" with both positive; false otherwise.
bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  try {
    size_t used = 0;
    const int w = std::stoi(text.substr(0, x), &used);
    if (used != x) return false;
    const std::string rest = text.substr(x + 1);
    const int h = std::stoi(rest, &used);
    if (used != rest.size() || w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void PrintNeedsDisplay(const std::string& why) {
  std::cerr << "tidynest: the game needs a display to open its window (" << why << ").\n"
            << "Without a display, run it with --headless (simulated clock, no window); its options:\n"
            << "  --screenshot FILE.png  render offscreen and save a PNG at --size\n"
            << "  --screenshot-at S      after S simulated seconds (default: when the run ends)\n"
            << "  --max-seconds S        stop after S simulated seconds (exit code 3)\n"
            << "  --bot[=N]              let the auto-player play N levels (default 1)\n";
}

// The offscreen renderer of a headless run that asked for a screenshot.
class Screenshotter {
 public:
  Screenshotter(const Options& o) : o_(o) {
    if (o.screenshot.empty()) return;
    context_ = engine::render::HeadlessContext::Create(o.width, o.height);
    if (context_) renderer_ = engine::render::Renderer::Create();
    if (renderer_) {
      engine::render::AddDefaultPasses(*renderer_);
      renderer_->SetDefaultFramebuffer(context_->framebuffer());
    } else {
      std::cerr << "tidynest: no offscreen GLES 3 renderer (see the log); running without the screenshot\n";
      done_ = true;
    }
  }
  bool wanted() const { return !done_ && !o_.screenshot.empty(); }
  bool DueAt(double seconds) const {
    return wanted() && o_.screenshotAt >= 0 && seconds >= o_.screenshotAt - 1e-9;
  }
  // Renders and saves once; later calls do nothing.
  void Take() {
    if (!wanted()) return;
    done_ = true;
    context_->MakeCurrent();
    if (engine::render::SaveScreenshot(*renderer_, o_.width, o_.height, o_.screenshot))
      engine::Debug::Log("Screenshot " + o_.screenshot + " at " +
                         std::to_string(engine::Engine::Current().time().unscaledTime) + " s");
    else
      std::cerr << "tidynest: the screenshot " << o_.screenshot << " could not be written (see the log)\n";
  }

 private:
  const Options& o_;
  std::unique_ptr<engine::render::HeadlessContext> context_;
  std::unique_ptr<engine::render::Renderer> renderer_;
  bool done_ = false;
};

bool TimeUp(engine::Engine& e, const Options& o) {
  return o.maxSeconds > 0 && e.time().unscaledTime >= o.maxSeconds - 1e-9;
}

int EndAtTimeLimit(engine::Engine& e, const Options& o) {
  e.SendApplicationQuit();
  engine::Debug::Log("Time limit of " + std::to_string(o.maxSeconds) + " s reached after " +
                     std::to_string(e.time().frameCount) + " frames");
  return kExitTimeLimit;
}

int EndAtQuit(engine::Engine& e) {
  e.SendApplicationQuit();
  engine::Debug::Log("Quit after " + std::to_string(e.time().frameCount) + " frames");
  return kExitQuit;
}

// The window's loop: frames until the window closes, the game quits or the time is up.
int RunWindow(engine::Engine& e, engine::platform::Window& window, const Options& o) {
  while (window.Frame())
    if (TimeUp(e, o)) return EndAtTimeLimit(e, o);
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
// application object (sound manager, survives every load) and the tables
// are set up directly, and the stored switches stay as they are.
void StartWithoutBoot() {
  engine::GameObject& host = engine::GameObject::Create(QSApplication::kHostName);
  host.AddComponent<QSApplication>();
  QSSound2D::isLoadFromResources = true;
  GameManager::LoadTemplate();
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

  // The auto-player plans its levels before the game's engine starts.
  std::unique_ptr<bot::BotSession> autoPlayer;
  if (o.bot.enabled()) {
    std::string error;
    autoPlayer = bot::BotSession::Prepare(o.bot, {o.assets, dataDir, o.scene, o.seed, o.bot.levels}, error);
    if (!autoPlayer) {
      std::cerr << "tidynest: the auto-player cannot play: " << error << "\n";
      return kExitSetup;
    }
  }

  engine::EngineConfig config;
  config.virtualClock = o.headless;
  config.headless = o.headless;
  config.seed = o.seed;
  config.assetsRoot = o.assets;
  config.dataDir = dataDir;
  config.screenWidth = o.width;
  config.screenHeight = o.height;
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
  e.SetPrefs(engine::PrefsStore::Open(dataDir));
  // The host activity that shows the ads and keeps the analytics records.
  const AdsMode adsMode = o.ads.empty() ? (o.headless ? AdsMode::Instant : AdsMode::Overlay) : *ParseAdsMode(o.ads);
  HostActivity::SetCurrent(MakeDesktopHost(adsMode, dataDir));
  struct HostReset {
    ~HostReset() { HostActivity::SetCurrent(nullptr); }
  } hostReset;
  engine::Debug::Log(std::string("Ads: ") + ToString(adsMode));
  if (!IsBootScene(o.scene)) StartWithoutBoot();

  if (!LoadStartScene(e, o.scene)) {
    engine::Debug::LogWarning("Start scene '" + o.scene + "' is not in the content " + o.assets +
                              "; nothing to run");
    if (!window) e.Step();
    return kExitQuit;
  }
  if (autoPlayer) autoPlayer->Start(window != nullptr);
  if (window) {
    const int code = RunWindow(e, *window, o);
    return autoPlayer ? autoPlayer->ExitCode(code) : code;
  }

  Screenshotter shots(o);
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
    return kExitQuit;
  }
  for (;;) {
    e.Step();
    if (shots.DueAt(e.time().unscaledTime)) {
      shots.Take();
      if (o.maxSeconds <= 0) return EndAtQuit(e);
    }
    if (e.quitRequested()) {
      shots.Take();
      const int code = EndAtQuit(e);
      return autoPlayer ? autoPlayer->ExitCode(code) : code;
    }
    if (TimeUp(e, o)) {
      shots.Take();
      return EndAtTimeLimit(e, o);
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
  CLI::Option* headless = app.add_flag("--headless", o.headless,
                                       "Run without a window on a simulated clock, as fast as possible");
  app.add_option("--seed", o.seed, "Seed of the random numbers")->capture_default_str();
  app.add_option("--scene", o.scene, "Start scene (GameScene, Fixture1, ... start there without the boot)")
      ->capture_default_str();
  app.add_option("--config-url", o.configUrl,
                 "Base address of the configuration server (default: the stored \"configUrl\"; none: "
                 "the built-in defaults)");
  app.add_option("--max-seconds", o.maxSeconds, "Stop with exit code 3 after this many simulated seconds")
      ->check(CLI::PositiveNumber);
  app.add_option("--log", o.logFile, "Also append every log line to this file");
  std::string size = "540x1080";
  app.add_option("--size", size, "Screen size in pixels, WxH (the window's size in points)")
      ->capture_default_str()
      ->check([&o](const std::string& text) {
        return ParseSize(text, o.width, o.height) ? std::string() : "expected WxH, e.g. 540x1080";
      });
  CLI::Option* shot =
      app.add_option("--screenshot", o.screenshot, "Headless: render offscreen and save a PNG to this file")
          ->needs(headless);
  app.add_option("--screenshot-at", o.screenshotAt,
                 "Headless: take the screenshot after this many simulated seconds (default: at the end)")
      ->check(CLI::NonNegativeNumber)
      ->needs(shot);
  app.add_flag("-v,--verbose", o.verbose, "Print log lines on the console");
  app.add_option("--ads", o.ads,
                 "How the desktop host shows ads: overlay (test overlays; the default in a window), "
                 "instant (shown and closed at once; the default headless) or never (every load fails)")
      ->check(CLI::IsMember({"overlay", "instant", "never"}));
  bot::AddBotOptions(app, o.bot);
  CLI11_PARSE(app, argc, argv);
  ParseSize(size, o.width, o.height);
  return Run(o);
}
