/*
 * Checks how prefabs turn into live object trees and back into text. A test parses JSON into a
 * Prefab, instantiates it, then compares the resulting objects, the log and a shared journal with
 * what it expects. The journal is filled by a probe component's callbacks, so it shows both the
 * order of waking and which references were already set by then. Other tests copy trees built in
 * code, or write trees out and compare the text with the source. The probe type has to be
 * registered before a prefab that names it is instantiated, which the fixture does before each
 * test.
 */
#include "engine/prefab.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// One list shared by the probes and the tests, created on first use. It outlives a single test, so
// entries from an earlier one would remain if SetUp did not clear it.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// Three plain fields and two references, like the game's own components.
struct PrefabProbe : Component {
  TN_COMPONENT(PrefabProbe)
  int count = 0;
  float speed = 0;
  Vector3 size;
  Ref<GameObject> target;
  Ref<PrefabProbe> partner;
  // The strings are the keys under "fields" in the prefab JSON, and the same names appear in the
  // error texts and in the written output. Changing one here means changing the JSON in the tests
  // too.
  void Serialize(Archive& ar) override {
    ar("count", count);
    ar("speed", speed);
    ar("size", size);
    ar("target", target);
    ar("partner", partner);
  }
  // Recorded apart from Awake so that a test can see that this step is finished for the whole tree
  // before the first object wakes.
  void OnAfterDeserialize() override { Journal().push_back("after " + gameObject().name()); }
  // Adds the referenced names only when the references are set. A target B gives "awake A -> B",
  // and a reference still unset at this moment would give just "awake A", so the journal text
  // itself proves that references were resolved before waking.
  void Awake() override {
    Journal().push_back("awake " + gameObject().name() + (target ? " -> " + target->name() : "") +
                        (partner ? " & " + partner->gameObject().name() : ""));
  }
};

class PrefabTest : public ::testing::Test {
 protected:
  // Runs after the fixture's Engine member is constructed, so registration and the test body both
  // have an engine in place.
  void SetUp() override {
    ComponentRegistry::Register<PrefabProbe>();
    Journal().clear();
  }
  // Returns null when the text does not parse. The check is an EXPECT because gtest's ASSERT
  // macros need a function returning void; the parse error is added to the failure message.
  static std::shared_ptr<Prefab> Make(const std::string& text) {
    std::string error;
    auto p = Prefab::Parse(text, "", error);
    EXPECT_NE(p, nullptr) << error;
    return p;
  }
  static std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // gtest builds a new fixture for each test, so objects made by one test are not counted in the
  // next one's engine.
  Engine e;
};

// The root and A point forward to B, whose id comes later in the text, and B points back up to the
// root's component. References therefore cannot be resolved while reading from top to bottom. A
// and C have no id, as nothing refers to them.
const char* kPair = R"({
  "name": "Pair", "id": "root",
  "components": [{"type": "PrefabProbe", "fields": {"target": {"ref": "b"}}}],
  "children": [
    {"name": "A", "components": [{"type": "PrefabProbe", "fields": {"target": {"ref": "b"}}}]},
    {"name": "B", "id": "b",
     "components": [{"type": "PrefabProbe", "fields": {"partner": {"ref": "root", "component": "PrefabProbe"}}}],
     "children": [{"name": "C", "components": [{"type": "PrefabProbe"}]}]}
  ]
})";

}  // namespace

