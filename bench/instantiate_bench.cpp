// Building a 300-object prefab (a root, 23 rows of 12 items), every object
// with a collider-like component of three fields and a reference to its row.
#include <benchmark/benchmark.h>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/instantiate.h"
#include "engine/prefab.h"

using namespace engine;

namespace {

// The names given to the archive in Serialize must match the keys under "fields" in Object, since
// that is how the JSON reaches these members.
struct BenchCollider : Component {
  TN_COMPONENT(BenchCollider)
  Vector3 center;
  Vector3 size = Vector3::one();
  bool isTrigger = false;
  Ref<GameObject> owner;
  void Serialize(Archive& ar) override {
    ar("center", center);
    ar("size", size);
    ar("isTrigger", isTrigger);
    ar("owner", owner);
  }
};

// Describes one object with its collider. `ownerId` must be the id of an object in the same
// prefab, because "owner" is stored as a reference to that id.
Json Object(const std::string& name, const std::string& id, const std::string& ownerId, float x) {
  return Json{{"name", name},
              {"id", id},
              {"transform", {{"position", {x, 0, 0}}, {"rotation", {0, 90, 0}}, {"scale", {1, 1, 1}}}},
              {"components",
               {{{"type", "BenchCollider"},
                 {"fields",
                  {{"center", {0, 0.5, 0}},
                   {"size", {1, 2, 1}},
                   {"isTrigger", false},
                   {"owner", {{"ref", ownerId}}}}}}}}};
}

// Gives 1 + 23 + 23 * 12 = 300 objects. The root names itself as owner, rows name the root and
// items name their row, so every object has a reference to resolve.
std::shared_ptr<Prefab> MakePrefab() {
  Json root = Object("Level", "level", "level", 0);
  root["children"] = Json::array();
  for (int r = 0; r < 23; ++r) {
    std::string rowId = "row" + std::to_string(r);
    Json row = Object("Row", rowId, "level", static_cast<float>(r));
    row["children"] = Json::array();
    // Prefixing the row's id keeps item ids unique across rows: item 7 of row 3 is "row3_7".
    for (int i = 0; i < 12; ++i)
      row["children"].push_back(
          Object("Item", rowId + "_" + std::to_string(i), rowId, static_cast<float>(i)));
    // The row is moved in only once its items are attached, as it is not usable afterwards.
    root["children"].push_back(std::move(row));
  }
  std::string error;
  return Prefab::FromJson(std::move(root), "", error);
}

void BM_InstantiatePrefab300(benchmark::State& state) {
  Engine e;
  ComponentRegistry::Register<BenchCollider>();
  auto prefab = MakePrefab();
  {
    // An untimed trial build: the count of 300 includes the root's own collider, and the last
    // collider's owner shows that references were resolved. On failure the timed loop does not
    // run.
    GameObject* level = Instantiate(*prefab);
    auto colliders = level ? level->GetComponentsInChildren<BenchCollider>() : std::vector<BenchCollider*>{};
    if (colliders.size() != 300 || !colliders.back()->owner) state.SkipWithError("the prefab did not build");
    if (level) e.DestroyImmediate(level);
  }
  for (auto _ : state) {
    GameObject* level = Instantiate(*prefab);
    benchmark::DoNotOptimize(level);
    // Destroying the tree is untimed, and doing it each round keeps the scene from growing as
    // iterations add up.
    state.PauseTiming();
    e.DestroyImmediate(level);
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(1 + 23 + 23 * 12);
}
BENCHMARK(BM_InstantiatePrefab300)->Unit(benchmark::kMicrosecond);

void BM_CopyLiveTree300(benchmark::State& state) {
  Engine e;
  ComponentRegistry::Register<BenchCollider>();
  // The original stays alive throughout, so each round copies live objects instead of building
  // from JSON.
  GameObject* original = Instantiate(*MakePrefab());
  for (auto _ : state) {
    GameObject* copy = Instantiate(*original);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    e.DestroyImmediate(copy);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CopyLiveTree300)->Unit(benchmark::kMicrosecond);

void BM_ParsePrefab300(benchmark::State& state) {
  Engine e;
  ComponentRegistry::Register<BenchCollider>();
  // The input is text written back from a built tree, so building and writing it stay outside the
  // timing.
  std::string text = PrefabText(*Instantiate(*MakePrefab()));
  for (auto _ : state) {
    std::string error;
    // The prefab goes out of scope each round, so letting go of it is timed along with the
    // parsing.
    auto prefab = Prefab::Parse(text, "", error);
    benchmark::DoNotOptimize(prefab);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParsePrefab300)->Unit(benchmark::kMicrosecond);

}  // namespace
