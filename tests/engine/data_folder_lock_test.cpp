// The data folder's lock: one holder at a time, the holder named to the
// next one, and no lock left behind by a killed holder.
#include "engine/data_folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "prefs_test_support.h"

namespace fs = std::filesystem;
using engine::DataFolderLock;
using prefs_test::ReadAll;
using prefs_test::TempDir;

namespace {

TEST(DataFolderLock, OneHolderAtATimeAndTheNextOneLearnsWho) {
  TempDir dir;
  const fs::path folder = dir.path / "new" / "folder";
  {
    DataFolderLock first = DataFolderLock::Acquire(folder);
    ASSERT_EQ(first.state(), DataFolderLock::State::Held) << first.problem();
    EXPECT_EQ(first.path(), folder / "prefs.sqlite3.lock");
    EXPECT_EQ(ReadAll(first.path()), std::to_string(getpid()) + "\n");
    // Another open of the lock, as a second copy of the game makes.
    DataFolderLock second = DataFolderLock::Acquire(folder);
    EXPECT_EQ(second.state(), DataFolderLock::State::InUse);
    EXPECT_EQ(second.holder(), getpid());
    DataFolderLock moved = std::move(first);
    EXPECT_EQ(DataFolderLock::Acquire(folder).state(), DataFolderLock::State::InUse);
  }
  EXPECT_EQ(DataFolderLock::Acquire(folder).state(), DataFolderLock::State::Held);
}

TEST(DataFolderLock, AKilledHolderLeavesTheFolderFree) {
  TempDir dir;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    close(ready[0]);
    DataFolderLock lock = DataFolderLock::Acquire(dir.path);
    const char state = lock.state() == DataFolderLock::State::Held ? 'h' : 'x';
    (void)!write(ready[1], &state, 1);
    for (;;) pause();  // killed here, holding the lock
  }
  close(ready[1]);
  char state = 0;
  ASSERT_EQ(read(ready[0], &state, 1), 1);
  close(ready[0]);
  ASSERT_EQ(state, 'h');
  {
    DataFolderLock busy = DataFolderLock::Acquire(dir.path);
    EXPECT_EQ(busy.state(), DataFolderLock::State::InUse);
    EXPECT_EQ(busy.holder(), child);
  }
  kill(child, SIGKILL);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  // The file is still there with the dead holder's number; the lock is not.
  DataFolderLock next = DataFolderLock::Acquire(dir.path);
  EXPECT_EQ(next.state(), DataFolderLock::State::Held);
  EXPECT_EQ(ReadAll(next.path()), std::to_string(getpid()) + "\n");
}

}  // namespace
