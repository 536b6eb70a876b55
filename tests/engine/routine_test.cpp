/*
 * Runs C++20 coroutines on components and checks in which frame each part of them executes.
 * StartCoroutine runs a Routine up to its first wait and returns a Coroutine handle; after that
 * each Engine step calls the components' Update and then resumes the routines whose wait is over.
 * The routines write "text@frame" entries to a log, so one list comparison checks both order and
 * timing. Marker objects in their bodies count live instances, which shows when a stopped or
 * finished routine's frame is really destroyed.
 */
#include "engine/routine.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;

// Lets a test put code into Update or OnDestroy through a callback, so it can act at that exact
// point of the frame. An empty callback is skipped.
struct Host : Component {
  TN_COMPONENT(Host)
  std::function<void()> onUpdate;
  std::function<void()> onDestroy;
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
};

// Counts live instances, so a test sees a routine's locals being destroyed.
struct Marker {
  explicit Marker(int* live) : live_(live) { ++*live_; }
  // A copy would lower the count on destruction without having raised it.
  Marker(const Marker&) = delete;
  ~Marker() { --*live_; }
  int* live_;
};

// Frame 0 is the time before an engine's first Step, so "a@0" means the code ran inside
// StartCoroutine itself.
std::string At(const std::string& what) { return what + "@" + std::to_string(Time::frameCount()); }

Routine ThreeSteps(Lines* log) {
  log->push_back(At("a"));
  co_await NextFrame{};
  log->push_back(At("b"));
  // Awaiting nullptr waits one frame, the same as NextFrame.
  co_await nullptr;
  log->push_back(At("c"));
}

// The name is taken by value so that the coroutine frame owns it; a reference to a temporary
// string would dangle after the first wait. With zero frames it logs at once and never suspends.
Routine FramesThenNote(Lines* log, std::string name, int frames, int* live = nullptr) {
  std::optional<Marker> marker;
  if (live) marker.emplace(live);
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  log->push_back(At(name));
}

// Has no way to end by itself, so the live count falls only when something else destroys its
// frame.
Routine Forever(Lines* log, int* live) {
  Marker marker(live);
  for (;;) {
    co_await NextFrame{};
    log->push_back(At("tick"));
  }
}

// With beforeFirstWait the exception is thrown while StartCoroutine is still on the stack;
// otherwise it is thrown while the scheduler resumes the routine in a step.
Routine Throws(Lines* log, bool beforeFirstWait) {
  if (!beforeFirstWait) co_await NextFrame{};
  log->push_back(At("throw"));
  throw std::runtime_error("boom");
}

// Members are initialised in the order written, so the engine exists before the object is created
// and the object before its component.
class RoutineTest : public ::testing::Test {
 protected:
  Engine e;
  GameObject& go = GameObject::Create("host");
  Host* host = go.AddComponent<Host>();
  Lines log;
  int live = 0;
};

}  // namespace

// ---------------------------------------------------------------- stepping

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenOneStepPerFrame) {
  Coroutine c = host->StartCoroutine(ThreeSteps(&log));
  EXPECT_EQ(log, (Lines{"a@0"}));
  EXPECT_TRUE(c.isRunning());
  e.Step();
  EXPECT_EQ(log, (Lines{"a@0", "b@1"}));
  e.Step();
  EXPECT_EQ(log, (Lines{"a@0", "b@1", "c@2"}));
  EXPECT_FALSE(c.isRunning());
  EXPECT_EQ(e.routines().runningCount(), 0);
}

TEST_F(RoutineTest, StartedInUpdateResumesInTheNextFrameNotThisOne) {
  host->onUpdate = [&] {
    // The step that resumes routines comes after Update in the same frame, so a routine started
    // here could be resumed again at once. Expecting b@2 rules that out.
    if (Time::frameCount() == 1) host->StartCoroutine(ThreeSteps(&log));
  };
  e.RunFrames(3);
  EXPECT_EQ(log, (Lines{"a@1", "b@2", "c@3"}));
}