// Two copies of one prefab exist side by side. Ids such as "b" occur in both, so a lookup reaching
// beyond the current copy would make one copy point at the other's B, and the address comparisons
// would fail.
TEST_F(PrefabTest, ReferencesPointIntoTheirOwnCopy) {
  auto prefab = Make(kPair);
  GameObject* first = Instantiate(*prefab);
  GameObject* second = Instantiate(*prefab);
  ASSERT_TRUE(first && second);
  for (GameObject* copy : {first, second}) {
    Transform* a = copy->transform().Find("A");
    Transform* b = copy->transform().Find("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetComponent<PrefabProbe>()->target.get(), &b->gameObject());
    EXPECT_EQ(copy->GetComponent<PrefabProbe>()->target.get(), &b->gameObject());
    EXPECT_EQ(b->GetComponent<PrefabProbe>()->partner.get(), copy->GetComponent<PrefabProbe>());
  }
}

// All four "after" entries come before the first "awake", and within both groups a parent precedes
// its children. The root already carries its "(Clone)" suffix in the first callback, while the
// children keep their plain names.
TEST_F(PrefabTest, WakesParentsFirstOnceEveryReferenceIsSet) {
  Instantiate(*Make(kPair));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"after Pair(Clone)", "after A", "after B", "after C",
                                                 "awake Pair(Clone) -> B", "awake A -> B",
                                                 "awake B & Pair(Clone)", "awake C"}));
}

// Each prefab here parses well but cannot be instantiated. The result must be null, with one log
// line naming the prefab and the problem, no added objects and no callbacks run. Where the child K
// is the broken part, the root's own probe is valid, so the empty journal shows that nothing wakes
// until the entire tree has succeeded.
TEST_F(PrefabTest, FailuresLeaveNothingBehindAndWakeNothing) {
  struct Case {
    // Labels the case in failure messages; problem is the piece of text the log line must contain.
    const char* what;
    std::string prefab;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {"unknown component",
       R"({"name": "R", "components": [{"type": "PrefabProbe"}],
           "children": [{"name": "K", "components": [{"type": "NoSuchThing"}]}]})",
       "object 'R/K': unknown component type 'NoSuchThing'"},
      {"unknown transform", R"({"name": "R", "transform": {"type": "Warped"}})",
       "object 'R': unknown transform type 'Warped'"},
      {"child transform", R"({"name": "R", "components": [{"type": "PrefabProbe"}],
           "children": [{"name": "K", "transform": {"type": "PrefabProbe"}}]})",
       "'PrefabProbe' is not a transform type"},
      {"malformed field",
       R"({"name": "R", "components": [{"type": "PrefabProbe"}],
           "children": [{"name": "K", "components": [{"type": "PrefabProbe", "fields": {"count": "three"}}]}]})",
       "object 'R/K', PrefabProbe: field 'count': expected a whole number"},
      {"dangling reference",
       R"({"name": "R", "components": [{"type": "PrefabProbe", "fields": {"target": {"ref": "nobody"}}}]})",
       "field 'target': reference {\"ref\":\"nobody\"} names nothing in this tree"},
      {"reference of the wrong type",
       R"({"name": "R", "id": "r", "components": [{"type": "PrefabProbe", "fields": {"partner": {"ref": "r"}}}]})",
       "field 'partner': reference {\"ref\":\"r\"} is not of the field's type"},
  };
  auto& parent = GameObject::Create("parent");
  for (const Case& c : cases) {
    auto prefab = Make(c.prefab);
    ASSERT_NE(prefab, nullptr);
    // Counted after the parent exists, so a difference can come only from the Instantiate call
    // below.
    size_t before = e.objectCount();
    // A new capture per case, so the line count below does not include earlier cases.
    LogCapture log;
    EXPECT_EQ(Instantiate(*prefab, &parent.transform()), nullptr) << c.what;
    EXPECT_EQ(e.objectCount(), before) << c.what;
    EXPECT_EQ(parent.transform().childCount(), 0) << c.what;
    EXPECT_TRUE(Journal().empty()) << c.what;
    // An ASSERT, because the failure messages that follow read the first captured text, which has
    // to exist.
    ASSERT_EQ(log.lines().size(), 1u) << c.what;
    EXPECT_EQ(log.Count("Instantiate: prefab 'R': "), 1) << log.texts()[0];
    EXPECT_EQ(log.Count(c.problem), 1) << log.texts()[0];
  }
  // The engine still wakes what comes next.
  ASSERT_NE(Instantiate(*Make(R"({"name": "Fine", "components": [{"type": "PrefabProbe"}]})")), nullptr);
  // The failed cases left the journal empty, so these two entries are the complete history.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"after Fine(Clone)", "awake Fine(Clone)"}));
}

