// Opening the meta-game popups in the loaded game scene, up to the end of
// the frame in which they have started (target: under 2 ms of CPU each):
//  - BM_OpenSkinsStore: the skins store with three offer cards;
//  - BM_OpenCollection: the skin collection with its 24 slots.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench/game_world.h"
#include "core/config_tables.h"
#include "core/core_components.h"
#include "core/fixture_scene.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/prefs.h"
#include "engine/run_state.h"
#include "engine/scene_manager.h"
#include "game/achievement_panel.h"
#include "game/game_manager.h"
#include "game/skins_store.h"
#include "platform/sound/qs_sound2d.h"

namespace fs = std::filesystem;

namespace {

struct PopupWorld : bench::GameWorld {
  // These values reach the base constructor, so they are stored before Load brings up the scene
  // that may read them.
  PopupWorld() : GameWorld({{GameManager::levelSaveKey, 5}, {GameManager::CurrencySaveKey, 500}}) {
    Load("GameScene");
  }
};

// Looks up the rows level1_1, level1_2 and level1_3. A missing row is skipped, so the result holds
// zero to three offers in slot order.
std::vector<ItemsStoreTemplate> LevelOffers() {
  std::vector<ItemsStoreTemplate> offers;
  for (int slot = 1; slot <= 3; ++slot)
    if (auto row = ItemsStoreTemplateData::Instance()->Tem("level1_" + std::to_string(slot)))
      offers.push_back(*row);
  return offers;
}

void BM_OpenSkinsStore(benchmark::State& state) {
  PopupWorld world;
  GameManager* gm = GameManager::Instance.get();
  // Read after the world is built and before the loop, which keeps the table lookups out of the
  // timing. An empty list ends the benchmark with an error.
  const std::vector<ItemsStoreTemplate> offers = LevelOffers();
  if (!gm || !gm->ui || offers.empty()) {
    state.SkipWithError("no game scene HUD or no offers in this content");
    return;
  }
  // Holds the count from the last pass that found a store, and stays 0 if none did.
  size_t cards = 0;
  for (auto _ : state) {
    SkinsStore::Show(gm->ui.get(), offers, [] {});
    world.engine->Step();
    // Only Show and the first step are timed. Closing the popup and the step after it run with the
    // timer paused, so teardown costs nothing in the figure.
    state.PauseTiming();
    if (SkinsStore* store = SkinsStore::Instance.get()) {
      cards = store->items.size();
      engine::Destroy(&store->gameObject());
    }
    world.engine->Step();
    state.ResumeTiming();
  }
  state.counters["cards"] = static_cast<double>(cards);
}
// CPU time is taken for the whole process, so work on other threads counts too.
BENCHMARK(BM_OpenSkinsStore)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_OpenCollection(benchmark::State& state) {
  PopupWorld world;
  GameManager* gm = GameManager::Instance.get();
  if (!gm || !gm->ui) {
    state.SkipWithError("no game scene HUD in this content");
    return;
  }
  for (auto _ : state) {
    AchievementPanel::Show(gm->ui.get());
    world.engine->Step();
    state.PauseTiming();
    // The pointer is read anew in each pass, since the previous panel has been destroyed.
    if (AchievementPanel* panel = AchievementPanel::Instance.get()) engine::Destroy(&panel->gameObject());
    world.engine->Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenCollection)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
