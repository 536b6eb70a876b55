#include <benchmark/benchmark.h>

#include <vector>

#include "base/better_list.h"

// Filling a list and giving its array back: after the first round every
// array comes from the pool.
static void BM_BetterListFillRelease(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  base::BetterList<int>::ResetPoolForTests();
  base::BetterList<int> list;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) list.Add(i);
    benchmark::DoNotOptimize(list.data());
    list.Release();
  }
  state.SetItemsProcessed(state.iterations() * n);
  base::BetterList<int>::ResetPoolForTests();
}
BENCHMARK(BM_BetterListFillRelease)->Arg(16)->Arg(1000)->Arg(100000);

// The same with a fresh std::vector each round, for comparison.
static void BM_VectorFill(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VectorFill)->Arg(16)->Arg(1000)->Arg(100000);

// Sorting a reversed list: the exchange sort is quadratic, keep lists short.
static void BM_BetterListSortReversed(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  base::BetterList<int> list;
  for (auto _ : state) {
    list.Clear();
    for (int i = n; i > 0; --i) list.Add(i);
    list.Sort([](int a, int b) { return a - b; });
    benchmark::DoNotOptimize(list.data());
  }
  base::BetterList<int>::ResetPoolForTests();
}
BENCHMARK(BM_BetterListSortReversed)->Arg(16)->Arg(256);