TEST_F(RoutineTest, RoutineStartedByAnotherDuringTheStepRunsAtOnceAndNotAgainThatFrame) {
  // The lambda captures nothing and takes what it needs as parameters. Parameters are copied into
  // the coroutine frame, while captures stay in the lambda object and may be gone when the routine
  // resumes.
  auto starter = [](Host* h, Lines* log) -> Routine {
    co_await NextFrame{};
    log->push_back(At("starter"));
    h->StartCoroutine(ThreeSteps(log));
    log->push_back(At("started"));
  };
  host->StartCoroutine(starter(host, &log));
  e.RunFrames(3);
  // The inner start runs a@1 before it returns, hence its place between the two starter entries.
  // The new routine joins the scheduler in the middle of the pass and must not be resumed in it,
  // so b comes at 2.
  EXPECT_EQ(log, (Lines{"starter@1", "a@1", "started@1", "b@2", "c@3"}));
}

TEST(Routine, DefaultHandleIsNotRunningAndStoppingItIsHarmless) {
  Engine e;
  auto* host = GameObject::Create("host").AddComponent<Host>();
  Coroutine none;
  EXPECT_FALSE(none.isRunning());
  host->StopCoroutine(none);
  // An empty Routine has nothing to run, so the handle that comes back is already ended.
  EXPECT_FALSE(host->StartCoroutine(Routine{}).isRunning());
}

TEST(Routine, UnstartedRoutineFreesItsFrameWithoutRunning) {
  auto token = std::make_shared<int>(0);
  bool ran = false;
  {
    auto body = [](std::shared_ptr<int> held, bool* ran) -> Routine {
      *ran = true;
      co_await NextFrame{};
      (void)held;
    };
    Routine r = body(token, &ran);
    // Calling the body only creates the frame and does not enter it. The copy of the token held
    // there makes the count 2, and it drops back to 1 when the last Routine owner destroys the
    // frame unrun.
    EXPECT_EQ(token.use_count(), 2);  // the parameter lives in the frame
    // Ownership moves with the object, so only the new one may free the frame.
    Routine moved = std::move(r);
    EXPECT_FALSE(r);
    EXPECT_TRUE(moved);
  }
  EXPECT_FALSE(ran);
  EXPECT_EQ(token.use_count(), 1);
}

// ---------------------------------------------------------------- timed waits

