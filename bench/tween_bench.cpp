#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/tween.h"

namespace {

using namespace engine;

// `count` transforms, each with an endless back-and-forth move.
std::vector<Transform*> MakeMovers(int count) {
  std::vector<Transform*> movers;
  for (int i = 0; i < count; ++i) {
    Transform& t = GameObject::Create("mover").transform();
    DOLocalMove(t, {static_cast<float>(i), 1, 2}, 0.5f + 0.01f * static_cast<float>(i % 7))
        .SetLoops(-1, LoopType::Yoyo);
    movers.push_back(&t);
  }
  return movers;
}

// The tween step alone: 200 running tweens on 200 transforms.
void BM_TweenAdvance200(benchmark::State& state) {
  Engine e;
  MakeMovers(200);
  for (auto _ : state) e.tweens().Advance(1.0f / 60, 1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_TweenAdvance200);

// The same with an update callback on every tween and a mix of eases.
void BM_TweenAdvance200WithCallbacks(benchmark::State& state) {
  Engine e;
  int updates = 0;
  for (int i = 0; i < 200; ++i) {
    Transform& t = GameObject::Create("mover").transform();
    DOScale(t, 2, 0.75f)
        .SetEase(static_cast<Ease>(1 + i % 31))
        .SetLoops(-1, LoopType::Yoyo)
        .OnUpdate([&updates] { ++updates; });
  }
  for (auto _ : state) e.tweens().Advance(1.0f / 60, 1.0f / 60);
  benchmark::DoNotOptimize(updates);
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_TweenAdvance200WithCallbacks);

// A whole frame with 1000 objects, 200 of them tweened.
void BM_FrameWith200Tweens(benchmark::State& state) {
  Engine e;
  MakeMovers(200);
  for (int i = 0; i < 800; ++i) GameObject::Create("still");
  for (auto _ : state) e.Step();
}
BENCHMARK(BM_FrameWith200Tweens);

// Short tweens created and finished continuously (slot reuse, callbacks).
void BM_TweenChurn(benchmark::State& state) {
  Engine e;
  std::vector<Transform*> movers = MakeMovers(0);
  for (int i = 0; i < 50; ++i) movers.push_back(&GameObject::Create("m").transform());
  for (auto _ : state) {
    for (int i = 0; i < 4; ++i)
      DOLocalMoveX(*movers[static_cast<size_t>(i + e.time().frameCount) % movers.size()], 1, 0.1f)
          .OnComplete([] {});
    e.tweens().Advance(1.0f / 60, 1.0f / 60);
    ++e.time().frameCount;
  }
}
BENCHMARK(BM_TweenChurn);

}  // namespace