// Separates two ways of being off. Below is active itself but sits under the inactive Off, so its
// probe does not wake. Quiet is an active object with a disabled component, so its probe does.
TEST_F(PrefabTest, InactiveObjectsSleepUntilActivated) {
  auto prefab = Make(R"({"name": "R", "children": [
      {"name": "Off", "active": false, "children": [{"name": "Below", "components": [{"type": "PrefabProbe"}]}]},
      {"name": "Quiet", "components": [{"type": "PrefabProbe", "enabled": false}]}]})");
  GameObject* root = Instantiate(*prefab);
  ASSERT_NE(root, nullptr);
  auto* below = root->transform().Find("Off/Below")->GetComponent<PrefabProbe>();
  auto* quiet = root->transform().Find("Quiet")->GetComponent<PrefabProbe>();
  EXPECT_FALSE(below->awoken());
  EXPECT_FALSE(root->transform().Find("Off")->gameObject().activeSelf());
  EXPECT_TRUE(quiet->awoken());  // a disabled component wakes, it is just not enabled
  EXPECT_FALSE(quiet->enabled());
  EXPECT_FALSE(quiet->isActiveAndEnabled());
  // Activating the parent wakes the probe beneath it within this call; the checks that follow run
  // without an update in between.
  root->transform().Find("Off")->gameObject().SetActive(true);
  EXPECT_TRUE(below->awoken());
  EXPECT_TRUE(below->isActiveAndEnabled());
}

TEST_F(PrefabTest, PlacesTheCopyAsAsked) {
  auto prefab = Make(R"({"name": "Box", "layer": 9, "tag": "Crate",
      "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
      "children": [{"name": "Lid", "transform": {"position": [0, 1, 0]}}]})");
  auto& parent = GameObject::Create("parent");
  parent.transform().SetPosition({10, 0, 0});

  // With just a parent given, the prefab's transform counts as local: the parent at (10, 0, 0)
  // plus (1, 2, 3) gives the world position (11, 2, 3).
  GameObject* local = Instantiate(*prefab, &parent.transform());
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->name(), "Box(Clone)");
  EXPECT_EQ(local->transform().GetChild(0)->gameObject().name(), "Lid");
  EXPECT_EQ(local->layer(), 9);
  EXPECT_EQ(local->tag(), "Crate");
  EXPECT_EQ(local->transform().parent(), &parent.transform());
  EXPECT_EQ(local->transform().localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(local->transform().position(), Vector3(11, 2, 3));
  EXPECT_EQ(local->transform().localScale(), Vector3(2, 2, 2));
  EXPECT_TRUE(local->transform().localRotation() == Quaternion::Euler(0, 90, 0));
  // The child sits 1 up in the box's space, scaled by 2.
  EXPECT_EQ(local->transform().GetChild(0)->position(), Vector3(11, 4, 3));

  // The third argument makes the prefab's transform a world pose. The copy stays at (1, 2, 3)
  // although its parent is at x = 10.
  GameObject* world = Instantiate(*prefab, &parent.transform(), true);
  EXPECT_EQ(world->transform().position(), Vector3(1, 2, 3));

  // An explicit pose replaces the one in the prefab and is in world space, even with a parent.
  GameObject* placed = Instantiate(*prefab, Vector3(0, 5, 0), Quaternion::identity(), &parent.transform());
  EXPECT_EQ(placed->transform().position(), Vector3(0, 5, 0));
  EXPECT_TRUE(placed->transform().rotation() == Quaternion::identity());

  LogCapture log;
  EXPECT_EQ(Instantiate(std::shared_ptr<Prefab>()), nullptr);
  EXPECT_TRUE(log.Contains("Instantiate: the prefab is null"));
}

