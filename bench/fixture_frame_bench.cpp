// One frame of the playable fixture scene, with every pass (meshes, sprites,
// particles, UI with the basket row's image), drawn offscreen at 1080 x 2160.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/config_tables.h"
#include "core/core_components.h"
#include "core/fixture_scene.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/render/headless_context.h"
#include "engine/render/passes.h"
#include "engine/render/renderer.h"
#include "engine/scene_manager.h"

using namespace engine;

namespace {
constexpr int kW = 1080, kH = 2160;

struct FixtureFrame {
  FixtureFrame() {
    EngineConfig config;
    config.assetsRoot = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
    config.screenWidth = kW;
    config.screenHeight = kH;
    engine = std::make_unique<Engine>(config);
    ResetAllTables();
    RegisterCoreComponents();
    RegisterFixtureSceneComponents();
    context = render::HeadlessContext::Create(kW, kH);
    if (!context) return;
    renderer = render::Renderer::Create();
    if (!renderer) return;
    render::AddDefaultPasses(*renderer);
    renderer->SetDefaultFramebuffer(context->framebuffer());
    SceneManager::LoadScene("Fixture1");
    engine->RunFrames(2);
    // The first tap plays the opening move; let it and the row settle.
    Input::Tap({kW / 2.0f, kH / 2.0f});
    engine->RunSeconds(2.0);
    ok = true;
  }
  ~FixtureFrame() { ResetAllTables(); }
  std::unique_ptr<Engine> engine;
  std::unique_ptr<render::HeadlessContext> context;
  std::unique_ptr<render::Renderer> renderer;
  bool ok = false;
};

// Building and submitting on the CPU; the rasteriser finishes outside the timing.
void BM_RenderSubmitFixtureFrame(benchmark::State& state) {
  FixtureFrame f;
  if (!f.ok) return state.SkipWithError("no headless GLES 3 context");
  f.renderer->RenderFrame(kW, kH);
  glFinish();
  for (auto _ : state) {
    f.renderer->RenderFrame(kW, kH);
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
  state.counters["drawCalls"] = f.renderer->stats().drawCalls;
  state.counters["triangles"] = f.renderer->stats().triangles;
}
BENCHMARK(BM_RenderSubmitFixtureFrame)->Unit(benchmark::kMicrosecond);

// The whole frame through the software rasteriser, until it is done.
void BM_RenderFullFixtureFrame(benchmark::State& state) {
  FixtureFrame f;
  if (!f.ok) return state.SkipWithError("no headless GLES 3 context");
  for (auto _ : state) {
    f.renderer->RenderFrame(kW, kH);
    glFinish();
  }
  state.counters["drawCalls"] = f.renderer->stats().drawCalls;
}
BENCHMARK(BM_RenderFullFixtureFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
