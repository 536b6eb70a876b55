// One frame of level 3 on the desktop, the counterpart of the browser page's
// "?bench" figure: the game scene with level 3 stored (the guided levels and
// the first-time prompts behind), stepped on the virtual clock and drawn
// offscreen at a phone's 360 x 720 through the default passes, until the
// driver is done. The figure to set beside the page's median frame time.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/game_world.h"
#include "core/config_tables.h"
#include "core/core_components.h"
#include "core/fixture_scene.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/prefs.h"
#include "engine/render/headless_context.h"
#include "engine/render/passes.h"
#include "engine/render/renderer.h"
#include "engine/run_state.h"
#include "engine/scene_manager.h"
#include "game/game_manager.h"
#include "game/stored_keys.h"
#include "platform/sound/qs_sound2d.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 360, kHeight = 720;

void BM_LevelThreeFrame(benchmark::State& state) {
  engine::EngineConfig config;
  config.screenWidth = kWidth;
  config.screenHeight = kHeight;
  bench::GameWorld world({{kPlayerLevel.key, 3}, {kNoviceGuidance.key, 1}, {kFirstAward.key, 1}}, config);
  auto context = engine::render::HeadlessContext::Create(kWidth, kHeight);
  if (!context) return state.SkipWithError("no headless GLES 3 context");
  auto renderer = engine::render::Renderer::Create();
  if (!renderer) return state.SkipWithError("no renderer");
  engine::render::AddDefaultPasses(*renderer);
  renderer->SetDefaultFramebuffer(context->framebuffer());
  renderer->AttachTo(*world.engine);
  engine::SceneManager::LoadScene("GameScene");
  auto& engine = world.engine;
  for (int i = 0; i < 120; ++i) engine->Step();  // as the page: 120 frames before measuring
  glFinish();
  if (!GameManager::Instance) return state.SkipWithError("GameScene has no game manager in this content");
  for (auto _ : state) {
    engine->Step();
    glFinish();
  }
  engine::render::Renderer::Detach(*engine);
  renderer.reset();
}
BENCHMARK(BM_LevelThreeFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}  // namespace
