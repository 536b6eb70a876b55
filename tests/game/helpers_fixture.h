// A running engine on a content root of the test's own (settings record,
// sound table, a click clip, a small prefab), with the sound player and
// every helper's process-wide state back at process start around each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content/resources_manager.h"
#include "content/setting_asset.h"
#include "core/config_constants.h"
#include "core/config_tables.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/run_state.h"
#include "game/voice.h"
#include "platform/sound/common.h"
#include "platform/sound/qs_sound2d.h"
#include "silent_wav.h"

namespace helpers_test {

using test_clips::SilentWav;

// The constructor lays down the content but starts no engine, so a test can still add or replace
// files through Write before it calls StartEngine or StartWithSound.
class HelpersTest : public ::testing::Test {
 protected:
  HelpersTest() {
    static std::atomic<int> counter{0};
    // The process id separates test processes running at the same time, and the counter separates
    // the tests within one process. Clearing the folder first covers a reused id whose earlier run
    // left files behind.
    root_ = std::filesystem::temp_directory_path() /
            ("tn_helpers_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    Write("settingasset.asset", R"({"GameName": "TidyNest"})");
    Write("config/soundtemplatedata.json", R"([
      {"key": "SFX:box", "remark": "", "MutexSoundID": "SFX:lock", "MutexAndStopSoundID": "SFX:old",
       "Name": "box1:box2", "Delay": 0.25, "IsLoop": false, "Volume": 0.5},
      {"key": "BGM:bg", "remark": "", "MutexSoundID": "", "MutexAndStopSoundID": "", "Name": "bg",
       "Delay": 0, "IsLoop": true, "Volume": 0.6}
    ])");
    for (const char* clip : {"button", "box1", "box2", "bg"})
      Write(std::string("audio/") + clip + ".wav", SilentWav(0.5));
    Write("prefabs/popup.prefab", R"({"name": "Popup", "layer": 3,
      "transform": {"position": [5, 6, 7], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
      "children": [{"name": "Inner"}]})");
    ResetAll();
  }
  ~HelpersTest() override {
    // The engine goes before the reset and before its content folder, so nothing is torn down
    // under a live engine.
    engine_.reset();
    ResetAll();
    // With an error code a failed removal is ignored; the throwing overload could end the process
    // from inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Replaces the file if it exists. The stream is a temporary, so the bytes are flushed and the
  // file closed by the time this returns. A file written after the engine has started needs a
  // store Refresh before it is loaded.
  void Write(const std::string& relative, const std::string& bytes) {
    const std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  engine::Engine& StartEngine(int screenWidth = 1080, int screenHeight = 2160) {
    engine::EngineConfig config;
    config.assetsRoot = root_;
    config.screenWidth = screenWidth;
    config.screenHeight = screenHeight;
    engine_ = std::make_unique<engine::Engine>(config);
    return *engine_;
  }
  // The engine with the sound player running.
  QSSound2D& StartWithSound() {
    // The player is returned after one frame has run with it in the scene, so tests begin with a
    // player that is already up.
    StartEngine();
    QSSound2D* s = engine::GameObject::Create("Sound").AddComponent<QSSound2D>();
    engine_->Step();
    return *s;
  }

  // Runs on both sides of a test: before, against whatever ran earlier in the process, and after,
  // so nothing leaks onward. The empty argument replaces any language source a test has set.
  static void ResetAll() {
    engine::ResetRunState();
    SetLanguageBucketSource({});
  }

  std::filesystem::path root_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace helpers_test
