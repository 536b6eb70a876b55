#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/particle_force_field.h"
#include "engine/particle_system.h"
#include "engine/transform.h"

using namespace engine;

// One frame of a coin effect: `range(0)` particles in local space under a
// scaled parent, pulled by one force field (or none, for the baseline).
static void BM_ParticlesWithForceField(benchmark::State& state) {
  Engine e;
  GameObject& root = GameObject::Create("money");
  root.transform().SetLocalScale({2, 2, 2});
  auto* ps = GameObject::Create("coins", &root.transform()).AddComponent<ParticleSystem>();
  ps->main.startLifetime = 1e6f;
  ps->main.maxParticles = static_cast<int>(state.range(0));
  ps->emission.enabled = false;
  ps->shape.shapeType = ParticleSystem::ShapeModule::Shape::Circle;
  ps->Emit(static_cast<int>(state.range(0)));
  if (state.range(1)) {
    GameObject& field = GameObject::Create("fengcang", &root.transform());
    field.transform().SetLocalPosition({200, 400, 0});
    auto* f = field.AddComponent<ParticleSystemForceField>();
    f->gravity = 4.25f;
    f->drag = 2.5f;
  }
  for (auto _ : state) {
    e.Step();
    benchmark::DoNotOptimize(ps->particles().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticlesWithForceField)->Args({32, 0})->Args({32, 1})->Args({1000, 0})->Args({1000, 1});
