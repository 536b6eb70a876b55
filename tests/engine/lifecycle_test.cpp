#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

using namespace engine;

namespace {
struct Recorder : Component {
  TN_COMPONENT(Recorder)
  std::vector<std::string>* log = nullptr;
  std::string tag;
  void Note(const std::string& what) {
    if (log) log->push_back(tag + ":" + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};
}  // namespace

TEST(Lifecycle, OrderWithinFirstFrames) {
  Engine e;
  std::vector<std::string> log;
  auto& go = GameObject::Create("a");
  auto* r = go.AddComponent<Recorder>();
  r->log = &log;
  r->tag = "a";
  // AddComponent woke it before we could set the log; record from here on.
  log.clear();
  e.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));
  log.clear();
  Destroy(go);
  EXPECT_TRUE(go.isDestroying());
  e.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

TEST(Lifecycle, HandlesAnswerGoneAfterDestroy) {
  Engine e;
  auto& go = GameObject::Create("a");
  auto* r = go.AddComponent<Recorder>();
  Ref<GameObject> gref(go);
  Ref<Recorder> rref(r);
  Destroy(go);
  EXPECT_TRUE(gref.alive());  // still answers until the end of the frame
  e.Step();
  EXPECT_FALSE(gref.alive());
  EXPECT_FALSE(rref.alive());
  EXPECT_THROW(rref->Note("x"), MissingReferenceError);
}
