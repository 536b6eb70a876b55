// Start-up, in wall time, with a configuration server on loopback:
//  - BM_BootToGameScene: a headless engine on the build's content from its
//    creation through the boot scene (boot, remote configuration, loading
//    screen) to the end of the first frame of "GameScene" (target: under
//    300 ms; the specified waits run on the simulated clock);
//  - BM_BootProcess: `tidynest --headless --config-url URL --max-seconds 3`
//    from a fresh data folder: the same plus process start, the first few
//    game frames and shutdown.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/core_components.h"
#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "game/game_manager.h"
#include "platform/boot/application_scene.h"
#include "platform/boot/remote_config.h"
#include "platform/sound/qs_sound2d.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

fs::path BuildDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

constexpr const char* kReply =
    R"({"code":0,"data":{"countdownTimePerLevel":"{\"1\":40,\"2\":50}","isOpenLog":1,"isOpenInterstitial":1,"isOpenRewardedVideo":1,"isOpenBanner":1}})";

// A configuration server on a free loopback port for the whole benchmark.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Post(remote_config::kPath, [](const httplib::Request&, httplib::Response& res) {
      res.set_content(kReply, "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

void BM_BootToGameScene(benchmark::State& state) {
  LoopbackServer server;
  for (auto _ : state) {
    ApplicationScene::ResetStatics();
    GameManager::ResetStatics();
    ApplicationScene::configUrlOption = server.url();
    engine::EngineConfig config;
    config.assetsRoot = BuildDir() / "assets";
    engine::Engine e(config);
    e.SetPrefs(engine::PrefsStore::InMemory());
    RegisterCoreComponents();
    RegisterSoundComponents();
    RegisterGameComponents();
    RegisterBootComponents();
    engine::SceneManager::LoadScene("Boot");
    if (!e.RunUntil([] { return engine::SceneManager::GetActiveScene().name == "GameScene"; }, 60 * 20)) {
      state.SkipWithError("the game scene did not open");
      break;
    }
    e.Step();  // its first frame: starts and updates
    state.PauseTiming();
    state.counters["frames"] = e.time().frameCount;
    state.ResumeTiming();
  }
  ApplicationScene::ResetStatics();
  GameManager::ResetStatics();
}
BENCHMARK(BM_BootToGameScene)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_BootProcess(benchmark::State& state) {
  LoopbackServer server;
  const fs::path game = BuildDir() / "tidynest";
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path data = fs::temp_directory_path() / ("tidynest-bench-boot-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    std::vector<std::string> args{game.string(),   "--headless", "--config-url", server.url(),
                                  "--max-seconds", "3",          "--data-dir",   data.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    state.ResumeTiming();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ);
    int status = 0;
    if (rc == 0) waitpid(pid, &status, 0);
    state.PauseTiming();
    posix_spawn_file_actions_destroy(&actions);
    fs::remove_all(data);
    if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 3) state.SkipWithError("the game run failed");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BootProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
