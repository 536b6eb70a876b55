// One analytics record the way the game sends it: built, serialised to its
// wire form, logged, and written by the desktop host as a line of
// analytics.jsonl (flushed). Also the serialisation alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "platform/analytics/debug_log_controller.h"
#include "platform/host/desktop_host.h"

namespace {

void BM_AnalyticsRecordSerialise(benchmark::State& state) {
  for (auto _ : state) {
    LogJsonEntity r;
    r.eventCode = DebugLogController::Event_Common_LevelEnd;
    r.currentGameLevel = 37;
    r.currentGameLevelCompleteness = 87;
    r.currentGameLevelTimeConsuming = 95;
    benchmark::DoNotOptimize(r.ToJson());
  }
}
BENCHMARK(BM_AnalyticsRecordSerialise);

void BM_AnalyticsRecordSentToFile(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tn_analytics_bench_" + std::to_string(::getpid()));
  {
    engine::Engine engine{engine::EngineConfig{}};
    engine.SetPrefs(engine::PrefsStore::InMemory());
    DesktopHost::Options o;
    o.dataDir = dir;
    HostActivity::SetCurrent(std::make_shared<DesktopHost>(std::move(o)));
    engine::GameObject::Create("DebugLog").AddComponent<DebugLogController>();
    for (auto _ : state) DebugLogController::markLevelEnd(37, 95, 0);
    HostActivity::SetCurrent(nullptr);
    DebugLogController::ResetStatics();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyticsRecordSentToFile);

}  // namespace
