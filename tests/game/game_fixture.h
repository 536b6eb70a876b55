// The real "GameScene" in a headless engine: the content root links every
// file of the build's content and lays the small test levels of
// tests/fixtures/levels (levels 1 to 3, their tables, items and materials)
// over it. Each test picks the stored level through the in-memory settings
// store before the scene loads, and drives the HUD with pointer input where
// the player's action matters.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/config_tables.h"
#include "core/core_components.h"
#include "core/game_manager_hooks.h"
#include "core/level_controller.h"
#include "core/ui_event.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/player_prefs.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/run_state.h"
#include "engine/scene_manager.h"
#include "engine/stored_key.h"
#include "engine/transform.h"
#include "game/game_manager.h"
#include "game/screen_fade.h"
#include "game/stored_keys.h"
#include "game/success.h"
#include "platform/sound/qs_sound2d.h"

namespace game_fixture {

namespace fs = std::filesystem;

// Links (or copies) every file below `from` to the same place below `to`,
// replacing what is there.
inline void Overlay(const fs::path& from, const fs::path& to) {
  for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
    if (!it->is_regular_file()) continue;
    const fs::path target = to / fs::relative(it->path(), from);
    fs::create_directories(target.parent_path());
    std::error_code ec;
    fs::remove(target, ec);
    fs::create_hard_link(it->path(), target, ec);
    if (ec) fs::copy_file(it->path(), target);
  }
}

// The build's content with the test levels over it, in a fresh temporary folder.
inline fs::path MakeContentRoot() {
  std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : test)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  const fs::path root = fs::temp_directory_path() / ("tn_game_" + std::to_string(::getpid()) + "_" + test);
  std::error_code ec;
  fs::remove_all(root, ec);
  Overlay(fs::path(TN_BINARY_DIR) / "assets", root);
  // The shipped levels and tables make way for the test levels' own.
  fs::remove_all(root / "prefabs" / "level", ec);
  Overlay(fs::path(TN_SOURCE_DIR) / "tests" / "fixtures" / "levels", root);
  return root;
}

class GameTest : public ::testing::Test {
 protected:
  GameTest() : root_(MakeContentRoot()) {
    engine::EngineConfig config;
    config.assetsRoot = root_;
    engine_ = std::make_unique<engine::Engine>(config);
    engine_->SetPrefs(engine::PrefsStore::InMemory());
    RegisterCoreComponents();
    RegisterSoundComponents();
    RegisterGameComponents();
    ResetStatics();
    engine::GameObject& sound = engine::GameObject::Create("QSSound2D");
    engine::DontDestroyOnLoad(sound);
    QSSound2D::isLoadFromResources = true;
    sound.AddComponent<QSSound2D>();
    GameManager::LoadTemplate();
    // The levels are played as ordinary ones: every princess offer counts
    // as taken (the princess tests make them available again).
    for (int32_t level = 3; level <= 29; level += 2) WriteInt(kPrincessLevelTaken.For(level), 1);
  }
  ~GameTest() override {
    engine_.reset();
    ResetStatics();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  static void ResetStatics() { engine::ResetRunState(); }

  engine::Engine& e() { return *engine_; }
  double Now() { return e().time().time; }

  // Stores the level (and loop) to play, then loads "GameScene" and runs
  // until its game manager has started.
  GameManager& Load(int32_t level = 1, int32_t loop = 0) {
    engine::PlayerPrefs::SetInt(GameManager::levelSaveKey, level);
    engine::PlayerPrefs::SetInt(GameManager::levelLoopKey, loop);
    return LoadScene();
  }
  GameManager& LoadScene() {
    engine::SceneManager::LoadScene("GameScene");
    e().Step();  // the scene loads at the end of this frame
    e().Step();  // its components start
    GameManager* gm = GameManager::Instance.get();
    if (!gm) throw std::runtime_error("GameScene started no game manager");
    return *gm;
  }

  // Runs frames for `seconds` of game time.
  void Run(double seconds) {
    const double until = Now() + seconds;
    e().RunUntil([&] { return Now() >= until - 1e-9; });
  }
  bool RunUntil(const std::function<bool()>& done, double seconds = 30) {
    return e().RunUntil(done, static_cast<int>(seconds * 60) + 1);
  }

  // A press and a release at the centre of a HUD object (overlay canvas:
  // world units are screen pixels), one frame each.
  void Tap(const engine::Transform& target) {
    const engine::Vector3 p = target.position();
    engine::Input::InjectPointerDown({p.x, p.y});
    e().Step();
    engine::Input::InjectPointerUp({p.x, p.y});
    e().Step();
  }
  void Tap(const engine::Ref<UIEvent>& button) { Tap(button->transform()); }

  // The HUD's object of that name in the scene.
  static engine::GameObject* Find(const std::string& name) {
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
      if (root->name() == name) return root;
      if (engine::Transform* t = root->transform().FindDeep(name)) return &t->gameObject();
    }
    return nullptr;
  }

  // Runs until another scene has loaded and its game manager has started.
  GameManager* WaitForReload(double seconds) {
    const int before = engine::SceneManager::GetActiveScene().handle;
    const bool loaded = RunUntil(
        [before] { return engine::SceneManager::GetActiveScene().handle != before && GameManager::Instance; },
        seconds);
    return loaded ? GameManager::Instance.get() : nullptr;
  }

  // Raises progress to `ratio` of the level's total one unit of weight at a
  // time (as placed items do), one frame apart.
  void FillTo(GameManager& gm, float ratio) {
    const float target = gm.total * ratio;
    while (gm.progress < target) {
      gm.ChangeProgress(std::min(1.0f, target - gm.progress));
      e().Step();
    }
  }

  static float LocalX(const engine::Ref<UIEvent>& button) { return button->transform().localPosition().x; }

  // This test's content root (its files are links: replace a file, never
  // write into it).
  const fs::path& contentRoot() const { return root_; }

  // Puts `text` at `relative` in this test's content root (never into the
  // linked source file) and indexes the content again.
  void WriteContent(const fs::path& relative, const std::string& text) {
    const fs::path file = root_ / relative;
    std::error_code ec;
    fs::remove(file, ec);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    e().resources().Refresh();
  }

 private:
  fs::path root_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace game_fixture
