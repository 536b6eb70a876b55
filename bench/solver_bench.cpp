// The content tool's solver on the largest fixture level (tests/fixtures/
// levels/prefabs/level/level1.prefab: a two-part rail and a stacked shelf,
// 13 items in 4 baskets): the search, played headless through the game's own
// placement code, and the replay that turns its path into a plan.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "tools/solver/solver.h"

namespace {

// The fixtures live in the source tree next to this folder.
const std::filesystem::path kLevels =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/fixtures/levels";

void BM_SolveLargestFixtureLevel(benchmark::State& state) {
  solver::SolveOptions options;
  options.assetsRoot = kLevels;
  options.levelFile = kLevels / "prefabs/level/level1.prefab";
  int tried = 0;
  for (auto _ : state) {
    solver::SolveResult result = solver::Solve(options);
    if (!result.solved) {
      state.SkipWithError(result.reason.c_str());
      break;
    }
    tried = result.placementsTried;
    benchmark::DoNotOptimize(result.plan.visits.data());
  }
  state.counters["placements_tried"] = tried;
}
BENCHMARK(BM_SolveLargestFixtureLevel)->Unit(benchmark::kMillisecond);

}  // namespace
