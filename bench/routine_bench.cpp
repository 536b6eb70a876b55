/*
 * Measures the routine scheduler by calling ResumeFrame directly instead of stepping the whole
 * engine. Each benchmark starts coroutines on one host component, and they differ in what
 * ResumeFrame then finds: routines that are due, still waiting or already finished.
 */
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/routine.h"

using namespace engine;

namespace {

// Empty on purpose: StartCoroutine is called on a component, so the benchmarks need one to own
// their routines.
struct BenchHost : Component {
  TN_COMPONENT(BenchHost)
};

Routine EveryFrame(int* counter) {
  for (;;) {
    // Awaiting before counting means the counter grows only on resumption, not when the routine
    // starts.
    co_await NextFrame{};
    ++*counter;
  }
}

Routine LongWait() {
  for (;;) co_await WaitForSeconds(1e6f);
}

Routine Instant(int* counter) {
  ++*counter;
  co_return;
}

}  // namespace

// The routine step with `range(0)` routines that resume every frame.
static void BM_RoutinesResumingEveryFrame(benchmark::State& state) {
  Engine e;
  auto* host = GameObject::Create("host").AddComponent<BenchHost>();
  int counter = 0;
  for (int i = 0; i < state.range(0); ++i) host->StartCoroutine(EveryFrame(&counter));
  for (auto _ : state) {
    // Step is not called here, so the frame number is advanced by hand before the routines are
    // resumed.
    ++e.time().frameCount;
    e.routines().ResumeFrame();
  }
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutinesResumingEveryFrame)->Arg(50)->Arg(1000);

// The routine step with `range(0)` routines that only keep waiting.
static void BM_RoutinesKeepWaiting(benchmark::State& state) {
  Engine e;
  auto* host = GameObject::Create("host").AddComponent<BenchHost>();
  for (int i = 0; i < state.range(0); ++i) host->StartCoroutine(LongWait());
  for (auto _ : state) {
    ++e.time().frameCount;
    e.routines().ResumeFrame();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutinesKeepWaiting)->Arg(50)->Arg(1000);

// Starting a routine that ends at once, and clearing it out.
static void BM_StartInstantRoutine(benchmark::State& state) {
  Engine e;
  auto* host = GameObject::Create("host").AddComponent<BenchHost>();
  int counter = 0;
  for (auto _ : state) {
    host->StartCoroutine(Instant(&counter));
    e.routines().ResumeFrame();
  }
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_StartInstantRoutine);
