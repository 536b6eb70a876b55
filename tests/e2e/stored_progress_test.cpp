// The game binary with stored progress that is not quite as it left it: a
// second copy on the same data folder, a folder it may not write, a file
// another program added to, a level out of range.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "e2e/game_process.h"
#include "game/stored_keys.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

using e2e::GameRun;
using e2e::RunGame;
using e2e::StoredInt;
using e2e::TempDir;

// A progress that skips the first-run extras (welcome award, free multiplier).
void StoreProgress(const fs::path& data, int level, int loop, int cash) {
  e2e::StoreInts(data, {{kPlayerLevel.key, level},
                        {kPlayerLoop.key, loop},
                        {kPlayerCash.key, cash},
                        {kFirstAward.key, 1},
                        {kFirstGetMultiple.key, 1}});
}

void RunSql(const fs::path& data, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(e2e::StoreFile(data).c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

bool SetAsideAny(const fs::path& data) {
  for (const fs::directory_entry& entry : fs::directory_iterator(data))
    if (entry.path().filename().string().find("corrupt") != std::string::npos) return true;
  return false;
}

// A copy of the game that runs until it is stopped: started with a long
// auto-player run and frozen (SIGSTOP) once its output says it has planned
// a level (it has the data folder by then; its output may come late, so it
// may have played a little), so it holds the folder while the test needs.
class RunningCopy {
 public:
  explicit RunningCopy(const fs::path& data) {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string binary = e2e::GameBinary().string();
    std::vector<std::string> args{binary, "--headless", "--verbose", "--bot=30", "--data-dir", data.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
      pid_ = -1;
      close(out[0]);
      return;
    }
    out_ = fdopen(out[0], "r");
    std::string line;
    for (int c; (c = fgetc(out_)) != EOF;) {
      if (c != '\n') {
        line += static_cast<char>(c);
        continue;
      }
      if (line.find("Bot: planned ") != std::string::npos) {
        kill(pid_, SIGSTOP);
        playing_ = true;
        return;
      }
      line.clear();
    }
  }
  ~RunningCopy() { Kill(); }
  RunningCopy(const RunningCopy&) = delete;
  RunningCopy& operator=(const RunningCopy&) = delete;

  pid_t pid() const { return pid_; }
  bool playing() const { return playing_; }
  // SIGKILL: no chance to let go of anything.
  void Kill() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (out_) fclose(out_);
    out_ = nullptr;
  }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
  bool playing_ = false;
};

TEST(E2EStoredProgress, ASecondCopyOnTheSameDataFolderSaysWhoHasItAndExitsWithTwo) {
  TempDir data("two-copies");
  StoreProgress(data.path(), 4, 0, 500);
  RunningCopy first(data.path());
  ASSERT_TRUE(first.playing());
  // Frozen: what it has stored by now stays as it is.
  const int progress = e2e::StoredProgress(data.path());
  const std::optional<int> cash = StoredInt(data.path(), kPlayerCash.key);

  const GameRun second = RunGame(data.path(), "--bot");
  EXPECT_EQ(second.exitCode, 2) << second.output;
  EXPECT_TRUE(
      second.Has("is in use by another copy of the game (process " + std::to_string(first.pid()) + ")"))
      << second.output;
  EXPECT_FALSE(second.Has(" started: title")) << second.output;
  EXPECT_EQ(e2e::StoredProgress(data.path()), progress);
  EXPECT_EQ(StoredInt(data.path(), kPlayerCash.key), cash);

  // A copy that was killed leaves nothing stuck: the next one plays on.
  first.Kill();
  const GameRun third = RunGame(data.path(), "--bot");
  ASSERT_EQ(third.exitCode, 0) << third.output;
  EXPECT_EQ(e2e::StoredProgress(data.path()), progress + 1);
}

TEST(E2EStoredProgress, AReadOnlyDataFolderPlaysOnFromTheStoredProgressAndSavesNothing) {
  TempDir data("read-only");
  StoreProgress(data.path(), 5, 1, 777);
  for (const fs::directory_entry& entry : fs::directory_iterator(data.path()))
    chmod(entry.path().c_str(), 0444);
  chmod(data.path().c_str(), 0555);
  // Root writes anywhere: the game then runs without the capabilities that
  // pass over file modes. It stays root, so it still reads the build and the
  // content wherever the checkout lies (a private folder included).
  const std::string as = geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search -- " : "";
  const testsupport::Outcome run = testsupport::RunCommand(
      as + testsupport::Quote(e2e::GameBinary().string()) + " --headless --verbose --bot --data-dir " +
      testsupport::Quote(data.path().string()));
  chmod(data.path().c_str(), 0755);
  const GameRun r{run.exitCode, run.output};
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.Count("progress will not be saved"), 1) << r.output;
  EXPECT_TRUE(r.Has("Bot: level5 started: title \"LEVEL 33\", cash \"777\"")) << r.output;
  EXPECT_TRUE(r.Has("Bot: level6 loaded: title \"LEVEL 34\"")) << r.output;
  EXPECT_FALSE(r.Has("could not")) << r.output;
  EXPECT_EQ(StoredInt(data.path(), kPlayerLevel.key), 5);
  EXPECT_EQ(StoredInt(data.path(), kPlayerCash.key), 777);
  EXPECT_FALSE(SetAsideAny(data.path()));
}

TEST(E2EStoredProgress, AFileAnotherProgramAddedToIsPlayedOnNotSetAside) {
  TempDir data("extras");
  StoreProgress(data.path(), 4, 0, 300);
  RunSql(data.path(),
         "CREATE INDEX by_type ON prefs (type); CREATE TABLE notes (t); INSERT INTO notes VALUES ('mine');"
         "PRAGMA ignore_check_constraints = 1; INSERT INTO prefs VALUES ('odd', 'bool', 1);");
  const GameRun run = RunGame(data.path(), "--bot");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.Count("the row of 'odd' is skipped"), 1) << run.output;
  EXPECT_TRUE(run.Has("Bot: level4 started: title \"LEVEL 4\", cash \"300\"")) << run.output;
  EXPECT_FALSE(SetAsideAny(data.path()));
  EXPECT_EQ(StoredInt(data.path(), kPlayerLevel.key), 5);
}

TEST(E2EStoredProgress, ALevelBeyondThirtyIsPlayedAsThirtyAndPlannedAsThirty) {
  TempDir data("level-31");
  StoreProgress(data.path(), 31, 0, 0);
  const GameRun run = RunGame(data.path(), "--bot");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("stored level 31 is outside 1..30; using 30")) << run.output;
  EXPECT_TRUE(run.Has("Bot: level30 started: title \"LEVEL 30\"")) << run.output;
  EXPECT_EQ(StoredInt(data.path(), kPlayerLevel.key), 3);
  EXPECT_EQ(StoredInt(data.path(), kPlayerLoop.key), 1);
}

}  // namespace
