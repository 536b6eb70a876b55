// One frame of a busy scene: 1,000 active objects with a per-frame update,
// 200 running tweens and 50 routines.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/routine.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"

using namespace engine;

namespace {
struct Spinner : Component {
  TN_COMPONENT(Spinner)
  float angle = 0;
  void Update() override { angle += 1.0f; }
};

struct Ticker : Component {
  TN_COMPONENT(Ticker)
  int ticks = 0;
  // Each round counts once, waits a frame, then waits 0.05 s, so both kinds of wait are exercised.
  // The loop has no exit, which keeps the routine alive for the whole run.
  Routine Tick() {
    for (;;) {
      ++ticks;
      co_await NextFrame{};
      co_await WaitForSeconds(0.05f);
    }
  }
};
}  // namespace

static void BM_FrameBusyScene(benchmark::State& state) {
  Engine e;
  std::vector<Transform*> transforms;
  for (int i = 0; i < 1000; ++i) {
    auto& go = GameObject::Create("object" + std::to_string(i));
    go.AddComponent<Spinner>();
    transforms.push_back(&go.transform());
  }
  // Endless yoyo loops keep all 200 tweens running however many frames are timed.
  for (int i = 0; i < 200; ++i)
    DOMove(*transforms[i], Vector3{static_cast<float>(i), 1, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo);
  // Routines go on objects 200 to 249, so no object has both a tween and a routine.
  for (int i = 0; i < 50; ++i) {
    auto* t = transforms[200 + i]->gameObject().AddComponent<Ticker>();
    t->StartCoroutine(t->Tick());
  }
  // These frames are untimed, keeping first-frame work out of the result.
  e.RunFrames(3);
  for (auto _ : state) e.Step();
}
BENCHMARK(BM_FrameBusyScene)->Unit(benchmark::kMicrosecond);
