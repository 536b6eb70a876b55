// Opening the popups of the timed tasks and the level selection in the loaded
// game scene, up to the end of the frame in which they have started (target:
// under 2 ms of CPU each): the level-time offer, the task announcement, the
// task-time offer and the level selection with its twelve tiles.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "bench/game_world.h"
#include "core/core_components.h"
#include "core/fixture_scene.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/prefs.h"
#include "engine/run_state.h"
#include "engine/scene_manager.h"
#include "game/game_manager.h"
#include "game/get_more_time.h"
#include "game/get_more_time_total.h"
#include "game/level_panel.h"
#include "game/stored_keys.h"
#include "game/time_challenge.h"
#include "platform/sound/qs_sound2d.h"

namespace fs = std::filesystem;

namespace {

struct TaskWorld : bench::GameWorld {
  TaskWorld() : GameWorld({{kPlayerLevel.key, 4}, {kNoviceGuidance.key, 1}}) { Load("GameScene"); }
};

// Opens a popup with `open`, steps one frame, then (untimed) closes what
// `opened` answers and steps again.
void OpenAndClose(benchmark::State& state, const std::function<void(engine::Transform*)>& open,
                  const std::function<engine::GameObject*()>& opened) {
  TaskWorld world;
  GameManager* gm = GameManager::Instance.get();
  if (!gm || !gm->ui) return state.SkipWithError("no game scene HUD in this content");
  for (auto _ : state) {
    open(gm->ui.get());
    world.engine->Step();
    state.PauseTiming();
    engine::GameObject* popup = opened();
    if (!popup) {
      state.SkipWithError("the popup did not open");
      break;
    }
    engine::Destroy(popup);
    world.engine->Step();
    state.ResumeTiming();
  }
}

template <typename T>
engine::GameObject* Opened() {
  T* popup = T::Instance.get();
  return popup ? &popup->gameObject() : nullptr;
}

void BM_OpenLevelTimeOffer(benchmark::State& state) {
  OpenAndClose(
      state, [](engine::Transform* ui) { GetMoreTimeTotal::Show(ui, {}); }, &Opened<GetMoreTimeTotal>);
}
BENCHMARK(BM_OpenLevelTimeOffer)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_OpenTimeChallenge(benchmark::State& state) {
  OpenAndClose(
      state, [](engine::Transform* ui) { TimeChallenge::Show(ui, false, {}); }, &Opened<TimeChallenge>);
}
BENCHMARK(BM_OpenTimeChallenge)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The announcement of a locked wardrobe's task (its wardrobe illustration).
void BM_OpenWardrobeTimeChallenge(benchmark::State& state) {
  OpenAndClose(
      state, [](engine::Transform* ui) { TimeChallenge::Show(ui, true, {}); }, &Opened<TimeChallenge>);
}
BENCHMARK(BM_OpenWardrobeTimeChallenge)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_OpenTaskTimeOffer(benchmark::State& state) {
  OpenAndClose(
      state, [](engine::Transform* ui) { GetMoreTime::Show(ui, {}); }, &Opened<GetMoreTime>);
}
BENCHMARK(BM_OpenTaskTimeOffer)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_OpenLevelSelection(benchmark::State& state) {
  OpenAndClose(
      state, [](engine::Transform* ui) { LevelPanel::Show(ui); }, &Opened<LevelPanel>);
}
BENCHMARK(BM_OpenLevelSelection)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
