// UI costs that grow with screen size: a pointer raycast over a full popup,
// an idle frame of a screen with layout groups (the change watch), a grid
// relayout, a canvas resize, and laying out a long rich text.
#include <benchmark/benchmark.h>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

Canvas& MakeCanvas() {
  GameObject& go = GameObject::CreateWith<RectTransform>("Canvas");
  go.AddComponent<CanvasScaler>();
  go.AddComponent<GraphicRaycaster>();
  return *go.AddComponent<Canvas>();
}

// Only size and position are set, so anchors and pivot keep their defaults.
RectTransform& MakeRect(Transform* parent, Vector2 size, Vector2 pos = {}) {
  GameObject& go = GameObject::CreateWith<RectTransform>("r", parent);
  auto& rt = static_cast<RectTransform&>(go.transform());
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(pos);
  return rt;
}

// A store-like screen: `cells` slots in a grid, each with a frame, an icon,
// a price label and a button.
RectTransform& MakeGridScreen(Canvas& canvas, int cells) {
  // Four columns take 4 * 200 + 3 * 20 = 860 of the panel's 1000 width. With 24 cells the six rows
  // need 1540 of its 2000 height; with 96 cells the 24 rows need 6220 and run past the panel.
  RectTransform& panel = MakeRect(&canvas.transform(), {1000, 2000});
  panel.gameObject().AddComponent<Image>();
  auto* grid = panel.gameObject().AddComponent<GridLayoutGroup>();
  grid->cellSize = {200, 240};
  grid->spacing = {20, 20};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 4;
  for (int i = 0; i < cells; ++i) {
    // The size is provisional: the grid lays the cells out at its own cellSize.
    RectTransform& cell = MakeRect(&panel, {10, 10});
    cell.gameObject().AddComponent<Image>();
    cell.gameObject().AddComponent<Button>();
    MakeRect(&cell, {120, 120}, {0, 30}).gameObject().AddComponent<Image>();
    auto* price = MakeRect(&cell, {180, 40}, {0, -80}).gameObject().AddComponent<Text>();
    price->SetText("<color=#ffcc00>" + std::to_string(100 * i) + "</color>");
    // Labels are left out of pointer tests, so hits come from the images.
    price->raycastTarget = false;
  }
  return panel;
}

}  // namespace

static void BM_UiRaycastGrid(benchmark::State& state) {
  Engine e;
  Canvas& canvas = MakeCanvas();
  MakeGridScreen(canvas, static_cast<int>(state.range(0)));
  // Lets the grid place its cells before the pointer is tested against them.
  e.Step();
  auto* raycaster = canvas.gameObject().GetComponent<GraphicRaycaster>();
  PointerEventData data;
  data.position = {300, 1800};
  std::vector<RaycastResult> results;
  for (auto _ : state) {
    // Clearing keeps the vector's capacity, so later rounds can reuse its storage.
    results.clear();
    raycaster->Raycast(data, results);
    benchmark::DoNotOptimize(results.data());
  }
}
BENCHMARK(BM_UiRaycastGrid)->Arg(24)->Arg(96);

static void BM_UiIdleFrameWithLayout(benchmark::State& state) {
  Engine e;
  Canvas& canvas = MakeCanvas();
  MakeGridScreen(canvas, static_cast<int>(state.range(0)));
  e.Step();
  // Nothing changes between steps, so this is the cost of a frame with no layout work requested.
  for (auto _ : state) e.Step();
}
BENCHMARK(BM_UiIdleFrameWithLayout)->Arg(24)->Arg(96);

static void BM_UiGridRebuild(benchmark::State& state) {
  Engine e;
  Canvas& canvas = MakeCanvas();
  RectTransform& panel = MakeGridScreen(canvas, static_cast<int>(state.range(0)));
  // The rebuild is forced, so the grid is laid out again in each iteration although nothing in it
  // has changed.
  for (auto _ : state) LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
}
BENCHMARK(BM_UiGridRebuild)->Arg(24)->Arg(96);

static void BM_UiCanvasResize(benchmark::State& state) {
  Engine e;
  Canvas& canvas = MakeCanvas();
  MakeGridScreen(canvas, 96);
  e.Step();
  bool tall = false;
  for (auto _ : state) {
    // The height alternates between 2400 and 1920, so every iteration brings a real change of
    // size. The canvas takes up the new resolution first, and then the layouts marked dirty are
    // rebuilt, all without a full engine step.
    tall = !tall;
    Screen::SetResolution(1080, tall ? 2400 : 1920);
    canvas.RefreshGeometry();
    LayoutRebuilder::RebuildDirty();
  }
}
BENCHMARK(BM_UiCanvasResize);

static void BM_UiRichTextLayout(benchmark::State& state) {
  Engine e;
  Canvas& canvas = MakeCanvas();
  auto* text = MakeRect(&canvas.transform(), {900, 2000}).gameObject().AddComponent<Text>();
  std::string paragraph;
  // Twenty repeats, each with a colour tag and a link of its own, numbered 0 to 19, so there are
  // many tags to parse and many links to collect.
  for (int i = 0; i < 20; ++i)
    paragraph +=
        "We use data to make <color=#ff5590>the game</color> better; see <link=\"https://example.com/p" +
        std::to_string(i) + "\">our partners</link> for details. ";
  text->SetText(paragraph);
  text->SetFontSize(36);
  // The text and font size are set once before the loop, so only the links query is timed.
  for (auto _ : state) {
    std::vector<TextLink> links = text->links();
    benchmark::DoNotOptimize(links.data());
  }
}
BENCHMARK(BM_UiRichTextLayout);
