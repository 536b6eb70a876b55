// Drawing a closet scene offscreen: three wardrobes with shelves and rails,
// about fifty items on them, a basket row, a main camera and a basket camera
// that renders into a texture shown on a quad.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/render/headless_context.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/renderer.h"
#include "engine/texture.h"

using namespace engine;

namespace {
struct ClosetScene {
  ClosetScene(int w, int h, int segments) {
    EngineConfig config;
    config.screenWidth = w;
    config.screenHeight = h;
    engine = std::make_unique<Engine>(config);
    context = render::HeadlessContext::Create(w, h);
    if (!context) return;
    renderer = render::Renderer::Create();
    if (!renderer) return;

    auto body = std::make_shared<Material>();
    body->SetColor(Color(0.95f, 0.85f, 0.75f));
    auto shelf = std::make_shared<Material>();
    shelf->SetColor(Color(0.85f, 0.7f, 0.6f));
    std::shared_ptr<Material> itemColors[5];
    Color palette[5] = {{1, .7f, .75f}, {.7f, .85f, 1}, {.75f, 1, .8f}, {1, .95f, .7f}, {.85f, .75f, 1}};
    for (int i = 0; i < 5; ++i) {
      itemColors[i] = std::make_shared<Material>();
      itemColors[i]->SetColor(palette[i]);
    }
    auto cabinet = Primitives::CreateRoundedBox({2.2f, 3.2f, 0.2f}, 0.08f, segments);
    auto board = Primitives::CreateBox({2.0f, 0.08f, 0.8f});
    auto rail = Primitives::CreateCylinder(0.03f, 2.0f, 12);
    auto folded = Primitives::CreateRoundedBox({0.5f, 0.15f, 0.4f}, 0.05f, segments);
    auto hanging = Primitives::CreateRoundedBox({0.35f, 0.8f, 0.1f}, 0.04f, segments);

    auto make = [&](const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& m, Vector3 p,
                    Transform* parent, int layer = 0) {
      auto& go = GameObject::Create("part", parent);
      go.transform().SetLocalPosition(p);
      go.SetLayer(layer);
      go.AddComponent<MeshFilter>()->SetSharedMesh(mesh);
      go.AddComponent<MeshRenderer>()->SetSharedMaterial(m);
      return &go.transform();
    };
    int item = 0;
    for (int w = 0; w < 3; ++w) {
      auto& wardrobe = GameObject::Create("Wardrobe");
      wardrobe.transform().SetPosition({(w - 1) * 2.4f, 0, 4});
      make(cabinet, body, {0, 0, 0.45f}, &wardrobe.transform());
      for (int s = 0; s < 3; ++s) make(board, shelf, {0, -1.2f + s * 0.9f, 0}, &wardrobe.transform());
      auto* r = make(rail, shelf, {0, 1.3f, 0}, &wardrobe.transform());
      r->SetLocalEulerAngles({0, 0, 90});
      for (int k = 0; k < 16 && item < 48; ++k, ++item) {
        bool hang = k >= 10;
        Vector3 p = hang ? Vector3(-0.8f + (k - 10) * 0.3f, 0.85f, 0)
                         : Vector3(-0.6f + (k % 3) * 0.6f, -1.08f + (k / 3 % 3) * 0.9f + (k / 9) * 0.16f, 0);
        make(hang ? hanging : folded, itemColors[item % 5], p, &wardrobe.transform());
      }
    }
    // The basket row, seen by its own camera into a texture.
    auto basketRow = std::make_shared<RenderTexture>(512, 128);
    for (int b = 0; b < 5; ++b) make(folded, itemColors[b], {(b - 2) * 0.7f, -50, 2}, nullptr, 8);
    auto& basketCam = GameObject::Create("BasketCamera");
    basketCam.transform().SetPosition({0, -50, 0});
    auto* bc = basketCam.AddComponent<Camera>();
    bc->cullingMask = 1u << 8;
    bc->targetTexture = basketRow;
    bc->clearFlags = CameraClearFlags::SolidColor;
    bc->backgroundColor = Color(0, 0, 0, 0);
    auto shows = std::make_shared<Material>("Unlit/Transparent");
    shows->SetMainTexture(basketRow);
    make(Primitives::CreateQuad({4, 1}), shows, {0, -2.2f, 2.5f}, nullptr);

    auto& mainCam = GameObject::Create("Main Camera");
    mainCam.SetTag("MainCamera");
    mainCam.transform().SetPosition({0, 0.5f, -5});
    auto* mc = mainCam.AddComponent<Camera>();
    mc->depth = 1;
    mc->cullingMask = ~(1u << 8);
    ok = true;
  }
  std::unique_ptr<Engine> engine;
  std::unique_ptr<render::HeadlessContext> context;
  std::unique_ptr<render::Renderer> renderer;
  bool ok = false;
};

// Building and submitting one frame on the CPU; the rasteriser's work is
// finished outside the timed region. The argument is the rounding detail of
// the boxes (3 is the default): the software driver transforms vertices on
// the submitting thread, so the figure grows with the triangle count.
void BM_RenderSubmitClosetFrame(benchmark::State& state) {
  ClosetScene scene(1080, 2160, static_cast<int>(state.range(0)));
  if (!scene.ok) return state.SkipWithError("no headless GLES 3 context");
  scene.renderer->RenderFrame(1080, 2160);
  glFinish();
  for (auto _ : state) {
    scene.renderer->RenderFrame(1080, 2160);
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
  state.counters["drawCalls"] = scene.renderer->stats().drawCalls;
  state.counters["triangles"] = scene.renderer->stats().triangles;
}
BENCHMARK(BM_RenderSubmitClosetFrame)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// A whole frame at 1080 x 2160 through the software rasteriser, until it is done.
void BM_RenderFullClosetFrame(benchmark::State& state) {
  ClosetScene scene(1080, 2160, 3);
  if (!scene.ok) return state.SkipWithError("no headless GLES 3 context");
  scene.renderer->RenderFrame(1080, 2160);
  glFinish();
  for (auto _ : state) {
    scene.renderer->RenderFrame(1080, 2160);
    glFinish();
  }
  state.counters["drawCalls"] = scene.renderer->stats().drawCalls;
}
BENCHMARK(BM_RenderFullClosetFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