// References within the copied tree must move to the copy, and those leading out of it must stay.
// The slot's probe has one of each: its partner is in the shelf, its target is Outside.
TEST_F(PrefabTest, CopyingALiveTreeRemapsInsideReferencesOnly) {
  auto& outside = GameObject::Create("Outside");
  auto& original = GameObject::Create("Shelf");
  original.transform().SetPosition({0, 3, 0});
  auto& slot = GameObject::Create("Slot", &original.transform());
  auto* shelfProbe = original.AddComponent<PrefabProbe>();
  auto* slotProbe = slot.AddComponent<PrefabProbe>();
  shelfProbe->target = &slot;
  shelfProbe->count = 4;
  shelfProbe->size = {1, 2, 3};
  slotProbe->target = &outside;
  slotProbe->partner = shelfProbe;
  slot.SetLayer(3);
  // Drops whatever building the originals recorded, so the list checked below belongs to the copy
  // alone.
  Journal().clear();

  auto& holder = GameObject::Create("Holder");
  GameObject* copy = Instantiate(original, &holder.transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Shelf(Clone)");
  EXPECT_EQ(copy->transform().parent(), &holder.transform());
  Transform* copySlot = copy->transform().Find("Slot");
  ASSERT_NE(copySlot, nullptr);
  EXPECT_EQ(copySlot->gameObject().layer(), 3);
  auto* copyShelfProbe = copy->GetComponent<PrefabProbe>();
  auto* copySlotProbe = copySlot->GetComponent<PrefabProbe>();
  EXPECT_EQ(copyShelfProbe->target.get(), &copySlot->gameObject());
  EXPECT_EQ(copyShelfProbe->count, 4);
  EXPECT_EQ(copyShelfProbe->size, Vector3(1, 2, 3));
  EXPECT_EQ(copySlotProbe->partner.get(), copyShelfProbe);
  EXPECT_EQ(copySlotProbe->target.get(), &outside);  // outside the tree: the same object
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"after Shelf(Clone)", "after Slot", "awake Shelf(Clone) -> Slot",
                                      "awake Slot -> Outside & Shelf(Clone)"}));
  // Changing the copy to 9 must leave the original at 4, which shows that the fields are not
  // shared.
  copyShelfProbe->count = 9;
  EXPECT_EQ(shelfProbe->count, 4);

  // Without a parent the copy takes the original's world pose.
  GameObject* loose = Instantiate(slot);
  EXPECT_EQ(loose->transform().parent(), nullptr);
  EXPECT_EQ(loose->transform().position(), Vector3(0, 3, 0));
  EXPECT_EQ(loose->GetComponent<PrefabProbe>()->partner.get(), shelfProbe);  // outside this copy now

  // Copying a component copies its object and gives the matching component.
  PrefabProbe* probeCopy = Instantiate(*slotProbe, &holder.transform());
  ASSERT_NE(probeCopy, nullptr);
  EXPECT_NE(probeCopy, slotProbe);
  EXPECT_EQ(probeCopy->gameObject().name(), "Slot(Clone)");
  EXPECT_EQ(probeCopy->target.get(), &outside);
}

// The live root is called "Level1(Clone)", yet the written text must equal the file byte for byte,
// so the instantiation suffix must not find its way into the output.
TEST_F(PrefabTest, SavingAnInstantiatedPrefabGivesBackItsFile) {
  fs::path data = fs::path(TN_SOURCE_DIR) / "tests/engine/data";
  EngineConfig config;
  config.assetsRoot = data;
  // Resources::Load needs an engine whose assets root is the test data, so a second engine is
  // configured before the load. As a local, it is destroyed before the fixture's own engine.
  Engine withContent(config);
  auto prefab = Resources::Load<Prefab>("Prefabs/Level/Level1");
  ASSERT_NE(prefab, nullptr);
  GameObject* level = Instantiate(*prefab);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->name(), "Level1(Clone)");
  std::string original = ReadFile(data / "Prefabs/Level/Level1.prefab");
  EXPECT_EQ(PrefabText(*level), original);

  // The process id keeps test runs going on at the same time out of each other's folder. Nothing
  // here creates that folder, so SavePrefab has to.
  fs::path out = fs::temp_directory_path() / ("tn_prefab_" + std::to_string(getpid())) / "level1.prefab";
  ASSERT_TRUE(SavePrefab(*level, out));
  EXPECT_EQ(ReadFile(out), original);
  fs::remove_all(out.parent_path());
}

