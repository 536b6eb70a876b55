/*
 * Checks that queued actions, routines and file loads run in the right frames, on an engine
 * stepped by hand. Work goes through the CoroutineManager singleton to the CoroutineRunner that
 * hosts it. Most tests let each action write its name and frame number to a log and compare the
 * whole log, so order and timing are checked together. The manager outlives a single test, so it
 * is released before a new engine is made and fetched again afterwards. Delays turn into frames at
 * 60 to the second: 0.5 s is frame 30.
 */
#include "base/coroutine_runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/coroutine_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/web_request.h"

using namespace engine;
using base::CoroutineManager;
using base::CoroutineRunner;

namespace {

using Lines = std::vector<std::string>;

class CoroutineRunnerTest : public ::testing::Test {
 protected:
  // The manager lives for the process; each test gets a new one on its own engine.
  struct FreshManager {
    FreshManager() { CoroutineManager::Release(); }
    ~FreshManager() { CoroutineManager::Release(); }
  } fresh;

  // An action noting its name and the frame it ran in.
  CoroutineRunner::Action Note(std::string name) {
    // The frame number is read when the action runs, not when it is queued, so the log shows the
    // delay in between.
    return [this, name] { log.push_back(name + "@" + std::to_string(Time::frameCount())); };
  }

  // The order of these members matters: fresh drops the previous manager first, then the engine is
  // made, and only then does Instance() run. Destruction goes the other way, so the last release
  // comes after the engine is gone.
  Engine e;
  CoroutineManager& manager = CoroutineManager::Instance();
  Lines log;
};

}  // namespace

TEST_F(CoroutineRunnerTest, ManagerHostsEverythingOnAPersistentObject) {
  CoroutineRunner* runner = manager.hoster();
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->gameObject().name(), "CoroutineRunner");
  EXPECT_TRUE(runner->gameObject().surviveSceneLoad());
  // Clearing the scene has to leave the hoster alone, so the same pointer is expected before and
  // after.
  e.DestroySceneObjects();
  EXPECT_EQ(manager.hoster(), runner);
  EXPECT_EQ(&CoroutineManager::Instance(), &manager);
}

TEST_F(CoroutineRunnerTest, EachQueueAdvancesOneActionPerFrame) {
  // The queues advance side by side: frame 1 takes a1 and b1, frame 2 takes a2 and b2, and frame 3
  // has only a3 left. The fourth step finds both queues empty and adds nothing.
  for (const char* a : {"a1", "a2", "a3"}) manager.QueueAction("a", Note(a));
  for (const char* b : {"b1", "b2"}) manager.QueueAction("b", Note(b));
  e.Step();
  EXPECT_EQ(log, (Lines{"a1@1", "b1@1"}));
  e.Step();
  EXPECT_EQ(log, (Lines{"a1@1", "b1@1", "a2@2", "b2@2"}));
  e.Step();
  EXPECT_EQ(log, (Lines{"a1@1", "b1@1", "a2@2", "b2@2", "a3@3"}));
  e.Step();
  EXPECT_EQ(log.size(), 5u);
}

TEST_F(CoroutineRunnerTest, ImmediateQueueIsDrainedInTheNextFrameUpdate) {
  for (int i = 1; i <= 5; ++i) manager.ImmediateAction(Note("i" + std::to_string(i)));
  // One queued while draining still runs in the same frame.
  manager.ImmediateAction([this] { manager.ImmediateAction(Note("late")); });
  EXPECT_TRUE(log.empty());
  e.Step();
  EXPECT_EQ(log, (Lines{"i1@1", "i2@1", "i3@1", "i4@1", "i5@1", "late@1"}));
}

TEST_F(CoroutineRunnerTest, ClearQueueDropsWaitingActions) {
  for (const char* a : {"a1", "a2", "a3"}) manager.QueueAction("a", Note(a));
  manager.QueueAction("b", Note("b1"));
  e.Step();
  manager.ClearQueue("a");
  manager.ClearQueue("");         // ignored
  manager.ClearQueue("unknown");  // ignored
  // The clearing of "a" must not touch "b": b2 still runs in frame 2, while a2 and a3 never
  // appear.
  manager.QueueAction("b", Note("b2"));
  e.RunFrames(3);
  EXPECT_EQ(log, (Lines{"a1@1", "b1@1", "b2@2"}));
}

TEST_F(CoroutineRunnerTest, ThrowingActionIsLoggedAndTheOthersRun) {
  LogCapture logs;
  // The throwing action stands in the queue that was filled first, so b1 shows that the exception
  // ended neither the update nor the other queue.
  manager.QueueAction("a", [] { throw std::runtime_error("bad action"); });
  manager.QueueAction("b", Note("b1"));
  e.Step();
  EXPECT_EQ(log, (Lines{"b1@1"}));
  EXPECT_EQ(logs.Count("bad action"), 1);
}

