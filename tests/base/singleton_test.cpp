/*
 * Checks two kinds of singleton: components that live on a game object, and plain objects made on
 * first use. For components, the first to wake is kept and later ones are destroyed; if there is
 * none, Instance() searches the scene and then creates one under a lasting "Boot" object. Once
 * that instance has been destroyed, Instance() returns null until ResetForTests() is called. This
 * state is static and outlives an engine, so the component tests reset it before they make an
 * instance.
 */
#include "base/singleton.h"

#include <gtest/gtest.h>

#include "base/component_singleton.h"
#include "engine/engine.h"
#include "engine/log.h"

using namespace engine;

namespace {

struct Alpha : base::ComponentSingleton<Alpha> {
  TN_COMPONENT(Alpha)
  int inits = 0;
  // Points to a counter outside the component, so the count can still be read after the component
  // is gone.
  int* disposes = nullptr;
  void Init() override { ++inits; }
  void Dispose() override {
    if (disposes) ++*disposes;
  }
};

struct Beta : base::ComponentSingleton<Beta> {
  TN_COMPONENT(Beta)
};

class ComponentSingletonTest : public ::testing::Test {
 protected:
  // Without the reset, an instance destroyed in one test would leave Instance() returning null in
  // the next.
  ComponentSingletonTest() {
    Alpha::ResetForTests();
    Beta::ResetForTests();
  }
  Engine e;
  LogCapture logs;
};

int RootsNamed(Engine& e, const std::string& name) {
  int n = 0;
  for (GameObject* root : e.RootObjects()) n += root->name() == name ? 1 : 0;
  return n;
}

}  // namespace

TEST(ComponentSingleton, FirstToWakeStaysAndLaterOnesAreDestroyed) {
  struct Case {
    const char* name;
    bool underParent;
    const char* warning;
  };
  // The number in the warning counts the objects under the parent the two share: 2 under "holder",
  // and 0 when both are roots.
  const Case cases[] = {
      {"roots", false, "Destroy unused instances of Alpha   Boot has/have 0 child(ren)"},
      {"under one parent", true, "Destroy unused instances of Alpha   Boot has/have 2 child(ren)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    Alpha::ResetForTests();
    LogCapture logs;
    Transform* parent = c.underParent ? &GameObject::Create("holder").transform() : nullptr;
    auto* first = GameObject::Create("first", parent).AddComponent<Alpha>();
    auto* second = GameObject::Create("second", parent).AddComponent<Alpha>();
    // The plain pointer may not be used once the object is gone, so a Ref is kept to ask whether
    // it is still alive.
    Ref<Alpha> secondRef(second);
    EXPECT_EQ(Alpha::Instance(), first);
    EXPECT_TRUE(logs.Contains(c.warning));
    EXPECT_EQ(logs.Count("Destroy unused instances"), 1);
    // Both woke and ran Init; the second goes at the end of the frame.
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(second->inits, 1);
    EXPECT_TRUE(second->gameObject().isDestroying());
    if (parent) {
      // Keeping the first one also keeps its parent, since a child would go down with it.
      EXPECT_TRUE(parent->gameObject().surviveSceneLoad());
    }
    e.Step();
    EXPECT_FALSE(secondRef.alive());
    EXPECT_EQ(Alpha::Instance(), first);
  }
}

TEST_F(ComponentSingletonTest, InstanceCreatesAChildOfBootAndAnotherTypeSharesIt) {
  Alpha* a = Alpha::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject().name(), "Alpha");
  EXPECT_EQ(a->inits, 1);
  Transform* boot = a->transform().parent();
  ASSERT_NE(boot, nullptr);
  EXPECT_EQ(boot->gameObject().name(), "Boot");
  EXPECT_EQ(boot->parent(), nullptr);
  EXPECT_TRUE(boot->gameObject().surviveSceneLoad());
  EXPECT_EQ(Alpha::Instance(), a);

  Beta* b = Beta::Instance();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->gameObject().name(), "Beta");
  // Beta finds the Boot object that Alpha made and joins it, so there is one root with two
  // children.
  EXPECT_EQ(b->transform().parent(), boot);
  EXPECT_EQ(RootsNamed(e, "Boot"), 1);
  EXPECT_EQ(boot->childCount(), 2);
  EXPECT_EQ(logs.Count("Destroy unused instances"), 0);
}