// Values that are hard to print exactly, such as 1/3 and 1e-7, must settle in the first text.
// Writing, reading and writing again then gives the same text.
TEST_F(PrefabTest, WritingWhatWasReadChangesNothing) {
  // Built in code, with awkward angles and an object referenced without an id.
  auto& root = GameObject::Create("Rack");
  root.transform().SetLocalEulerAngles({12.5f, 33.3f, 271});
  root.transform().SetLocalPosition({0.1f, -7.25f, 1e-7f});
  auto& hook = GameObject::Create("Hook", &root.transform());
  auto& twin1 = GameObject::Create("Twin", &root.transform());
  auto& twin2 = GameObject::Create("Twin", &root.transform());
  auto* p = root.AddComponent<PrefabProbe>();
  p->target = &hook;
  p->speed = 1.0f / 3.0f;
  twin1.AddComponent<PrefabProbe>()->target = &twin2;
  twin2.AddComponent<PrefabProbe>()->partner = p;
  twin2.SetActive(false);

  std::string first = PrefabText(root);
  // A referenced object without an id gets one from its name. "Hook" is unique, but two children
  // are called "Twin", so the referenced one needs a suffix to tell it apart.
  EXPECT_NE(first.find("\"id\": \"Hook\""), std::string::npos) << first;
  EXPECT_NE(first.find("\"id\": \"Twin#3\""), std::string::npos) << first;
  EXPECT_NE(first.find("\"speed\": 0.333333"), std::string::npos) << first;
  EXPECT_EQ(first.back(), '\n');

  std::string second = PrefabText(*Instantiate(*Make(first)));
  EXPECT_EQ(second, first);
  // A further pass from the second text, compared with the first again, so that a small drift per
  // pass would show up.
  std::string third = PrefabText(*Instantiate(*Make(second)));
  EXPECT_EQ(third, first);
}

// A file cannot point at an object that is not in it, so the reference becomes null, and the log
// states how many were dropped.
TEST_F(PrefabTest, ReferencesOutsideASavedTreeAreWrittenAsNone) {
  auto& outside = GameObject::Create("Outside");
  auto& root = GameObject::Create("Root");
  root.AddComponent<PrefabProbe>()->target = &outside;
  LogCapture log;
  std::string text = PrefabText(root);
  EXPECT_NE(text.find("\"target\": null"), std::string::npos) << text;
  EXPECT_EQ(log.Count("1 reference(s) to objects outside the saved objects were written as none"), 1);
}

// The index counts from 0 among the probes on the object, and leaving it out means the first. The
// second probe, with index 1, therefore refers to itself, and the third to the first.
TEST_F(PrefabTest, ReferencesCanNameAComponentByTypeAndPlace) {
  auto prefab = Make(R"({"name": "R", "id": "r",
      "components": [{"type": "PrefabProbe", "fields": {"count": 1}},
                     {"type": "PrefabProbe", "fields": {"count": 2, "partner": {"ref": "r", "component": "PrefabProbe", "index": 1}}},
                     {"type": "PrefabProbe", "fields": {"partner": {"ref": "r", "component": "PrefabProbe"}}}]})");
  GameObject* root = Instantiate(*prefab);
  ASSERT_NE(root, nullptr);
  auto probes = root->GetComponents<PrefabProbe>();
  ASSERT_EQ(probes.size(), 3u);
  EXPECT_EQ(probes[1]->partner.get(), probes[1]);
  EXPECT_EQ(probes[2]->partner.get(), probes[0]);
  // Written back the same way.
  Json written = Json::parse(PrefabText(*root));
  EXPECT_EQ(written["components"][1]["fields"]["partner"],
            (Json{{"ref", "r"}, {"component", "PrefabProbe"}, {"index", 1}}));
  EXPECT_EQ(written["components"][2]["fields"]["partner"],
            (Json{{"ref", "r"}, {"component", "PrefabProbe"}}));
}
