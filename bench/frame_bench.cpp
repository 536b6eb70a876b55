#include <benchmark/benchmark.h>

#include "engine/engine.h"

static void BM_EmptyFrame(benchmark::State& state) {
  engine::Engine e;
  for (auto _ : state) e.Step();
}
BENCHMARK(BM_EmptyFrame);
