// The UI pass on a store-like screen: a scaled overlay canvas with a header,
// a masked list of 24 cards (sliced frame, icon, name, price, button with a
// label) and a footer. Build: the CPU work of turning the canvas into
// batches. Draw: building plus submitting them to GL (offscreen). The
// particle variant adds a burst of coins over the list, drawn by the UI.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/particle_system.h"
#include "engine/render/headless_context.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_pass.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {
// The cast is unchecked: pass only objects made with CreateWith<RectTransform>, since a plain
// GameObject::Create gives no such guarantee.
RectTransform& Rect_(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// The pivot is fixed at the centre, so pos moves the middle of the rect relative to its anchors.
// Size is added to the span between the anchors: with anchors {0, 0} and {1, 1}, an empty size
// fills the parent and a negative one shrinks the rect inside it.
GameObject& Place(const std::string& name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax,
                  Vector2 pos, Vector2 size) {
  GameObject& go = GameObject::CreateWith<RectTransform>(name, &parent);
  Rect_(go).SetPlacement(anchorMin, anchorMax, {0.5f, 0.5f}, pos, size);
  return go;
}

// Builds the whole screen in its constructor. The engine is created before the first object and is
// the only thing the struct keeps, so a StoreScreen has to outlive every pass or renderer that
// draws it.
struct StoreScreen {
  static constexpr int W = 540, H = 1080;
  explicit StoreScreen(int particles = 0) {
    EngineConfig config;
    config.screenWidth = W;
    config.screenHeight = H;
    engine = std::make_unique<Engine>(config);
    auto atlas = std::make_shared<Texture2D>(256, 256);
    auto frame = Sprite::Create(atlas, Rect(0, 0, 64, 64));
    // A border of 16 on each side of the 64 x 64 sprite leaves a 32 x 32 centre to stretch when a
    // card slices it.
    frame->border = Vector4(16, 16, 16, 16);
    auto icon = Sprite::Create(atlas, Rect(64, 0, 64, 64));
    auto button = Sprite::Create(atlas, Rect(128, 0, 64, 32));

    GameObject& root = GameObject::CreateWith<RectTransform>("Canvas");
    root.AddComponent<CanvasScaler>();
    Canvas* canvas = root.AddComponent<Canvas>();
    canvas->RefreshGeometry(true);
    Transform& c = root.transform();
    Place("bg", c, {0, 0}, {1, 1}, {}, {}).AddComponent<Image>()->SetColor(Color(0.98f, 0.93f, 0.9f));
    GameObject& header = Place("header", c, {0, 1}, {1, 1}, {0, -100}, {0, 200});
    header.AddComponent<Image>()->SetSprite(frame);
    auto* title = Place("title", header.transform(), {0, 0}, {1, 1}, {}, {}).AddComponent<Text>();
    title->SetFontSize(64);
    title->alignment = TextAnchor::MiddleCenter;
    title->SetText("SKINS STORE");
    // Stretched over the canvas but 60 narrower and 500 shorter, which leaves 250 free at the top
    // and bottom: enough for the 200 high header and the 240 high footer.
    GameObject& view = Place("viewport", c, {0, 0}, {1, 1}, {0, 0}, {-60, -500});
    view.AddComponent<RectMask2D>();
    for (int i = 0; i < 24; ++i) {
      // Three columns, counted from the middle of the viewport. Card 0 sits at (-320, 700), card 4
      // at (0, 280) and card 23 at (320, -2240). Steps of 320 and 420 leave gaps of 20 between
      // cards of 300 x 400.
      float x = (i % 3 - 1) * 320.0f, y = 700 - (i / 3) * 420.0f;
      GameObject& card = Place("card", view.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {300, 400});
      Image* bgImage = card.AddComponent<Image>();
      bgImage->SetSprite(frame);
      // The header and footer share this sprite but keep the default image type; only the cards
      // ask for slicing.
      bgImage->type = Image::Type::Sliced;
      Place("icon", card.transform(), {0.5f, 1}, {0.5f, 1}, {0, -130}, {200, 200})
          .AddComponent<Image>()
          ->SetSprite(icon);
      auto* name =
          Place("name", card.transform(), {0, 0.5f}, {1, 0.5f}, {0, -60}, {0, 50}).AddComponent<Text>();
      name->SetFontSize(36);
      name->alignment = TextAnchor::MiddleCenter;
      name->SetText("Dress " + std::to_string(i + 1));
      GameObject& buy = Place("buy", card.transform(), {0.5f, 0}, {0.5f, 0}, {0, 60}, {220, 80});
      buy.AddComponent<Image>()->SetSprite(button);
      auto* price = Place("price", buy.transform(), {0, 0}, {1, 1}, {}, {}).AddComponent<Text>();
      price->SetFontSize(40);
      price->alignment = TextAnchor::MiddleCenter;
      price->SetText("<color=#FFFFFF>" + std::to_string(300 + 50 * i) + "</color>");
    }
    GameObject& footer = Place("footer", c, {0, 0}, {1, 0}, {0, 120}, {0, 240});
    footer.AddComponent<Image>()->SetSprite(frame);
    if (particles > 0) {
      GameObject& fx = GameObject::Create("coins", &c);
      auto* ps = fx.AddComponent<ParticleSystem>();
      // With no emission over time, particles come only from the Emit call below. The limit equals
      // the burst, so all of it fits, and the long lifetime keeps the count from falling during
      // the run.
      ps->emission.rateOverTime = 0;
      ps->main.maxParticles = particles;
      ps->main.startLifetime = 100;
      ps->main.startSpeed = 300;
      ps->main.startSize = 46;
      ps->shape.shapeType = ParticleSystem::ShapeModule::Shape::Circle;
      ps->shape.radius = 24;
      ps->renderer.texture = atlas;
      ps->Emit(particles);
    }
    // One frame runs before anything is measured. The timed loops never step the engine again, so
    // each iteration handles the same unmoving screen.
    engine->Step();
  }
  std::unique_ptr<Engine> engine;
};

void BM_UiBuildStoreScreen(benchmark::State& state) {
  StoreScreen screen;
  render::UiPass pass;
  render::UiPass::Projection p{render::QuadDrawer::PixelProjection(StoreScreen::W, StoreScreen::H),
                               {0, 0, StoreScreen::W, StoreScreen::H}};
  pass.Build(nullptr, p);  // glyphs rasterised once
  for (auto _ : state) {
    pass.Build(nullptr, p);
    benchmark::DoNotOptimize(pass.batcher().vertices().data());
  }
  // Read after the loop, so the counters describe the last build; the input never changes, so one
  // build stands for all.
  state.counters["batches"] = static_cast<double>(pass.batcher().batches().size());
  state.counters["vertices"] = static_cast<double>(pass.batcher().vertices().size());
}
BENCHMARK(BM_UiBuildStoreScreen)->Unit(benchmark::kMicrosecond);

// The argument is the number of coins. Compare with the plain build above to see what the
// particles add.
void BM_UiBuildStoreScreenWithParticles(benchmark::State& state) {
  StoreScreen screen(static_cast<int>(state.range(0)));
  render::UiPass pass;
  render::UiPass::Projection p{render::QuadDrawer::PixelProjection(StoreScreen::W, StoreScreen::H),
                               {0, 0, StoreScreen::W, StoreScreen::H}};
  pass.Build(nullptr, p);
  for (auto _ : state) {
    pass.Build(nullptr, p);
    benchmark::DoNotOptimize(pass.batcher().vertices().data());
  }
  state.counters["batches"] = static_cast<double>(pass.batcher().batches().size());
  state.counters["vertices"] = static_cast<double>(pass.batcher().vertices().size());
}
BENCHMARK(BM_UiBuildStoreScreenWithParticles)->Arg(26)->Arg(200)->Unit(benchmark::kMicrosecond);

// Declaration order matters: the renderer is destroyed first, then the context, then the screen,
// so the renderer is torn down while its GL context still exists.
void BM_UiDrawStoreScreen(benchmark::State& state) {
  StoreScreen screen;
  auto context = render::HeadlessContext::Create(StoreScreen::W, StoreScreen::H);
  if (!context) {
    state.SkipWithError("no headless GL context");
    return;
  }
  auto renderer = render::Renderer::Create();
  renderer->SetDefaultFramebuffer(context->framebuffer());
  renderer->AddPass(std::make_unique<render::UiPass>());
  // An untimed first frame, finished before the loop, keeps one-off set-up out of the figures.
  renderer->RenderFrame(StoreScreen::W, StoreScreen::H);
  glFinish();
  // There is no glFinish inside the loop, so this times submission; rasterising still pending at
  // the end is waited for outside the measurement.
  for (auto _ : state) renderer->RenderFrame(StoreScreen::W, StoreScreen::H);
  glFinish();
  state.counters["drawCalls"] = renderer->stats().drawCalls;
}
BENCHMARK(BM_UiDrawStoreScreen)->Unit(benchmark::kMicrosecond);
}  // namespace
