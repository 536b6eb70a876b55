/*
 * Exercises scene loading through a real Engine that reads its scenes and materials from the test
 * data directory. The probe components write what happens to them into one shared journal, and the
 * fixture collects the names announced by sceneLoaded, so a test can compare exact orders of
 * events. A test asks for a load through the static SceneManager and then steps the engine, which
 * carries the load out at the end of a frame. The journal outlives each engine, so it has to be
 * cleared before a test reads it.
 */
#include <gtest/gtest.h>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/material.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/scene_manager.h"
#include "engine/serialize.h"
#include "engine/time.h"

using namespace engine;

namespace {

// The function-local static is built on first use and lives until the process exits, so a
// component can write to it at any point of an engine's life, teardown included.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// Logs its waking and its destruction. The buddy goes through Serialize, so a scene file can point
// it at another object, and Awake prints the buddy's name only if that reference was already
// resolved by then.
struct SceneProbe : Component {
  TN_COMPONENT(SceneProbe)
  Ref<GameObject> buddy;
  void Serialize(Archive& ar) override { ar("buddy", buddy); }
  void Awake() override {
    Journal().push_back("awake " + gameObject().name() + " in " + SceneManager::GetActiveScene().name +
                        (buddy ? " with " + buddy->name() : ""));
  }
  void OnDestroy() override { Journal().push_back("destroy " + gameObject().name()); }
};

// Asks for a scene load in its update and notes its late update.
struct Loader : Component {
  TN_COMPONENT(Loader)
  std::string scene;
  void Update() override {
    // An empty name means there is nothing to ask for, so a Loader without a scene just notes its
    // late updates.
    if (!scene.empty()) SceneManager::LoadScene(scene);
    // Without the clear, each later update would request the same scene again.
    scene.clear();
  }
  void LateUpdate() override { Journal().push_back("late " + gameObject().name()); }
};

// Waits on a resource load and then a scene load, noting the frame of each.
struct Waiter : Component {
  TN_COMPONENT(Waiter)
  Routine Run() {
    // The request is held in a local because the material is read from it after the wait.
    auto request = Resources::LoadAsync<Material>("Materials/Blue");
    co_await request;
    Journal().push_back("material " + request->Get<Material>()->name() + " in frame " +
                        std::to_string(Time::frameCount()));
    // This wait spans the replacement of the active scene, so the object that runs the routine
    // must be one that survives loads.
    co_await SceneManager::LoadSceneAsync("Menu");
    Journal().push_back("scene " + SceneManager::GetActiveScene().name + " in frame " +
                        std::to_string(Time::frameCount()));
  }
};

EngineConfig Content() {
  EngineConfig c;
  // The path is built from the source directory given at build time, so the tests don't depend on
  // the working directory.
  c.assetsRoot = std::filesystem::path(TN_SOURCE_DIR) / "tests/engine/data";
  return c;
}

// Keeps the scene's own root order, so comparisons with the result check order as well as names.
std::vector<std::string> RootNames(const Scene& s) {
  std::vector<std::string> out;
  for (GameObject* g : s.GetRootGameObjects()) out.push_back(g->name());
  return out;
}

class SceneTest : public ::testing::Test {
 protected:
  // The probe type must be registered before a scene that contains it is loaded. The engine member
  // already exists here, since members are built before SetUp runs.
  void SetUp() override {
    ComponentRegistry::Register<SceneProbe>();
    Journal().clear();
    e.scenes().sceneLoaded.AddListener([this](Scene s) { loaded.push_back(s.name); });
  }
  Engine e{Content()};
  std::vector<std::string> loaded;
};

}  // namespace

TEST_F(SceneTest, LoadReplacesTheSceneButKeepsSurvivors) {
  auto& old = GameObject::Create("Old");
  old.AddComponent<SceneProbe>();
  auto& keeper = GameObject::Create("Keeper");
  DontDestroyOnLoad(keeper);
  // The plain references dangle once their objects are destroyed; a Ref can still be asked whether
  // its object is alive.
  Ref<GameObject> oldRef(old), keeperRef(keeper);
  // Drops what the setup logged, so that only the load's own events are compared.
  Journal().clear();

  SceneManager::LoadScene("gamescene");
  EXPECT_TRUE(oldRef.alive());  // not before the end of the frame
  EXPECT_TRUE(loaded.empty());
  e.Step();
  EXPECT_FALSE(oldRef.alive());
  EXPECT_TRUE(keeperRef.alive());
  Scene active = SceneManager::GetActiveScene();
  EXPECT_EQ(active.name, "GameScene");  // the file's own name, whatever the case asked for
  EXPECT_TRUE(active.isLoaded());
  // Keeper is missing from the list: a survivor doesn't become a root of the newly loaded scene.
  EXPECT_EQ(RootNames(active), (std::vector<std::string>{"Manager", "Main Camera"}));
  EXPECT_EQ(active.rootCount(), 2);
  EXPECT_EQ(loaded, (std::vector<std::string>{"GameScene"}));
  // Old objects went first; new ones woke in the new scene with references across roots resolved.
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"destroy Old", "awake Manager in GameScene with Main Camera"}));

  SceneManager::LoadScene("Menu");
  e.Step();
  // The Scene value taken earlier can still be queried after its scene is gone, and then reports
  // that it isn't loaded.
  EXPECT_FALSE(active.isLoaded());
  EXPECT_EQ(RootNames(SceneManager::GetActiveScene()), (std::vector<std::string>{"MenuRoot"}));
  EXPECT_TRUE(keeperRef.alive());
}

