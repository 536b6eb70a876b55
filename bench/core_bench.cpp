#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/config_tables.h"
#include "core/core_components.h"
#include "core/item_base.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/stacked_wardrobe.h"
#include "core/ui_event.h"
#include "engine/engine.h"
#include "engine/event_data.h"

using namespace engine;

namespace {

// A content root holding one item template: a towel with a body, a box
// collider and a relay, as placed items have.
std::filesystem::path WriteItemContent() {
  auto root = std::filesystem::temp_directory_path() / "tidynest-core-bench";
  std::filesystem::create_directories(root / "Items");
  std::ofstream(root / "Items" / "Towel.prefab") << R"({
  "name": "Towel", "id": "root",
  "components": [
    {"type": "ItemBase", "fields": {"body": {"ref": "body", "component": "Transform"},
      "collider": {"ref": "root", "component": "BoxCollider"}, "type": 2,
      "uiEvent": {"ref": "root", "component": "UIEvent"}}},
    {"type": "BoxCollider", "fields": {"size": [2, 1, 1]}},
    {"type": "UIEvent"}
  ],
  "children": [{"name": "body", "id": "body", "transform": {"position": [0, 3, 0]}}]
})";
  return root;
}

// A level in Place with an open 6 x 2 x 4 stacked wardrobe (length x width x
// height), a 2 x 1 x 1 towel held and a basket with plenty of towels.
struct StackedLevel {
  std::unique_ptr<Engine> engine;
  LevelController* controller = nullptr;
  StackedWardrobe* wardrobe = nullptr;
  ItemBasket* basket = nullptr;

  StackedLevel() {
    EngineConfig config;
    config.assetsRoot = WriteItemContent();
    engine = std::make_unique<Engine>(config);
    RegisterLevelComponents();
    RegisterItemComponents();

    GameObject& level = GameObject::Create("level1");
    controller = level.AddComponent<LevelController>();
    GameObject& w = GameObject::Create("Wardrobe", &level.transform());
    wardrobe = w.AddComponent<StackedWardrobe>();
    wardrobe->settings = {6, 2, 4};
    wardrobe->containsItem = {ItemType::Towel};
    wardrobe->itemPlacePos = &GameObject::Create("Items", &w.transform()).transform();
    wardrobe->SetController(*controller);

    GameObject& b = GameObject::Create("Basket");
    basket = b.AddComponent<ItemBasket>();
    basket->type = ItemType::Towel;
    for (int i = 0; i < 4; ++i) {
      GameObject& obj = GameObject::Create(std::to_string(i + 1), &b.transform());
      basket->items.push_back(&obj);
      basket->states.push_back({});
    }
    basket->LastCount = 4;

    GameObject& g = GameObject::Create("TowelRed");
    auto* ghost = g.AddComponent<ItemBase>();
    ghost->body = &GameObject::Create("body", &g.transform()).transform();
    ghost->data = {2, 1, 1};

    auto row = std::make_shared<ItemsTemplate>();
    row->key = "Towel";
    row->ItemPath = "Items/";
    controller->itemTemplate = row;
    controller->redItem = ghost;
    controller->curBasket = basket;
    controller->curWardrobe = wardrobe;
    controller->state = LevelState::Place;
    wardrobe->InitCapacity(ghost->data);
    engine->Step();
  }

  // A drag event over the floor of row 0 at local x.
  void Drag(float x) {
    PointerEventData data;
    data.pointerCurrentRaycast.gameObject = &wardrobe->gameObject();
    data.pointerCurrentRaycast.worldPosition = wardrobe->transform().TransformPoint({x, -2, -0.5f});
    data.pointerCurrentRaycast.worldNormal = Vector3::up();
    wardrobe->OnDrag(data, wardrobe->gameObject());
  }
};

// Column 2 of the front row is free but columns 1 and 3 are taken, so both
// 2-long blocks covering it fail their check and the ghost shows instead.
void BM_StackedDragRefused(benchmark::State& state) {
  StackedLevel level;
  level.wardrobe->Cube(1, 0, 0)->isEmpty = false;
  level.wardrobe->Cube(3, 0, 0)->isEmpty = false;
  for (auto _ : state) {
    level.Drag(-0.5f);
    benchmark::DoNotOptimize(level.wardrobe->newCreate);
  }
  if (!level.wardrobe->items.empty()) state.SkipWithError("a refused drag placed an item");
}
BENCHMARK(BM_StackedDragRefused);

// One drag event that places an item on the empty floor: the search, the
// item's creation from its template, the basket hand-out and the start of
// its placing routine. Taking the item out again is not timed.
void BM_StackedDragPlacing(benchmark::State& state) {
  StackedLevel level;
  for (auto _ : state) {
    level.Drag(-0.5f);
    state.PauseTiming();
    if (level.wardrobe->items.size() != 1) {
      state.SkipWithError("the drag placed no item");
      break;
    }
    ItemBase* item = level.wardrobe->items.back().get();
    level.wardrobe->ReduceFilledCubes(item->RevertToBasket());
    level.wardrobe->items.clear();
    level.wardrobe->newCreate = nullptr;
    DestroyImmediate(&item->gameObject());
    level.engine->Step();  // as between two drag events of a stroke
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StackedDragPlacing);

}  // namespace
