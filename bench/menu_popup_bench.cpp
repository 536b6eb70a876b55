// Opening the menus around the puzzle in the loaded game scene, up to the end
// of the frame in which they have started (target: under 2 ms of CPU each):
// the settings panel, the hidden debug panel (shown by its command) and the
// rewarded-video tip.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "bench/game_world.h"
#include "core/core_components.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/prefs.h"
#include "engine/run_state.h"
#include "engine/scene_manager.h"
#include "game/debug_panel.h"
#include "game/game_manager.h"
#include "game/rv_tip.h"
#include "game/settings_panel.h"
#include "game/stored_keys.h"
#include "platform/sound/qs_sound2d.h"

namespace fs = std::filesystem;

namespace {

struct MenuWorld : bench::GameWorld {
  MenuWorld() : GameWorld({{kPlayerLevel.key, 4}, {kNoviceGuidance.key, 1}}) { Load("GameScene"); }
};

void BM_OpenSettingsPanel(benchmark::State& state) {
  MenuWorld world;
  GameManager* gm = GameManager::Instance.get();
  if (!gm || !gm->ui) return state.SkipWithError("no game scene HUD in this content");
  for (auto _ : state) {
    SettingsPanel* panel = SettingsPanel::Show(gm->ui.get(), [] {});
    world.engine->Step();
    state.PauseTiming();
    if (!panel) {
      state.SkipWithError("the settings panel did not open");
      break;
    }
    engine::Destroy(panel->gameObject());
    world.engine->Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenSettingsPanel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ShowDebugPanel(benchmark::State& state) {
  MenuWorld world;
  DebugPanel::Create();  // made by the game manager's first start already: a no-op
  world.engine->Step();  // the panel made during the game manager's start starts now
  DebugPanel* panel = DebugPanel::Instance.get();
  if (!panel || !panel->runtimeDebug) return state.SkipWithError("no debug panel in this run");
  for (auto _ : state) {
    panel->runtimeDebug->SetEnabled(true);
    world.engine->Step();
    state.PauseTiming();
    panel->runtimeDebug->SetEnabled(false);
    world.engine->Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShowDebugPanel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ShowRvTip(benchmark::State& state) {
  MenuWorld world;
  for (auto _ : state) {
    RvTip* tip = RvTip::Show(RvTip::kNoVideo);
    world.engine->Step();
    state.PauseTiming();
    if (!tip) {
      state.SkipWithError("the tip did not show");
      break;
    }
    engine::Destroy(tip->gameObject());
    world.engine->Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShowRvTip)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
