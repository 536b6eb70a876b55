// The game played by its auto-player in screens of other shapes than the
// phone's, stopped by the signals a shell sends, and past a level whose
// prefab cannot be read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "e2e/game_process.h"
#include "game/stored_keys.h"

extern char** environ;

namespace fs = std::filesystem;
using testsupport::Quote;

namespace {

// Every control stays on the screen at any size: three levels finish with
// the success screen's buttons, the finish button and the basket row in reach.
class AnyWindow : public ::testing::TestWithParam<const char*> {};

TEST_P(AnyWindow, TheAutoPlayerFinishesThreeLevels) {
  e2e::TempDir data("size");
  const e2e::GameRun r = e2e::RunGame(data.path(), std::string("--bot=3 --size ") + GetParam());
  EXPECT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
  EXPECT_TRUE(r.Has("Bot: played 3 level(s)")) << r.LineWith("Bot: stuck");
  EXPECT_EQ(e2e::StoredInt(data.path(), kPlayerLevel.key), 4);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AnyWindow,
                         ::testing::Values("1920x1080", "1080x540", "800x800", "360x640", "540x1080"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return "Size" + std::string(info.param);
                         });

// Starts the game binary with its standard output on a pipe.
class Spawned {
 public:
  explicit Spawned(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<std::string> all = {e2e::GameBinary().string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
  }
  ~Spawned() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  bool started() const { return pid_ > 0; }
  // Reads its output until `fragment` shows (false at the end of the output).
  bool WaitForOutput(const std::string& fragment) {
    char buf[4096];
    while (output_.find(fragment) == std::string::npos) {
      const ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) return false;
      output_.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
  void Signal(int signal) { kill(pid_, signal); }
  // The wait status once it has ended.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return status;
  }
  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool reaped_ = false;
  std::string output_;
};

TEST(StopSignals, InterruptAndTerminateDuringTheAutoPlayersRunExitAsShellsExpect) {
  struct Case {
    int signal;
    int exitCode;
  };
  for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}}) {
    SCOPED_TRACE(c.exitCode);
    e2e::TempDir data("signal");
    Spawned game({"--headless", "--data-dir", data.path().string(), "--bot=30"});
    ASSERT_TRUE(game.started());
    // One level played: the run is in its frames, well before its end.
    ASSERT_TRUE(game.WaitForOutput("Bot: played level1")) << game.output();
    game.Signal(c.signal);
    const int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by the game";
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
    // The first level's win is kept, in a sound store.
    EXPECT_GE(e2e::StoredInt(data.path(), kPlayerLevel.key).value_or(0), 2);
    std::string problem;
    EXPECT_TRUE(e2e::StoreIsSound(data.path(), problem)) << problem;
  }
}

TEST(UnreadableLevel, IsSkippedWithTheErrorOnStandardErrorAndTheNextLevelIsPlayed) {
  e2e::TempDir folder("broken-level");
  const fs::path assets = e2e::CopyOfAssets(folder.path());
  std::ofstream(assets / "prefabs" / "level" / "level2.prefab", std::ios::trunc) << "{ \"root\": [ broken";
  const fs::path data = folder.path() / "data";
  const e2e::SplitRun r = e2e::RunBinary("--headless --data-dir " + Quote(data.string()) + " --assets " +
                                         Quote(assets.string()) + " --bot=2");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("Prefabs/Level/level2' cannot be read; skipping to level 3"), std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("Bot: played level1 (1 of 2)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Bot: played level3 (2 of 2)"), std::string::npos) << r.out;
  EXPECT_EQ(e2e::StoredInt(data, kPlayerLevel.key), 4);
}

}  // namespace