TEST_F(SceneTest, LoadWaitsForTheEndOfTheFrame) {
  auto& a = GameObject::Create("A");
  a.AddComponent<Loader>()->scene = "Menu";
  auto& b = GameObject::Create("B");
  b.AddComponent<Loader>();
  Journal().clear();
  e.Step();
  // Both late updates ran in the frame that asked for the load.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"late A", "late B", "awake MenuRoot in Menu"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
}

TEST_F(SceneTest, UnknownSceneLogsAndKeepsTheCurrentScene) {
  auto& stay = GameObject::Create("Stay");
  Ref<GameObject> ref(stay);
  Scene before = SceneManager::GetActiveScene();
  LogCapture log;
  SceneManager::LoadScene("Nowhere");
  // The async form reports an unknown scene by returning null, so callers must check before using
  // the operation.
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  e.RunFrames(2);
  // One line comes from each of the two calls; the two frames that follow add none.
  EXPECT_EQ(
      log.Count("Scene 'Nowhere' couldn't be loaded because it has not been added to the build settings or "
                "the asset bundle has not been loaded."),
      2);
  EXPECT_TRUE(ref.alive());
  EXPECT_TRUE(SceneManager::GetActiveScene() == before);
  EXPECT_TRUE(loaded.empty());
}

TEST_F(SceneTest, TheLastRequestOfAFrameWins) {
  SceneManager::LoadScene("GameScene");
  SceneManager::LoadScene("Menu");
  e.Step();
  EXPECT_EQ(loaded, (std::vector<std::string>{"Menu"}));
  // A second frame shows that the GameScene request was dropped and not merely put off.
  e.Step();
  EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(SceneTest, AsyncLoadReadsThenWaitsForActivation) {
  auto op = SceneManager::LoadSceneAsync("Menu");
  ASSERT_NE(op, nullptr);
  // Has to be set before the first step, or the scene could activate as soon as it has been read.
  op->allowSceneActivation = false;
  int completed = 0;
  op->completed.AddListener([&] { ++completed; });
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  e.Step();
  // 0.9 is where progress stops once reading is done; the rest comes only with activation, however
  // many frames pass.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  e.RunFrames(3);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_TRUE(op->keepWaiting());
  EXPECT_TRUE(loaded.empty());
  op->allowSceneActivation = true;
  e.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Menu"}));
  // One more frame checks that the completed event fires once and not again.
  e.Step();
  EXPECT_EQ(completed, 1);
}

TEST_F(SceneTest, AsyncLoadsActivateOneAtATimeInOrder) {
  auto first = SceneManager::LoadSceneAsync("GameScene");
  auto second = SceneManager::LoadSceneAsync("Menu");
  first->allowSceneActivation = false;
  // Two frames leave time for both files to be read, so only the activation order is still open.
  e.RunFrames(2);
  EXPECT_FLOAT_EQ(second->progress(), 0.9f);
  EXPECT_FALSE(second->isDone());  // held back by the first
  first->allowSceneActivation = true;
  e.Step();
  EXPECT_TRUE(first->isDone());
  EXPECT_FALSE(second->isDone());
  // The second needs a frame of its own, because one step activates at most one scene.
  e.Step();
  EXPECT_TRUE(second->isDone());
  EXPECT_EQ(loaded, (std::vector<std::string>{"GameScene", "Menu"}));
}

TEST_F(SceneTest, RoutinesCanWaitForLoads) {
  auto& keeper = GameObject::Create("Keeper");
  DontDestroyOnLoad(keeper);
  auto* waiter = keeper.AddComponent<Waiter>();
  e.Step();  // frame 1
  waiter->StartCoroutine(waiter->Run());
  // Runs frames 2 to 6; the last is spare and must add nothing to the journal.
  e.RunFrames(5);
  // Loaded at the end of frame 2, seen in frame 3; the scene file is read at the
  // end of frame 3 and activated at the end of frame 4, seen in frame 5.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"material Blue in frame 3", "awake MenuRoot in Menu",
                                                 "scene Menu in frame 5"}));
}