TEST(CoroutineRunner, RoutinesRunTheirActionsOnSchedule) {
  Lines log;
  auto note = [&log](std::string name) -> CoroutineRunner::Action {
    return [&log, name] { log.push_back(name + "@" + std::to_string(Time::frameCount())); };
  };
  // A repeating action that notes each call and answers `answers` in turn.
  auto repeat = [&](std::vector<bool> answers) -> std::function<bool()> {
    // The count is shared through a pointer because std::function may be copied; every copy then
    // goes on with the same answers.
    auto calls = std::make_shared<size_t>(0);
    return [note, calls, answers] {
      note("r")();
      // at() throws once the answers are used up, so a routine that goes on after a false does not
      // pass unnoticed.
      return answers.at((*calls)++);
    };
  };
  struct Case {
    const char* name;
    // A function rather than a finished routine, so that the routine is made only after the
    // manager and engine of its own case.
    std::function<Routine()> make;
    Lines expected;  // over 100 frames from frame 0
  };
  const Case cases[] = {
      {"ActionOneByOne",
       [&] {
         return CoroutineRunner::ActionOneByOne({note("a"), note("b")});
       },
       {"a@0", "b@1"}},
      {"ActionOneByOneWithDelay",
       [&] {
         return CoroutineRunner::ActionOneByOneWithDelay({note("a"), note("b"), note("c")}, 0.1f);
       },
       {"a@0", "b@6", "c@12"}},
      {"ActionAfterDelay", [&] { return CoroutineRunner::ActionAfterDelay(note("a"), 0.5f); }, {"a@30"}},
      {"ActionAfterDelay with a value",
       [&] {
         return CoroutineRunner::ActionAfterDelay<int>(
             [&log](int v) { log.push_back(std::to_string(v) + "@" + std::to_string(Time::frameCount())); },
             0.5f, 7);
       },
       {"7@30"}},
      {"DelayBetweenActions",
       [&] { return CoroutineRunner::DelayBetweenActions(note("a"), 0.25f, note("b")); },
       {"a@0", "b@15"}},
      {"InfiniteDoOneAction answering false",
       [&] { return CoroutineRunner::InfiniteDoOneAction(repeat({false}), 0.5f); },
       {"r@30"}},
      {"InfiniteDoOneAction answering true twice",
       [&] {
         return CoroutineRunner::InfiniteDoOneAction(repeat({true, true, false}), 0.5f);
       },
       {"r@30", "r@60", "r@90"}},
      {"EveryFrameDoOneAction",
       [&] {
         // Its first call comes one frame after the start, whereas ActionOneByOne runs its first
         // action at once in frame 0.
         return CoroutineRunner::EveryFrameDoOneAction(repeat({true, true, false}));
       },
       {"r@1", "r@2", "r@3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoroutineManager::Release();
    Engine e;
    log.clear();
    Coroutine r = CoroutineManager::Instance().DoAction(c.make());
    // 100 frames reach past the latest expected entry, r@90, so the routine must also have ended
    // by itself by then.
    e.RunFrames(100);
    EXPECT_EQ(log, c.expected);
    EXPECT_FALSE(r.isRunning());
  }
  CoroutineManager::Release();
}

TEST_F(CoroutineRunnerTest, DoActionListsRunOnTheRunner) {
  Coroutine plain = manager.DoAction({Note("a"), Note("b")});
  // Both lists start in frame 0. The plain one goes on in the next frame, the delayed one after
  // 0.1 s, which is 6 frames.
  Coroutine delayed = manager.DoActionWithDelay({Note("x"), Note("y")}, 0.1f);
  e.RunFrames(10);
  EXPECT_EQ(log, (Lines{"a@0", "x@0", "b@1", "y@6"}));
}

TEST_F(CoroutineRunnerTest, DisposeDestroysTheRunnerAndItsRoutines) {
  LogCapture logs;
  Coroutine r = manager.DoAction(CoroutineRunner::ActionAfterDelay(Note("late"), 0.5f));
  manager.Dispose();
  e.Step();
  EXPECT_EQ(manager.hoster(), nullptr);
  EXPECT_FALSE(r.isRunning());
  manager.QueueAction("a", Note("a"));
  EXPECT_EQ(logs.Count("the CoroutineRunner has been destroyed"), 1);
  // The routine was due at frame 30, so 40 more frames show that neither it nor the action queued
  // after Dispose runs.
  e.RunFrames(40);
  EXPECT_TRUE(log.empty());
}

TEST_F(CoroutineRunnerTest, WWWLoaderCallsBackOnSuccessAndOnFailure) {
  auto dir = std::filesystem::temp_directory_path() / ("tn_wwwloader_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "hello.txt") << "hello"; }
  struct Case {
    const char* name;
    std::filesystem::path file;
    bool success;
  };
  for (const Case& c :
       {Case{"present", dir / "hello.txt", true}, Case{"missing", dir / "missing.txt", false}}) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<WebRequest> got;
    manager.DoAction(CoroutineRunner::WWWLoader(
        "file://" + c.file.string(), [&got](const std::shared_ptr<WebRequest>& request) { got = request; }));
    // The transfer runs on a worker thread: frames until it has answered,
    // within a minute of wall time (a loaded machine may take seconds).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!got && std::chrono::steady_clock::now() < deadline) {
      e.Step();
      std::this_thread::yield();
    }
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->isDone());
    // The callback comes for a missing file too, so only the result tells the two cases apart.
    EXPECT_EQ(got->result() == WebRequestResult::Success, c.success);
    if (c.success) {
      EXPECT_EQ(got->text(), "hello");
    }
  }
  std::filesystem::remove_all(dir);
}