TEST_F(ComponentSingletonTest, InstanceSurvivesASceneLoad) {
  Alpha* a = Alpha::Instance();
  GameObject::Create("scene object");
  e.DestroySceneObjects();
  EXPECT_EQ(Alpha::Instance(), a);
  EXPECT_EQ(RootsNamed(e, "scene object"), 0);
}

TEST_F(ComponentSingletonTest, InstanceReusesASceneBootObject) {
  auto& boot = GameObject::Create("Boot");
  Alpha* a = Alpha::Instance();
  EXPECT_EQ(&a->transform().parent()->gameObject(), &boot);
  // An ordinary scene object named Boot is taken over and from then on survives scene loads.
  EXPECT_TRUE(boot.surviveSceneLoad());
  EXPECT_EQ(RootsNamed(e, "Boot"), 1);
}

TEST_F(ComponentSingletonTest, InstanceFindsAnActiveOneInTheScene) {
  auto& root = GameObject::Create("root");
  auto& nested = GameObject::Create("nested", &root.transform());
  auto* existing = nested.AddComponent<Alpha>();
  // Adding the component already registered it. Forgetting that forces Instance() to search, and
  // the nested one is used where it is, without a Boot object.
  Alpha::ResetForTests();  // as if nothing had woken yet
  EXPECT_EQ(Alpha::Instance(), existing);
  EXPECT_EQ(RootsNamed(e, "Boot"), 0);
}

TEST_F(ComponentSingletonTest, InactiveObjectIsNotFound) {
  auto& sleeping = GameObject::Create("sleeping");
  sleeping.SetActive(false);
  // A component on an inactive object does not register, and the search passes over it, so a new
  // one is created.
  auto* dormant = sleeping.AddComponent<Alpha>();
  Alpha* a = Alpha::Instance();
  EXPECT_NE(a, dormant);
  EXPECT_EQ(a->gameObject().name(), "Alpha");
}

TEST(ComponentSingleton, NoInstanceIsMadeOnceOneWasDestroyed) {
  struct Case {
    const char* name;
    bool viaDestroySelf;
  };
  for (Case c : {Case{"DestroySelf", true}, Case{"Destroy", false}}) {
    SCOPED_TRACE(c.name);
    Engine e;
    Alpha::ResetForTests();
    int disposes = 0;
    Alpha* a = Alpha::Instance();
    a->disposes = &disposes;
    if (c.viaDestroySelf)
      a->DestroySelf();
    else
      Destroy(a->gameObject());
    e.Step();
    // DestroySelf() calls Dispose() while plain Destroy() skips it. Both block a new instance.
    EXPECT_EQ(disposes, c.viaDestroySelf ? 1 : 0);
    EXPECT_EQ(Alpha::Instance(), nullptr);
    e.Step();
    EXPECT_EQ(Alpha::Instance(), nullptr);
    EXPECT_EQ(RootsNamed(e, "Alpha"), 0);
  }
}

TEST_F(ComponentSingletonTest, StartupCreatesNothing) {
  Alpha::Startup();
  EXPECT_EQ(e.objectCount(), 0u);
}

// ---------------------------------------------------------------- Singleton

namespace {
struct Service : base::Singleton<Service> {
  // Static because the counts have to outlast the object, which the destructor count depends on.
  static inline int inits = 0, disposes = 0, destroyed = 0;
  ~Service() override { ++destroyed; }
  void Init() override { ++inits; }
  void Dispose() override { ++disposes; }
};
}  // namespace

TEST(Singleton, CreatedOnceOnFirstUseAndReleasedWithoutDispose) {
  // Released before the counters are cleared, since destroying a leftover instance would itself
  // add to them.
  Service::Release();
  Service::inits = Service::disposes = Service::destroyed = 0;
  EXPECT_FALSE(Service::HasInstance());
  Service& first = Service::Instance();
  EXPECT_EQ(&Service::Instance(), &first);
  EXPECT_EQ(Service::inits, 1);

  Service::Release();
  EXPECT_FALSE(Service::HasInstance());
  // Release() destroys the object without calling Dispose(), so cleanup that must happen here
  // belongs in the destructor.
  EXPECT_EQ(Service::disposes, 0);
  EXPECT_EQ(Service::destroyed, 1);

  Service::Instance();
  // Use after a release builds a fresh object and runs Init() again.
  EXPECT_EQ(Service::inits, 2);
  Service::Release();
}
