/*
 * Checks delivery of named string messages to components, either to one object by name with
 * SendMessage or to all active objects with BroadcastMessage. The test components register
 * handlers in their constructors, and Listener records each call so that tests can compare what
 * arrived and in which order. The fixture's engine supplies the objects and frames, while its log
 * capture shows which failures are reported. Destroyed objects and posted work need an engine step
 * before the result is checked.
 */
#include "engine/messages.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/main_thread.h"

using namespace engine;

namespace {
// Records what reached it as "<name>(<arg>)".
struct Listener : Component, MessageReceiver {
  TN_COMPONENT(Listener)
  std::vector<std::string> got;
  // Registers one handler without a parameter and one with, covering both forms; the lambdas
  // capture this, tying them to this instance.
  Listener() {
    RegisterMessage("onPlain", [this] { got.push_back("onPlain"); });
    RegisterMessage("onArg", [this](const std::string& a) { got.push_back("onArg(" + a + ")"); });
  }
};

struct Thrower : Component, MessageReceiver {
  TN_COMPONENT(Thrower)
  Thrower() {
    RegisterMessage("onArg", [](const std::string&) { throw std::runtime_error("boom"); });
  }
};

struct Plain : Component {
  TN_COMPONENT(Plain)
};

// Destroys its target from inside a handler, while a broadcast is still under way.
struct Killer : Component, MessageReceiver {
  TN_COMPONENT(Killer)
  GameObject* target = nullptr;
  Killer() {
    RegisterMessage("onPlain", [this] { DestroyImmediate(target); });
  }
};

class MessagesTest : public ::testing::Test {
 protected:
  Engine e;
  LogCapture log;
};
}  // namespace

TEST_F(MessagesTest, ReachesEveryComponentOfTheNamedObjectWithItsArgument) {
  GameObject& host = GameObject::Create("_host_");
  auto* a = host.AddComponent<Listener>();
  host.AddComponent<Plain>();
  auto* b = host.AddComponent<Listener>();
  auto* other = GameObject::Create("other").AddComponent<Listener>();

  EXPECT_TRUE(SendMessage("_host_", "onArg", "x"));
  // The handler takes no parameter, so the argument is dropped and the call still counts as
  // delivered.
  EXPECT_TRUE(SendMessage("_host_", "onPlain", "ignored"));
  EXPECT_TRUE(SendMessage("_host_", "onArg"));  // no argument: ""
  const std::vector<std::string> want{"onArg(x)", "onPlain", "onArg()"};
  EXPECT_EQ(a->got, want);
  EXPECT_EQ(b->got, want);
  EXPECT_TRUE(other->got.empty());
}

TEST_F(MessagesTest, SurvivorsOfSceneLoadsAreFound) {
  GameObject& host = GameObject::Create("_VTLibraryHost_");
  auto* l = host.AddComponent<Listener>();
  // Must come before the scene objects are destroyed, or the host would go with them.
  DontDestroyOnLoad(host);
  e.DestroySceneObjects();
  EXPECT_TRUE(SendMessage("_VTLibraryHost_", "onPlain"));
  EXPECT_EQ(l->got, std::vector<std::string>{"onPlain"});
}

TEST_F(MessagesTest, UnknownObjectOrMethodIsLoggedOnceAndIgnored) {
  GameObject::Create("known").AddComponent<Listener>();
  GameObject::Create("bare").AddComponent<Plain>();
  // Three rounds of the same three failures: every call returns false, yet each failure is logged
  // once.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(SendMessage("nobody", "onArg", "x"));
    EXPECT_FALSE(SendMessage("known", "noSuchMethod"));
    EXPECT_FALSE(SendMessage("bare", "onArg"));
  }
  EXPECT_EQ(log.Count("\"nobody\""), 1);
  EXPECT_EQ(log.Count("\"noSuchMethod\""), 1);
  EXPECT_EQ(log.Count("\"bare\""), 1);
  // Another method of the same unknown object is its own report.
  EXPECT_FALSE(SendMessage("nobody", "onPlain"));
  // Reports are kept per object and method, so the new pair raises the count from 1 to 2.
  EXPECT_EQ(log.Count("\"nobody\""), 2);
}

TEST_F(MessagesTest, InactiveAndDestroyedObjectsDoNotTakeMessages) {
  GameObject& sleeping = GameObject::Create("sleeping");
  auto* l = sleeping.AddComponent<Listener>();
  sleeping.SetActive(false);
  EXPECT_FALSE(SendMessage("sleeping", "onPlain"));
  EXPECT_TRUE(l->got.empty());

  GameObject& gone = GameObject::Create("gone");
  gone.AddComponent<Listener>();
  Destroy(gone);
  e.Step();
  EXPECT_FALSE(SendMessage("gone", "onPlain"));
}

TEST_F(MessagesTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  GameObject& host = GameObject::Create("host");
  // Added ahead of the Listener, so that dispatch in component order meets the exception first.
  host.AddComponent<Thrower>();
  auto* l = host.AddComponent<Listener>();
  SendMessage("host", "onArg", "y");
  EXPECT_EQ(l->got, std::vector<std::string>{"onArg(y)"});
  EXPECT_EQ(log.Count("boom"), 1);
}

TEST_F(MessagesTest, BroadcastReachesEveryActiveHandlerSilently) {
  auto* a = GameObject::Create("a").AddComponent<Listener>();
  GameObject& parent = GameObject::Create("p");
  GameObject& child = GameObject::Create("c", &parent.transform());
  auto* b = child.AddComponent<Listener>();
  GameObject& off = GameObject::Create("off");
  auto* c = off.AddComponent<Listener>();
  off.SetActive(false);
  GameObject::Create("bare").AddComponent<Plain>();

  // Two handlers count: a and the child's b. The inactive object is skipped and the bare one has
  // no handler.
  EXPECT_EQ(BroadcastMessage("onArg", "now"), 2);
  EXPECT_EQ(a->got, std::vector<std::string>{"onArg(now)"});
  EXPECT_EQ(b->got, std::vector<std::string>{"onArg(now)"});
  EXPECT_TRUE(c->got.empty());
  EXPECT_EQ(BroadcastMessage("nobodyHasThis"), 0);
  EXPECT_TRUE(log.texts().empty());
}

TEST_F(MessagesTest, AHandlerDestroyingAnotherTargetDoesNotReachFreedMemory) {
  GameObject& first = GameObject::Create("first");
  auto* victim = GameObject::Create("second").AddComponent<Listener>();
  // The raw pointer dangles once the broadcast destroys its object, so survival is checked through
  // the Ref.
  Ref<Listener> victimRef(victim);
  first.AddComponent<Killer>()->target = &victim->gameObject();
  // Only the Killer's handler counts, because the victim is gone before its turn.
  EXPECT_EQ(BroadcastMessage("onPlain"), 1);
  EXPECT_FALSE(victimRef.alive());
}

TEST_F(MessagesTest, OtherThreadsAreRefusedAndPostInstead) {
  auto* l = GameObject::Create("host").AddComponent<Listener>();
  bool refused = false;
  std::thread worker([&] {
    // The worker writes this flag and the test reads it after join, so the two accesses cannot
    // race.
    refused = !SendMessage("host", "onPlain");
    MainThread::Post([] { SendMessage("host", "onArg", "posted"); });
  });
  worker.join();
  EXPECT_TRUE(refused);
  EXPECT_EQ(log.Count("off the main thread"), 1);
  // The posted lambda runs during this step on the main thread, where sending is allowed.
  e.Step();
  EXPECT_EQ(l->got, std::vector<std::string>{"onArg(posted)"});
}
