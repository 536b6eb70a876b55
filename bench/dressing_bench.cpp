// The dressing level and the ad-recording scenes:
//  - BM_DressingLevelReload: one reload of "GameScene" with the dressing
//    level (14) stored, up to the end of the frame in which its components
//    have started;
//  - BM_AdSceneLoad/1, /2: one load of "AdScene1" / "AdScene2", the same way;
//  - BM_DressingStroke: a drag across the three forms with a basket
//    selected, and the taps that take the pieces off again.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/game_world.h"
#include "core/config_tables.h"
#include "core/core_components.h"
#include "core/fixture_scene.h"
#include "core/item_basket.h"
#include "core/manikin.h"
#include "core/special_level_controller.h"
#include "core/ui_event.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/prefs.h"
#include "engine/run_state.h"
#include "engine/scene_manager.h"
#include "game/game_manager.h"
#include "game/stored_keys.h"
#include "platform/sound/qs_sound2d.h"

namespace fs = std::filesystem;

namespace {

struct World : bench::GameWorld {
  World() : GameWorld({{GameManager::levelSaveKey, 14}, {kFirstAward.key, 1}}) {}
  SpecialLevelController* Dressing() const {
    GameManager* gm = GameManager::Instance.get();
    return gm ? gm->specialLevel.get() : nullptr;
  }
};

void BM_DressingLevelReload(benchmark::State& state) {
  World world;
  world.Load("GameScene");
  if (!world.Dressing()) {
    state.SkipWithError("level 14 is no dressing level in this content");
    return;
  }
  for (auto _ : state) world.Load("GameScene");
  state.counters["objects"] = static_cast<double>(world.engine->objectCount());
}
BENCHMARK(BM_DressingLevelReload)->Unit(benchmark::kMillisecond);

void BM_AdSceneLoad(benchmark::State& state) {
  World world;
  const std::string scene = "AdScene" + std::to_string(state.range(0));
  for (auto _ : state) world.Load(scene);
  state.counters["objects"] = static_cast<double>(world.engine->objectCount());
}
BENCHMARK(BM_AdSceneLoad)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_DressingStroke(benchmark::State& state) {
  World world;
  world.Load("GameScene");
  SpecialLevelController* level = world.Dressing();
  if (!level || level->baskets.empty() || level->manikins.empty()) {
    state.SkipWithError("level 14 is no dressing level in this content");
    return;
  }
  engine::PointerEventData data;
  UIEvent& basket = *level->baskets[0]->uiEvent.get();
  UIEvent& wall = *level->uiEvent.get();
  auto across = [&] {
    for (const auto& m : level->manikins) {
      data.pointerCurrentRaycast.gameObject = &m->transform().GetChild(0)->gameObject();
      wall.OnDrag(data);
    }
  };
  for (auto _ : state) {
    // One basket's pieces on, then off again in revert mode: the level
    // never fills, so it never ends.
    basket.OnPointerDown(data);
    basket.OnPointerClick(data);
    across();
    level->OnRevertClicked();
    across();
  }
  if (level->PiecesWorn() != 0) state.SkipWithError("the forms were not undressed");
}
BENCHMARK(BM_DressingStroke)->Unit(benchmark::kMicrosecond);

}  // namespace
