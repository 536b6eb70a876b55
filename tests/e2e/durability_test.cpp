// Killing the game (SIGKILL, no chance to clean up) at random points of an
// auto-player run: the store stays readable and the stored level never goes
// back, and the next run goes on from what was stored.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "e2e/game_process.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

// Starts the game with the auto-player and kills it once it has written
// `lines` lines of log (or lets it end); true when it had to be killed.
bool RunAndKillAfter(const fs::path& dataDir, int levels, int lines) {
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string binary = e2e::GameBinary().string();
  const std::string data = dataDir.string();
  const std::string bot = "--bot=" + std::to_string(levels);
  std::vector<std::string> args{binary,      "--headless", "--verbose",  "--scene",
                                "GameScene", bot,          "--data-dir", data};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return false;
  }
  FILE* in = fdopen(out[0], "r");
  int seen = 0;
  bool killed = false;
  for (int c; (c = fgetc(in)) != EOF;)
    if (c == '\n' && ++seen >= lines) {
      kill(pid, SIGKILL);
      killed = true;
      break;
    }
  fclose(in);
  int status = 0;
  waitpid(pid, &status, 0);
  return killed && WIFSIGNALED(status);
}

TEST(E2EDurability, KillingARunAtRandomPointsNeverDamagesTheStoreNorTakesTheLevelBack) {
  e2e::TempDir data("kill");
  std::mt19937 random(static_cast<unsigned>(::testing::UnitTest::GetInstance()->random_seed()));
  std::uniform_int_distribution<int> lines(1, 60);
  int progress = 1;
  for (int round = 0; round < 4; ++round) {
    const int after = lines(random);
    const bool killed = RunAndKillAfter(data.path(), 1, after);
    SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(after) + " lines" +
                 (killed ? "" : " (it ended first)"));
    if (!fs::exists(e2e::StoreFile(data.path()))) continue;  // killed before the store was made
    std::string problem;
    ASSERT_TRUE(e2e::StoreIsSound(data.path(), problem)) << problem;
    for (const fs::directory_entry& entry : fs::directory_iterator(data.path()))
      EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
          << "the game set the store aside: " << entry.path();
    const int now = e2e::StoredProgress(data.path());
    EXPECT_GE(now, progress) << "the stored level went back";
    progress = now;
  }
  // A whole run after all that goes on from the stored level.
  const e2e::GameRun run = e2e::RunGame(data.path(), "--scene GameScene --bot");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(e2e::StoredProgress(data.path()), progress + 1);
}

}  // namespace
