/*
 * Checks the order of the engine's lifecycle calls, when destruction takes effect, and how the
 * frame clock advances. Recorder components append "tag:call" strings to one shared journal, which
 * the fixture points at its own log while a test runs. A test builds objects, drives the engine
 * with Step or RunFrames, then compares the strings from Take with the exact list it expects. The
 * clock is virtual and moves 1/60 s a frame at normal time scale, so results do not depend on real
 * time.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

using namespace engine;

namespace {
// Writes every lifecycle call it receives to a shared journal.
struct Recorder : Component {
  TN_COMPONENT(Recorder)
  static std::vector<std::string>* journal;
  std::string tag = "?";
  bool throwInUpdate = false;
  void Note(const std::string& what) {
    if (journal) journal->push_back(tag + ":" + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    // Noted before the throw, so a failing Update still leaves its entry.
    Note("Update");
    if (throwInUpdate) throw std::runtime_error("boom");
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};
std::vector<std::string>* Recorder::journal = nullptr;

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Recorder::journal = &log; }
  // The engine member is destroyed after TearDown; with the pointer cleared, Note drops whatever
  // recorders report by then.
  void TearDown() override { Recorder::journal = nullptr; }
  // On an active object AddComponent would wake the recorder at once and journal "?:Awake".
  // Switching the object off first delays Awake until SetActive(was), when the tag is in place; an
  // object that was inactive stays asleep. A recorder already awake on the same object would log
  // an extra OnDisable and OnEnable from this toggle.
  Recorder* Add(GameObject& go, const std::string& tag) {
    // Tag before waking: create disabled-free via an inactive holder.
    bool was = go.activeSelf();
    go.SetActive(false);
    auto* r = go.AddComponent<Recorder>();
    r->tag = tag;
    go.SetActive(was);
    return r;
  }
  // Empties the log as it returns it, so each expectation covers only the calls since the previous
  // Take.
  std::vector<std::string> Take() {
    auto out = log;
    log.clear();
    return out;
  }
  std::vector<std::string> log;
  Engine e;
};
using V = std::vector<std::string>;

// Adds a tagged recorder from inside an Update, once only, to show which calls a component born in
// mid-frame still gets in that frame.
struct Spawner : Component {
  TN_COMPONENT(Spawner)
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    auto& go = GameObject::Create("spawned");
    go.SetActive(false);
    go.AddComponent<Recorder>()->tag = "s";
    go.SetActive(true);
  }
};

// Set n before the first frame, since FixedUpdate writes through it unchecked. During a fixed step
// deltaTime reads the fixed 0.02 s instead of the frame's 1/60 s.
struct Counter : Component {
  TN_COMPONENT(Counter)
  int* n = nullptr;
  void FixedUpdate() override {
    ++*n;
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
  }
};
}  // namespace

TEST_F(LifecycleTest, WakeEnableAtOnceStartBeforeFirstUpdate) {
  auto& go = GameObject::Create("a");
  Add(go, "a");
  EXPECT_EQ(Take(), (V{"a:Awake", "a:OnEnable"}));
  e.Step();
  // No FixedUpdate here: the frame's fixed step comes before Start, and a component that has not
  // started is left out of it.
  EXPECT_EQ(Take(), (V{"a:Start", "a:Update", "a:LateUpdate"}));
  e.Step();
  EXPECT_EQ(Take(), (V{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectSleepsUntilActivated) {
  auto& parent = GameObject::Create("p");
  parent.SetActive(false);
  auto& child = GameObject::Create("c", &parent.transform());
  // The child itself is active, yet its recorder sleeps because the parent is not.
  Add(child, "c");
  e.Step();
  EXPECT_TRUE(Take().empty());
  parent.SetActive(true);
  EXPECT_EQ(Take(), (V{"c:Awake", "c:OnEnable"}));
  e.Step();
  EXPECT_EQ(Take(), (V{"c:Start", "c:Update", "c:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivateDisablesReactivateDoesNotStartAgain) {
  auto& go = GameObject::Create("a");
  Add(go, "a");
  e.Step();
  Take();
  go.SetActive(false);
  EXPECT_EQ(Take(), (V{"a:OnDisable"}));
  e.Step();
  EXPECT_TRUE(Take().empty());
  go.SetActive(true);
  // Start ran in the first frame, so this frame's fixed step includes the recorder straight away
  // and neither Awake nor Start repeats.
  e.Step();
  EXPECT_EQ(Take(), (V{"a:OnEnable", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyWhenEnabled) {
  auto& go = GameObject::Create("a");
  go.SetActive(false);
  auto* r = go.AddComponent<Recorder>();
  r->tag = "a";
  r->SetEnabled(false);
  go.SetActive(true);
  // Awake depends on the object being active, not on the component being enabled; OnEnable and
  // Start wait for SetEnabled(true).
  EXPECT_EQ(Take(), (V{"a:Awake"}));
  e.Step();
  EXPECT_TRUE(Take().empty());
  r->SetEnabled(true);
  e.Step();
  EXPECT_EQ(Take(), (V{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, ParentsWakeBeforeChildren) {
  auto& root = GameObject::Create("root");
  root.SetActive(false);
  auto& mid = GameObject::Create("mid", &root.transform());
  auto& leaf = GameObject::Create("leaf", &mid.transform());
  // Added leaf first, so the expected order can only come from the hierarchy. Each object finishes
  // Awake and OnEnable before its child begins.
  Add(leaf, "leaf");
  Add(root, "root");
  Add(mid, "mid");
  root.SetActive(true);
  EXPECT_EQ(Take(), (V{"root:Awake", "root:OnEnable", "mid:Awake", "mid:OnEnable", "leaf:Awake", "leaf:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndTakesChildren) {
  auto& root = GameObject::Create("root");
  auto& child = GameObject::Create("child", &root.transform());
  Add(root, "root");
  Add(child, "child");
  e.Step();
  Take();
  // Plain references dangle once the objects are deleted in the next Step; these handles can still
  // be asked whether their target lives.
  Ref<GameObject> rootRef(root), childRef(child);
  Destroy(root);
  EXPECT_TRUE(root.isDestroying());
  EXPECT_TRUE(child.isDestroying());
  EXPECT_TRUE(childRef.alive());
  e.Step();
  auto got = Take();
  // Still updated in the frame of the request, then disabled and destroyed.
  EXPECT_EQ(got, (V{"root:Update", "child:Update", "root:LateUpdate", "child:LateUpdate", "child:OnDisable",
                    "root:OnDisable", "child:OnDestroy", "root:OnDestroy"}));
  EXPECT_FALSE(rootRef.alive());
  EXPECT_FALSE(childRef.alive());
  EXPECT_EQ(e.objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyedComponentHandleIsGoneAndThrowsOnUse) {
  auto& go = GameObject::Create("a");
  Ref<Recorder> r(Add(go, "a"));
  Destroy(r.get());
  e.Step();
  EXPECT_FALSE(r.alive());
  EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
  // Only the component was destroyed, its object remains. The handle throws on access, so Note is
  // never entered.
  EXPECT_THROW(r->Note("x"), MissingReferenceError);
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
  auto& go = GameObject::Create("a");
  Ref<GameObject> ref(go);
  Destroy(go, 0.5f);
  // 29 frames are 29/60 = 0.483 s, just short of the 0.5 s delay.
  e.RunFrames(29);
  EXPECT_TRUE(ref.alive());
  e.Step();  // t = 30/60 s
  EXPECT_FALSE(ref.alive());
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndOthersRun) {
  LogCapture logs;
  auto& a = GameObject::Create("a");
  auto& b = GameObject::Create("b");
  Add(a, "a")->throwInUpdate = true;
  Add(b, "b");
  e.Step();
  EXPECT_EQ(logs.Count("Exception in Recorder.Update on 'a': boom"), 1);
  auto got = Take();
  EXPECT_NE(std::find(got.begin(), got.end(), "b:Update"), got.end());
}

TEST_F(LifecycleTest, SurvivorsOutliveSceneTeardown) {
  auto& keep = GameObject::Create("keep");
  auto& keepChild = GameObject::Create("keepChild", &keep.transform());
  auto& gone = GameObject::Create("gone");
  // Only the parent is marked; keepChild survives because it hangs below it. DestroySceneObjects
  // acts at once, with no Step needed before g is gone.
  DontDestroyOnLoad(keep);
  Ref<GameObject> k(keep), kc(keepChild), g(gone);
  e.DestroySceneObjects();
  EXPECT_TRUE(k.alive());
  EXPECT_TRUE(kc.alive());
  EXPECT_FALSE(g.alive());
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  GameObject::Create("spawner").AddComponent<Spawner>();
  e.Step();
  // Awake and OnEnable come inside the spawner's Update, but the newcomer misses even this frame's
  // LateUpdate, because it has not started.
  EXPECT_EQ(Take(), (V{"s:Awake", "s:OnEnable"}));
  e.Step();
  EXPECT_EQ(Take(), (V{"s:Start", "s:Update", "s:LateUpdate"}));
}

TEST(Time, VirtualClockAndFixedSteps) {
  Engine e;
  int fixed = 0;
  GameObject::Create("c").AddComponent<Counter>()->n = &fixed;
  e.RunFrames(60);
  EXPECT_EQ(Time::frameCount(), 60);
  EXPECT_NEAR(Time::time(), 1.0, 1e-4);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60);
  // 50 fixed steps a second; the first frame's starts come after its fixed step.
  EXPECT_NEAR(fixed, 49, 1);
  Time::SetTimeScale(0.5f);
  // At half speed 60 frames add 0.5 s of game time, 1.0 + 0.5 = 1.5, while unscaled time gains the
  // full second.
  e.RunFrames(60);
  EXPECT_NEAR(Time::time(), 1.5, 1e-4);
  EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-4);
}
