// The princess offer and the princess scene (targets: the popup open under
// 2 ms of CPU up to the end of the frame it started in; the scene load,
// with its layout built, under 20 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/game_world.h"
#include "core/core_components.h"
#include "core/level_controller.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/prefs.h"
#include "engine/run_state.h"
#include "engine/scene_manager.h"
#include "engine/stored_key.h"
#include "game/game_manager.h"
#include "game/princess_popup.h"
#include "game/stored_keys.h"
#include "platform/sound/qs_sound2d.h"

namespace fs = std::filesystem;

namespace {

struct PrincessWorld : bench::GameWorld {
  explicit PrincessWorld(const char* scene)
      : GameWorld({{kPlayerLevel.key, 4}}) {  // level 4: no offer of its own
    GameManager::princessLevel = 1;
    Load(scene);
  }
};

void BM_OpenPrincessOffer(benchmark::State& state) {
  PrincessWorld world("GameScene");
  GameManager* gm = GameManager::Instance.get();
  if (!gm || !gm->ui) return state.SkipWithError("no game scene HUD in this content");
  for (auto _ : state) {
    GameManager::level = 3;
    GameManager::showPrincessLevel = 0;
    PrincessPopup::Show(gm->ui.get(), {}, {});
    world.engine->Step();
    state.PauseTiming();
    PrincessPopup* popup = PrincessPopup::Instance.get();
    if (!popup) {
      state.SkipWithError("the princess offer did not open");
      break;
    }
    engine::Destroy(popup->gameObject());
    world.engine->Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenPrincessOffer)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_LoadPrincessScene(benchmark::State& state) {
  PrincessWorld world("PrincessScene");
  int layout = 0;
  for (auto _ : state) {
    GameManager::princessLevel = 1 + layout++ % PrincessPopup::kLayouts;
    engine::SceneManager::LoadScene("PrincessScene");
    world.engine->Step();  // the scene loads at the end of this frame
    world.engine->Step();  // its game manager starts and builds the layout
    if (!GameManager::Instance || !GameManager::Instance->levelController) {
      state.SkipWithError("the princess scene built no level");
      break;
    }
  }
}
BENCHMARK(BM_LoadPrincessScene)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
