// Drawing a closet full of the shipped item models: a hundred placed items
// of every kind (ten by ten, as on rails and shelves) from assets/, seen by
// the main camera, offscreen through the software rasteriser.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/config_tables.h"
#include "core/core_components.h"
#include "core/item_base.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/instantiate.h"
#include "engine/prefab.h"
#include "engine/render/headless_context.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "engine/transform.h"

using namespace engine;

namespace {

struct ItemCloset {
  ItemCloset(int w, int h, int count) {
    EngineConfig config;
    config.screenWidth = w;
    config.screenHeight = h;
    config.assetsRoot = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
    engine = std::make_unique<Engine>(config);
    RegisterCoreComponents();
    context = render::HeadlessContext::Create(w, h);
    if (!context) return;
    renderer = render::Renderer::Create();
    if (!renderer) return;
    auto items = ItemsTemplateData::Instance();
    for (int i = 0; i < count; ++i) {
      const auto& row = items->data[static_cast<size_t>(i) % items->data.size()];
      auto prefab = Resources::Load<Prefab>(row->ItemPath + row->key);
      GameObject* obj = prefab ? Instantiate(*prefab) : nullptr;
      if (!obj) return;
      obj->transform().SetPosition(
          {static_cast<float>(i % 10 - 5) * 2.2f, static_cast<float>(i / 10 - 5) * 4.2f, 0});
      if (auto* item = obj->GetComponent<ItemBase>(); item && item->body) item->body->SetLocalPosition({});
    }
    auto& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({-1, -2, -40});
    auto* c = cam.AddComponent<Camera>();
    c->farClipPlane = 200;
    ok = true;
  }
  std::unique_ptr<Engine> engine;
  std::unique_ptr<render::HeadlessContext> context;
  std::unique_ptr<render::Renderer> renderer;
  bool ok = false;
};

// A whole frame at the window's size, until the rasteriser is done; 60
// frames a second leave 16.7 ms for everything.
void BM_RenderHundredItems(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = 2 * w;
  ItemCloset scene(w, h, 100);
  if (!scene.ok) return state.SkipWithError("no headless GLES 3 context or no item content");
  scene.renderer->RenderFrame(w, h);
  glFinish();
  for (auto _ : state) {
    scene.renderer->RenderFrame(w, h);
    glFinish();
  }
  state.counters["drawCalls"] = scene.renderer->stats().drawCalls;
  state.counters["triangles"] = scene.renderer->stats().triangles;
}
BENCHMARK(BM_RenderHundredItems)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
