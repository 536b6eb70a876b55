// The playable game as a whole:
//  - BM_BotThirtyLevels: wall time of `tidynest --headless --bot=30` from a
//    fresh data folder (planning included), with the child's peak resident
//    memory as a counter (target: under 60 s and under 200 MB);
//  - BM_GameSceneReload: one reload of "GameScene" with level 30 stored, up
//    to the end of the frame in which its components have started (target:
//    under 20 ms).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/game_world.h"
#include "core/config_tables.h"
#include "core/core_components.h"
#include "core/fixture_scene.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "game/game_manager.h"
#include "game/stored_keys.h"
#include "platform/sound/qs_sound2d.h"

// Measures the game from outside and from inside. The first benchmark spawns the binary as a child
// with its own data folder, waits for it to exit and reports its own clock reading and the child's
// memory. The second keeps one world in this process and loads the same scene into it again and
// again. The two share no state, so either can be filtered out or run alone.
extern char** environ;

namespace fs = std::filesystem;

namespace {

using bench::BuildDir;

void BM_BotThirtyLevels(benchmark::State& state) {
  const fs::path game = BuildDir() / "tidynest";
  for (auto _ : state) {
    // The process id keeps benchmark processes running side by side apart; the folder is emptied
    // first because ids are reused and leftover data would change the run.
    const fs::path data = fs::temp_directory_path() / ("tidynest-bench-bot-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    std::vector<std::string> args{game.string(), "--headless", "--scene",    "GameScene",
                                  "--bot=30",    "--data-dir", data.string()};
    // These pointers aim into the strings of args, which must stay unchanged until the spawn; the
    // list ends with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int rc = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      state.SkipWithError("the game binary does not start");
      break;
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this child alone, whereas RUSAGE_CHILDREN would give the largest of
    // all children waited for so far.
    wait4(pid, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fs::remove_all(data);
    // An exit code exists only if the child was not killed by a signal. The message prints the raw
    // wait status, so exit code 1 shows as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError(
          ("the auto-player did not finish 30 levels (status " + std::to_string(status) + ")").c_str());
      break;
    }
    state.SetIterationTime(seconds);
    // Linux reports ru_maxrss in KiB: 204800 becomes 200.
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  }
}
BENCHMARK(BM_BotThirtyLevels)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

struct GameSceneWorld : bench::GameWorld {
  GameSceneWorld() : GameWorld({{GameManager::levelSaveKey, 30}, {kFirstAward.key, 1}}) {}
  void Reload() { Load("GameScene"); }
};

void BM_GameSceneReload(benchmark::State& state) {
  GameSceneWorld world;
  // This untimed load makes each timed one replace a loaded scene, and lets the check below see a
  // manager.
  world.Reload();
  if (!GameManager::Instance) {
    state.SkipWithError("GameScene has no game manager in this content");
    return;
  }
  for (auto _ : state) world.Reload();
  state.counters["objects"] = static_cast<double>(world.engine->objectCount());
}
BENCHMARK(BM_GameSceneReload)->Unit(benchmark::kMillisecond);

}  // namespace
