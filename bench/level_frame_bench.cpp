// One frame of level 3 on the desktop, the counterpart of the browser page's
// "?bench" figure: the game scene with level 3 stored (the guided levels and
// the first-time prompts behind), stepped on the virtual clock and drawn
// offscreen at a phone's 360 x 720 through the default passes, until the
// driver is done. The figure to set beside the page's median frame time.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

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
  config.assetsRoot = fs::read_symlink("/proc/self/exe").parent_path() / "assets";
  config.screenWidth = kWidth;
  config.screenHeight = kHeight;
  auto engine = std::make_unique<engine::Engine>(config);
  auto context = engine::render::HeadlessContext::Create(kWidth, kHeight);
  if (!context) return state.SkipWithError("no headless GLES 3 context");
  auto renderer = engine::render::Renderer::Create();
  if (!renderer) return state.SkipWithError("no renderer");
  engine::render::AddDefaultPasses(*renderer);
  renderer->SetDefaultFramebuffer(context->framebuffer());
  renderer->AttachTo(*engine);
  engine->SetPrefs(engine::PrefsStore::InMemory());
  engine::ResetRunState();
  engine::PlayerPrefs::SetInt(kPlayerLevel.key, 3);
  engine::PlayerPrefs::SetInt(kNoviceGuidance.key, 1);
  engine::PlayerPrefs::SetInt(kFirstAward.key, 1);
  RegisterCoreComponents();
  RegisterFixtureSceneComponents();
  RegisterSoundComponents();
  RegisterGameComponents();
  engine::GameObject& host = engine::GameObject::Create("QSSound2D");
  engine::DontDestroyOnLoad(host);
  QSSound2D::isLoadFromResources = true;
  host.AddComponent<QSSound2D>();
  GameManager::LoadTemplate();
  engine::SceneManager::LoadScene("GameScene");
  for (int i = 0; i < 120; ++i) engine->Step();  // as the page: 120 frames before measuring
  glFinish();
  if (!GameManager::Instance) return state.SkipWithError("GameScene has no game manager in this content");
  for (auto _ : state) {
    engine->Step();
    glFinish();
  }
  engine::render::Renderer::Detach(*engine);
  renderer.reset();
  engine.reset();
  engine::ResetRunState();
}
BENCHMARK(BM_LevelThreeFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}  // namespace
