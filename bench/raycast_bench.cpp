#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/physics.h"

using namespace engine;

// One nearest-hit raycast among 500 box colliders laid out in a 10 x 10 x 5
// block, some of them turned, with the ray crossing the block diagonally.
static void BM_Raycast500Boxes(benchmark::State& state) {
  Engine e;
  int n = 0;
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y)
      for (int z = 0; z < 5; ++z) {
        GameObject& go = GameObject::Create("box");
        go.transform().SetPosition({x * 3.0f, y * 3.0f, 20.0f + z * 3.0f});
        if (++n % 3 == 0) go.transform().SetRotation(Quaternion::Euler(15, 30, 0));
        go.AddComponent<BoxCollider>();
      }
  Ray ray(Vector3{-5, -5, 0}, Vector3{1, 1, 1.2f});
  RaycastHit hit;
  Physics::Raycast(ray, hit);  // builds the caches once
  for (auto _ : state) {
    bool found = Physics::Raycast(ray, hit);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_Raycast500Boxes);