TEST(Routine, WaitForSecondsResumesInTheFirstFrameThatReachesTheTarget) {
  struct Case {
    const char* name;
    float seconds;
    float timeScale;
    bool realtime;
    int frame;  // -1: never within 200 frames
  };
  // The default frame lasts 1/60 s, so 0.5 s takes 30 frames and 0.7 s takes 42. At half speed
  // scaled time needs 60 frames for 0.5 s, while realtime waits ignore the scale and still take
  // 30. A wait of zero seconds costs one frame all the same.
  const Case cases[] = {
      {"half a second", 0.5f, 1, false, 30},
      {"0.7 s", 0.7f, 1, false, 42},
      {"zero", 0.0f, 1, false, 1},
      {"scaled at half speed", 0.5f, 0.5f, false, 60},
      {"realtime at half speed", 0.5f, 0.5f, true, 30},
      {"scaled while paused", 0.5f, 0, false, -1},
      {"realtime while paused", 0.5f, 0, true, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    auto* host = GameObject::Create("host").AddComponent<Host>();
    Time::SetTimeScale(c.timeScale);
    int resumed = -1;
    auto wait = [](float s, bool realtime, int* at) -> Routine {
      if (realtime)
        co_await WaitForSecondsRealtime(s);
      else
        co_await WaitForSeconds(s);
      *at = Time::frameCount();
    };
    host->StartCoroutine(wait(c.seconds, c.realtime, &resumed));
    // The limit is there for the paused case, where scaled time stands still and the routine never
    // resumes, leaving resumed at -1.
    for (int i = 0; i < 200 && resumed < 0; ++i) e.Step();
    EXPECT_EQ(resumed, c.frame);
  }
}

TEST_F(RoutineTest, WaitForSecondsCountsFromWhenTheWaitBegins) {
  auto body = [](Lines* log) -> Routine {
    co_await WaitForSeconds(0.1f);  // 6 frames
    log->push_back(At("first"));
    // Creating the instruction does not start its clock; each co_await does. That is why one
    // object can serve two waits, ending at frames 12 and 18, six frames apart.
    WaitForSeconds again(0.1f);
    co_await again;
    log->push_back(At("second"));
    co_await again;  // reused: a new wait from now
    log->push_back(At("third"));
  };
  host->StartCoroutine(body(&log));
  e.RunFrames(20);
  EXPECT_EQ(log, (Lines{"first@6", "second@12", "third@18"}));
}

// ---------------------------------------------------------------- conditions

TEST_F(RoutineTest, ConditionWaitsAreCheckedOncePerFrameAfterUpdates) {
  struct Case {
    const char* name;
    bool until;  // WaitUntil(flag) or WaitWhile(!flag)
  };
  for (Case c : {Case{"until", true}, Case{"while", false}}) {
    SCOPED_TRACE(c.name);
    bool flag = false;
    int checks = 0;
    int resumedAt = -1;
    auto body = [](bool until, bool* flag, int* checks, int* at) -> Routine {
      if (until) {
        // The lambda copies the pointers, not the values, so it sees the flag change. The comma
        // counts the check before giving the answer.
        co_await WaitUntil([=] { return ++*checks, *flag; });
      } else {
        co_await WaitWhile([=] { return ++*checks, !*flag; });
      }
      *at = Time::frameCount();
    };
    // Both cases run on the fixture's engine and its frame count carries on, so frames are
    // measured from the start of the case: 0 for the first, 8 for the second.
    const int start = Time::frameCount();
    // Holds this case's flag by reference. The next case puts in a new callback before it steps
    // the engine, so the old one is not called with a dead variable.
    host->onUpdate = [&] {
      if (Time::frameCount() == start + 5) flag = true;
    };
    host->StartCoroutine(body(c.until, &flag, &checks, &resumedAt));
    e.RunFrames(8);
    // Set in the update of the fifth frame, seen in that frame's routine step.
    EXPECT_EQ(resumedAt, start + 5);
    // One check in each of the frames start+1 to start+5, and none at the moment the wait begins.
    EXPECT_EQ(checks, 5);
  }
}

namespace {
struct Countdown : CustomYieldInstruction {
  Countdown(int n, bool* destroyed) : left(n), destroyed(destroyed) {}
  ~Countdown() override {
    if (destroyed) *destroyed = true;
  }
  // Counts its own calls, so it also shows that the scheduler asks once per frame. Starting from 3
  // it answers true, true, false, and the wait ends at the third check. The field is mutable
  // because the method is const.
  bool keepWaiting() const override { return --left > 0; }
  mutable int left;
  bool* destroyed;
};
}  // namespace

TEST_F(RoutineTest, CustomInstructionByReferenceAndBySharedPointer) {
  bool sharedGone = false;
  auto byShared = [](Lines* log, bool* gone) -> Routine {
    co_await std::make_shared<Countdown>(3, gone);  // only the wait holds it
    log->push_back(At("shared"));
  };
  auto byReference = [](Lines* log) -> Routine {
    // Lives in the coroutine frame, so the reference the wait holds stays valid while the routine
    // is suspended.
    Countdown local(2, nullptr);
    co_await local;
    log->push_back(At("reference"));
  };
  host->StartCoroutine(byShared(&log, &sharedGone));
  host->StartCoroutine(byReference(&log));
  e.RunFrames(2);
  EXPECT_FALSE(sharedGone);
  EXPECT_EQ(log, (Lines{"reference@2"}));
  e.Step();
  EXPECT_EQ(log, (Lines{"reference@2", "shared@3"}));
  EXPECT_TRUE(sharedGone);
}

TEST_F(RoutineTest, ThrowingConditionEndsOnlyThatRoutine) {
  LogCapture logs;
  auto body = []() -> Routine {
    // The exception comes from the scheduler's check of the wait, not from the routine's own code.
    // It still has to end this routine alone and be logged with its component and object.
    co_await WaitUntil([]() -> bool { throw std::runtime_error("bad predicate"); });
  };
  Coroutine bad = host->StartCoroutine(body());
  Coroutine good = host->StartCoroutine(Forever(&log, &live));
  e.Step();
  EXPECT_FALSE(bad.isRunning());
  EXPECT_TRUE(good.isRunning());
  EXPECT_EQ(logs.Count("Exception in Host routine on 'host': bad predicate"), 1);
}

// ---------------------------------------------------------------- waiting on routines

TEST_F(RoutineTest, WaitingOnARoutineResumesInTheFrameItEnds) {
  struct Case {
    const char* name;
    bool waiterFirst;  // the waiter is earlier in the scheduler's list
  };
  // Both orders matter: a waiter that stands earlier in the list has already been passed over when
  // the target ends, yet it must still resume in that frame.
  for (Case c : {Case{"waiter first", true}, Case{"target first", false}}) {
    SCOPED_TRACE(c.name);
    // Hides the fixture's engine, so each case starts again from frame 0 and has nothing else
    // running.
    Engine e;
    auto* host = GameObject::Create("host").AddComponent<Host>();
    Lines log;
    Coroutine target;
    // Takes a pointer because in the waiter-first case the target handle is only assigned after
    // this routine has started. The NextFrame puts off reading it until then.
    auto waiter = [](Lines* log, Coroutine* target) -> Routine {
      co_await NextFrame{};
      co_await *target;
      log->push_back(At("waiter"));
    };
    if (c.waiterFirst) host->StartCoroutine(waiter(&log, &target));
    target = host->StartCoroutine(FramesThenNote(&log, "target", 3));
    if (!c.waiterFirst) host->StartCoroutine(waiter(&log, &target));
    e.RunFrames(4);
    EXPECT_EQ(log, (Lines{"target@3", "waiter@3"}));
  }
}

TEST_F(RoutineTest, WaitingOnAnEndedRoutineGoesOnAtOnce) {
  // The co_return makes this a coroutine that ends inside StartCoroutine, so its handle is already
  // finished when it is awaited.
  auto quick = []() -> Routine { co_return; };
  auto body = [](Host* h, Lines* log, Routine (*quick)()) -> Routine {
    Coroutine done = h->StartCoroutine(quick());
    co_await done;
    log->push_back(At("after"));
    // A default handle counts as ended, so waiting on it does not suspend. No Step runs in this
    // test, and both entries carry frame 0.
    co_await Coroutine{};
    log->push_back(At("after default"));
  };
  host->StartCoroutine(body(host, &log, quick));
  EXPECT_EQ(log, (Lines{"after@0", "after default@0"}));
}

TEST_F(RoutineTest, WaitingOnAStoppedRoutineResumesInThatFrame) {
  Coroutine target = host->StartCoroutine(Forever(&log, &live));
  auto waiter = [](Lines* log, Coroutine target) -> Routine {
    co_await target;
    log->push_back(At("waiter"));
  };
  host->StartCoroutine(waiter(&log, target));
  host->onUpdate = [&] {
    // Update comes before the routine step, so the target gets no tick in frame 2 and the waiter
    // goes on in that same step.
    if (Time::frameCount() == 2) host->StopCoroutine(target);
  };
  e.RunFrames(3);
  EXPECT_EQ(log, (Lines{"tick@1", "waiter@2"}));
}

// ---------------------------------------------------------------- nesting

namespace {
Routine Child(Lines* log, int* live, int frames) {
  Marker marker(live);
  log->push_back(At("child start"));
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  log->push_back(At("child end"));
}
Routine Parent(Lines* log, int* live, int childFrames) {
  log->push_back(At("parent start"));
  // Awaiting a Routine directly runs it as part of this one, without a StartCoroutine call or a
  // handle. The parent stays suspended until the child ends, and its frame owns the child's.
  co_await Child(log, live, childFrames);
  log->push_back(At("parent after"));
  co_await NextFrame{};
  log->push_back(At("parent end"));
}
}  // namespace

TEST(Routine, NestedRoutineRunsAtOnceAndParentGoesOnInTheFrameItCompletes) {
  struct Case {
    int childFrames;
    Lines expected;
  };
  // With two frames the child ends in step 2 and the parent goes on there, not in step 3. With
  // none, the child finishes during the start and the parent passes the co_await in frame 0.
  const Case cases[] = {
      {2, {"parent start@0", "child start@0", "child end@2", "parent after@2", "parent end@3"}},
      {0, {"parent start@0", "child start@0", "child end@0", "parent after@0", "parent end@1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.childFrames);
    Engine e;
    auto* host = GameObject::Create("host").AddComponent<Host>();
    Lines log;
    int live = 0;
    Coroutine r = host->StartCoroutine(Parent(&log, &live, c.childFrames));
    e.RunFrames(4);
    EXPECT_EQ(log, c.expected);
    EXPECT_FALSE(r.isRunning());
    EXPECT_EQ(live, 0);
  }
}

TEST_F(RoutineTest, NestingSeveralLevelsDeep) {
  // A lambda cannot name itself, so it gets itself as a parameter. All levels are entered in frame
  // 0 and the deepest waits first. Each outer level begins its own one-frame wait when the inner
  // one ends, which gives frames 1, 2 and 3.
  auto level = [](auto& self, Lines* log, int depth) -> Routine {
    if (depth > 0) co_await self(self, log, depth - 1);
    co_await NextFrame{};
    log->push_back(At("level " + std::to_string(depth)));
  };
  host->StartCoroutine(level(level, &log, 2));
  e.RunFrames(4);
  EXPECT_EQ(log, (Lines{"level 0@1", "level 1@2", "level 2@3"}));
}

TEST_F(RoutineTest, StoppingAParentEndsItsNestedChild) {
  Coroutine r = host->StartCoroutine(Parent(&log, &live, 100));
  e.Step();
  EXPECT_EQ(live, 1);
  host->StopCoroutine(r);
  // Checked before any further step: stopping destroys the parent's and the child's frames at
  // once, not at the next resume.
  EXPECT_EQ(live, 0);
  e.RunFrames(3);
  EXPECT_EQ(log, (Lines{"parent start@0", "child start@0"}));
}

TEST_F(RoutineTest, ChildExceptionReachesTheParent) {
  LogCapture logs;
  auto catching = [](Lines* log) -> Routine {
    try {
      // Throws after a wait, so the exception is raised in a later step and still has to come out
      // of this co_await, inside the try block.
      co_await Throws(log, false);
    } catch (const std::runtime_error& e) {
      log->push_back(At(std::string("caught ") + e.what()));
    }
    co_await NextFrame{};
    log->push_back(At("parent end"));
  };
  auto uncaught = [](Lines* log) -> Routine {
    co_await Throws(log, true);
    log->push_back("never");
  };
  host->StartCoroutine(catching(&log));
  Coroutine u = host->StartCoroutine(uncaught(&log));
  EXPECT_FALSE(u.isRunning());
  e.RunFrames(3);
  // The second routine throws while it is being started, so its entry at frame 0 comes first
  // although it was started last. The exception does not escape from StartCoroutine, and only this
  // uncaught one is logged.
  EXPECT_EQ(log, (Lines{"throw@0", "throw@1", "caught boom@1", "parent end@2"}));
  EXPECT_EQ(logs.Count("Exception in Host routine on 'host': boom"), 1);
}

// ---------------------------------------------------------------- stopping

TEST_F(RoutineTest, StopEndsTheRoutineAndDestroysItsLocals) {
  struct Case {
    const char* name;
    std::function<void(Host&, const Coroutine&)> stop;
  };
  const Case cases[] = {
      {"StopCoroutine", [](Host& h, const Coroutine& c) { h.StopCoroutine(c); }},
      {"StopAllCoroutines", [](Host& h, const Coroutine&) { h.StopAllCoroutines(); }},
      {"deactivate", [](Host& h, const Coroutine&) { h.gameObject().SetActive(false); }},
      {"deactivate parent",
       [](Host& h, const Coroutine&) { h.transform().parent()->gameObject().SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    auto& parent = GameObject::Create("parent");
    // Placed under a parent so that one of the cases can deactivate the host only through its
    // ancestor.
    auto* h = GameObject::Create("host", &parent.transform()).AddComponent<Host>();
    Lines log;
    int live = 0;
    Coroutine r = h->StartCoroutine(Forever(&log, &live));
    // Ends by itself in the first step, which leaves one live marker. That way stopping only r
    // brings the count to 0, as the cases that stop everything do.
    Coroutine other = h->StartCoroutine(FramesThenNote(&log, "other", 1, &live));
    e.Step();
    log.clear();
    c.stop(*h, r);
    EXPECT_FALSE(r.isRunning());
    EXPECT_EQ(live, 0);
    e.RunFrames(2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(e.routines().runningCount(), 0);
  }
}

TEST_F(RoutineTest, DeactivatedRoutineDoesNotComeBackOnReactivation) {
  Coroutine r = host->StartCoroutine(Forever(&log, &live));
  e.Step();
  go.SetActive(false);
  // Reactivated at once, with no step between: deactivation itself ends the routine, so there is
  // nothing left to resume.
  go.SetActive(true);
  e.RunFrames(2);
  EXPECT_EQ(log, (Lines{"tick@1"}));
  EXPECT_FALSE(r.isRunning());
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesRunning) {
  Coroutine r = host->StartCoroutine(Forever(&log, &live));
  // In contrast to deactivating the object, disabling the component stops neither its running
  // routines nor their resumption.
  host->SetEnabled(false);
  e.RunFrames(2);
  EXPECT_EQ(log, (Lines{"tick@1", "tick@2"}));
  EXPECT_TRUE(r.isRunning());
}

TEST_F(RoutineTest, DestroyingTheObjectEndsItsRoutinesAtTheEndOfTheFrame) {
  Coroutine r = host->StartCoroutine(Forever(&log, &live));
  Destroy(go);
  e.Step();  // still resumed in the frame of the request
  EXPECT_EQ(log, (Lines{"tick@1"}));
  EXPECT_FALSE(r.isRunning());
  EXPECT_EQ(live, 0);
}

TEST_F(RoutineTest, StopCoroutineOfAnotherComponentLeavesItAlone) {
  auto* other = GameObject::Create("other").AddComponent<Host>();
  Coroutine r = host->StartCoroutine(Forever(&log, &live));
  // The handle belongs to a routine of another component, so the call has no effect.
  other->StopCoroutine(r);
  EXPECT_TRUE(r.isRunning());
}

TEST_F(RoutineTest, StoppedFromInsideFinishesThisStepAndEndsAtItsNextWait) {
  struct Case {
    const char* name;
    bool all;
  };
  for (Case c : {Case{"StopCoroutine", false}, Case{"StopAllCoroutines", true}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    Coroutine self;
    auto body = [](Host* h, Lines* log, Coroutine* self, bool all, int* live) -> Routine {
      Marker marker(live);
      // Needed because self is assigned only when StartCoroutine returns; before this wait the
      // handle would still be the default one.
      co_await NextFrame{};
      if (all)
        h->StopAllCoroutines();
      else
        h->StopCoroutine(*self);
      // The handle already says stopped while the body is still running. A routine cannot be
      // destroyed while it executes, so its frame goes at the next co_await.
      log->push_back(At(self->isRunning() ? "running" : "stopped"));
      // The child has a marker and logs at its start, so the checks below would show it if it ran.
      co_await Child(log, live, 1);  // not started any more
      log->push_back("never");
    };
    const int f0 = Time::frameCount();
    self = host->StartCoroutine(body(host, &log, &self, c.all, &live));
    e.RunFrames(3);
    EXPECT_EQ(log, (Lines{"stopped@" + std::to_string(f0 + 1)}));
    EXPECT_EQ(live, 0);
  }
}

TEST_F(RoutineTest, StoppingAnotherRoutineDuringTheStepIsSafe) {
  struct Case {
    const char* name;
    bool victimFirst;
  };
  for (Case c : {Case{"victim earlier", true}, Case{"victim later", false}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    Coroutine victim;
    // Takes a pointer because in the second case the victim is started after the killer; the
    // handle is read one frame later.
    auto killer = [](Host* h, Lines* log, Coroutine* victim) -> Routine {
      co_await NextFrame{};
      h->StopCoroutine(*victim);
      log->push_back("killed");
    };
    const int f0 = Time::frameCount();
    if (c.victimFirst) victim = host->StartCoroutine(Forever(&log, &live));
    host->StartCoroutine(killer(host, &log, &victim));
    if (!c.victimFirst) victim = host->StartCoroutine(Forever(&log, &live));
    e.RunFrames(3);
    // An earlier victim has had its turn in this step and logged a tick before it is stopped. A
    // later one is still ahead in the same pass and must be skipped, so only "killed" is logged.
    Lines expected = c.victimFirst ? Lines{"tick@" + std::to_string(f0 + 1), "killed"} : Lines{"killed"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(live, 0);
  }
}

TEST_F(RoutineTest, RoutineStartedDuringDestroyEndsOnceItsOwnerIsGone) {
  // Runs during the destruction at the end of the frame, after that frame's routine step. The next
  // step has to end the new routine without resuming it, so no tick is logged.
  host->onDestroy = [&] { host->StartCoroutine(Forever(&log, &live)); };
  Destroy(go);
  e.Step();
  EXPECT_EQ(live, 1);  // started while the object still answered
  e.Step();
  EXPECT_EQ(live, 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(RoutineTest, LocalsGoWithTheEngine) {
  {
    Engine inner;
    auto* h = GameObject::Create("h").AddComponent<Host>();
    h->StartCoroutine(Forever(&log, &live));
    h->StartCoroutine(Parent(&log, &live, 50));
    // One marker is in Forever and one in Parent's nested child; Parent has none of its own. Both
    // routines are still suspended when the engine goes away, and it must destroy their frames,
    // nested ones included.
    EXPECT_EQ(live, 2);
  }
  EXPECT_EQ(live, 0);
}

// ---------------------------------------------------------------- errors

TEST_F(RoutineTest, StartOnAnInactiveObjectLogsAndDoesNotRun) {
  LogCapture logs;
  auto token = std::make_shared<int>(0);
  auto body = [](Lines* log, std::shared_ptr<int>) -> Routine {
    log->push_back("ran");
    co_return;
  };
  go.SetActive(false);
  Coroutine r = host->StartCoroutine(body(&log, token));
  EXPECT_FALSE(r.isRunning());
  EXPECT_TRUE(log.empty());
  // Back to 1 because the refused routine's frame, which held a copy of the token, is freed and
  // not kept for a later start.
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_TRUE(logs.Contains("Coroutine couldn't be started because the game object 'host' is inactive!"));
}

TEST_F(RoutineTest, ExceptionEndsOnlyTheThrowingRoutine) {
  LogCapture logs;
  Coroutine early = host->StartCoroutine(Throws(&log, true));
  Coroutine late = host->StartCoroutine(Throws(&log, false));
  Coroutine fine = host->StartCoroutine(Forever(&log, &live));
  EXPECT_FALSE(early.isRunning());
  e.RunFrames(2);
  EXPECT_FALSE(late.isRunning());
  EXPECT_TRUE(fine.isRunning());
  // The throwing routine stands before Forever in the list, so throw@1 followed by tick@1 shows
  // that the exception does not cut the pass short for those after it.
  EXPECT_EQ(log, (Lines{"throw@0", "throw@1", "tick@1", "tick@2"}));
  EXPECT_EQ(logs.Count("Exception in Host routine on 'host': boom"), 2);
}
