// The settings store: one durable write (committed before it returns).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs.h"
#include "game/stored_keys.h"

namespace {

void BM_PrefsDurableSetInt(benchmark::State& state) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tn-prefs-bench-XXXXXX").string();
  // mkdtemp replaces the trailing X's in place, so it needs a writable buffer of its own.
  std::filesystem::path dir = mkdtemp(tmpl.data());
  {
    // The inner scope ends the store's life before its folder is removed.
    auto store = engine::PrefsStore::Open(dir);
    int32_t value = 0;
    // Each write stores a new number, 1, 2, 3 and so on, so the check below can tell the last
    // write from the one before.
    for (auto _ : state) store->SetInt(kPlayerCash.key, ++value);
    if (store->GetInt(kPlayerCash.key) != value) state.SkipWithError("the last write was lost");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsDurableSetInt)->Unit(benchmark::kMicrosecond);

void BM_PrefsGetInt(benchmark::State& state) {
  auto store = engine::PrefsStore::InMemory();
  store->SetInt(kPlayerLevel.key, 12);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(kPlayerLevel.key));
}
BENCHMARK(BM_PrefsGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
