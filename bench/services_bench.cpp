// The services every frame leans on: a load by relative path of an asset
// already in memory (the 22 sprite/material sites of the game), and a burst
// of item sounds through the effect pool, frame after frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/resources_manager.h"
#include "content/setting_asset.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/text_asset.h"
#include "platform/sound/qs_sound2d.h"
#include "tests/silent_wav.h"

namespace {

// A content root of its own: the settings record, a text asset and a clip.
class BenchRoot {
 public:
  BenchRoot() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tn-services-bench-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
    Write("settingasset.asset", R"({"GameName": "TidyNest"})");
    Write("ui/bar_xing.txt", "star");
    Write("audio/box.wav", test_clips::SilentWav(0.05));
  }
  ~BenchRoot() { std::filesystem::remove_all(dir_); }
  const std::filesystem::path& path() const { return dir_; }

 private:
  void Write(const std::string& relative, const std::string& bytes) {
    std::filesystem::create_directories((dir_ / relative).parent_path());
    std::ofstream(dir_ / relative, std::ios::binary) << bytes;
  }
  std::filesystem::path dir_;
};

void Reset() {
  QSSound2D::ResetStatics();
  SettingReader::ResetForTests();
  ResourcesManager::ResetForTests();
}

void BM_ResourcesManagerLoadCached(benchmark::State& state) {
  BenchRoot root;
  Reset();
  {
    engine::EngineConfig config;
    config.assetsRoot = root.path();
    engine::Engine e(config);
    auto held = ResourcesManager::Load<engine::TextAsset>("UI/bar_xing");
    for (auto _ : state) benchmark::DoNotOptimize(ResourcesManager::Load<engine::TextAsset>("UI/Bar_Xing"));
    if (!held) state.SkipWithError("the asset did not load");
  }
  Reset();
}
BENCHMARK(BM_ResourcesManagerLoadCached)->Unit(benchmark::kMicrosecond);

// Effects per frame (the argument), each frame one engine step: the pool and
// its clean-up keep the source count bounded.
void BM_SoundEffectBurstPerFrame(benchmark::State& state) {
  BenchRoot root;
  Reset();
  {
    engine::EngineConfig config;
    config.assetsRoot = root.path();
    engine::Engine e(config);
    QSSound2D::isLoadFromResources = true;
    engine::GameObject::Create("Sound").AddComponent<QSSound2D>();
    e.Step();
    SoundBaseInfo st;
    st.Key = "SFX:box";
    st.Name = "box";
    st.Volume = 1;
    const int perFrame = static_cast<int>(state.range(0));
    for (auto _ : state) {
      for (int i = 0; i < perFrame; ++i) benchmark::DoNotOptimize(QSSound2D::PlaySoundEffect(st));
      e.Step();
    }
    state.counters["sources"] = static_cast<double>(QSSound2D::Instance->m_allEffectDict.size());
  }
  Reset();
}
BENCHMARK(BM_SoundEffectBurstPerFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
