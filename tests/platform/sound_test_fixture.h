// A running engine with the null sound device, a content root of the test's
// own holding small WAV clips, and the sound players back at their
// process-start state before and after each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/resources_manager.h"
#include "content/setting_asset.h"
#include "engine/audio/audio_device.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/run_state.h"
#include "platform/sound/common.h"
#include "platform/sound/qs_sound2d.h"
#include "silent_wav.h"

namespace sound_test {

using test_clips::SilentWav;

class SoundTest : public ::testing::Test {
 protected:
  SoundTest() {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("tn_sound_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    Write("settingasset.asset", R"({"Language": "English"})");
    ResetAll();
  }
  ~SoundTest() override {
    engine_.reset();
    engine::StopAudio();
    ResetAll();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  void Write(const std::string& relative, const std::string& bytes) {
    const std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // A clip at "Audio/<name>".
  void AddClip(const std::string& name, double seconds) {
    Write("audio/" + name + ".wav", SilentWav(seconds));
  }

  // The engine on the content root, with the null sound device.
  engine::Engine& StartEngine() {
    engine::StartAudio(true);
    engine::EngineConfig config;
    config.assetsRoot = root_;
    engine_ = std::make_unique<engine::Engine>(config);
    return *engine_;
  }
  // The sound player on a root object of its own.
  QSSound2D& AddPlayer() {
    engine::GameObject& go = engine::GameObject::Create("Sound");
    return *go.AddComponent<QSSound2D>();
  }
  // Engine and player.
  QSSound2D& Start() {
    StartEngine();
    QSSound2D& s = AddPlayer();
    engine_->Step();
    return s;
  }

  static SoundBaseInfo Info(const std::string& key, const std::string& name, float volume = 1) {
    SoundBaseInfo st;
    st.Key = key;
    st.Name = name;
    st.Volume = volume;
    return st;
  }
  // The content path of the clip the effect plays ("" when there is none).
  static std::string ClipOf(int effectId) {
    const PlayingEffectInfo* e = QSSound2D::FindEffect(effectId);
    if (!e || !e->Source || !e->Source->clip) return "";
    return engine::ResourceStore::NormalizePath(e->Source->clip->assetPath());
  }
  static engine::AudioSource& Background() { return *QSSound2D::Instance->m_bgAudioSource; }
  void RunSeconds(double s) { engine_->RunSeconds(s); }

  static void ResetAll() { engine::ResetRunState(); }

  std::filesystem::path root_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace sound_test
