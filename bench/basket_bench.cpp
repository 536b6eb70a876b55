#include <benchmark/benchmark.h>

#include "core/celled_wardrobe.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/placement_search.h"
#include "engine/engine.h"

using namespace engine;

// The candidate search of one drag event over an 8 x 8 drawer whose cells
// are filled in a checkerboard, so that no 3 x 3 block around the target
// fits and every candidate is tried.
static void BM_CelledSearchMiss(benchmark::State& state) {
  Engine e;
  auto* drawer = GameObject::Create("drawer").AddComponent<CelledWardrobe>();
  drawer->settings = {8, 8, 1};
  drawer->InitGrids();
  for (auto& row : drawer->cubes[0])
    for (auto& cell : row) cell->isEmpty = (cell->x + cell->z) % 2 == 0;
  const UnitCube& target = *drawer->cubes[0][4][4];
  std::vector<UnitCubePtr> scratch;
  for (auto _ : state) {
    PlacementChoice best = FindNearestPlacement(
        target, target.pos, drawer->nx(), drawer->nz(), 3, 3,
        [drawer](int j, int i, std::vector<UnitCubePtr>& out) {
          out = drawer->GetPlaceCubes(j, i, 3, 3);
          return !out.empty();
        },
        scratch);
    benchmark::DoNotOptimize(best);
  }
}
BENCHMARK(BM_CelledSearchMiss);

// Handing the last of 10 basket objects out and taking it back.
static void BM_BasketHandOutTakeBack(benchmark::State& state) {
  Engine e;
  GameObject& root = GameObject::Create("basket");
  auto* basket = root.AddComponent<ItemBasket>();
  GameObject& node = GameObject::Create("items", &root.transform());
  basket->itemNode = &node.transform();
  for (int i = 1; i <= 10; ++i) GameObject::Create(std::to_string(i), &node.transform());
  basket->Init({}, true);
  for (auto _ : state) {
    GameObject* obj = basket->PlaceItem();
    basket->RevertItem(*obj);
  }
}
BENCHMARK(BM_BasketHandOutTakeBack);
