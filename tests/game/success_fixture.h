// A headless engine on the build's content for the success screen and the
// screen fade: the content root links (or copies) every file of build/assets except its
// scenes and adds small stand-in scenes, so that a fade that loads
// "GameScene" lands in a scene that only marks its arrival. Files can be
// replaced or left out per test (a fade prefab without its mask...).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/config_tables.h"
#include "core/ui_event.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/instantiate.h"
#include "engine/player_prefs.h"
#include "engine/prefab.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/run_state.h"
#include "engine/scene_manager.h"
#include "engine/ui/ui.h"
#include "game/game_manager.h"
#include "game/screen_fade.h"
#include "game/stored_keys.h"
#include "game/success.h"

namespace success_fixture {

namespace fs = std::filesystem;

inline fs::path BuildAssets() { return fs::path(TN_BINARY_DIR) / "assets"; }

// A scene holding one object named `marker`.
inline std::string MarkerScene(const std::string& name, const std::string& marker) {
  return "{\"name\": \"" + name + "\", \"objects\": [{\"name\": \"" + marker + "\"}]}\n";
}

// What the screens never read: scenes (stand-ins replace them), the 3D
// content of items and levels and the characters.
inline bool Skipped(const fs::path& rel) {
  static const char* const kSkipped[] = {"scenes", "models",   "materials",     "role",
                                         "orvik",  "orvik_v1", "prefabs/items", "prefabs/level"};
  const std::string path = rel.generic_string();
  for (const char* prefix : kSkipped) {
    const std::string p = std::string(prefix) + "/";
    if (path.compare(0, p.size(), p) == 0) return true;
  }
  return false;
}

// Builds a content root in a fresh temporary folder: hard links to the
// build's content files the screens read, then `files` (relative path -> text; an
// empty optional removes that file).
inline fs::path MakeContentRoot(const std::string& tag,
                                const std::map<std::string, std::optional<std::string>>& files) {
  std::string safe = tag;
  for (char& c : safe)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  const fs::path root = fs::temp_directory_path() / ("tn_screens_" + std::to_string(::getpid()) + "_" + safe);
  std::error_code ec;
  fs::remove_all(root, ec);
  const fs::path source = BuildAssets();
  for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it) {
    if (!it->is_regular_file()) continue;
    const fs::path rel = fs::relative(it->path(), source);
    if (Skipped(rel)) continue;
    fs::create_directories((root / rel).parent_path());
    std::error_code linkError;
    fs::create_hard_link(it->path(), root / rel, linkError);
    if (linkError) fs::copy_file(it->path(), root / rel);
  }
  std::map<std::string, std::optional<std::string>> all = {
      {"scenes/GameScene.scene", MarkerScene("GameScene", "StandInGameScene")},
      {"scenes/NextScene.scene", MarkerScene("NextScene", "StandInNextScene")},
  };
  for (const auto& [path, text] : files) all[path] = text;
  for (const auto& [path, text] : all) {
    fs::remove(root / path, ec);
    if (!text) continue;
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << *text;
  }
  return root;
}

// One engine per test on such a root, with an in-memory settings store, the
// game's tables loaded and the process-wide state of the screens reset.
class ScreensTest : public ::testing::Test {
 protected:
  explicit ScreensTest(const std::map<std::string, std::optional<std::string>>& files = {})
      : root_(MakeContentRoot(::testing::UnitTest::GetInstance()->current_test_info()->name(), files)) {
    engine::EngineConfig config;
    config.assetsRoot = root_;
    engine_ = std::make_unique<engine::Engine>(config);
    engine_->SetPrefs(engine::PrefsStore::InMemory());
    engine::ComponentRegistry::Register<UIEvent>();
    RegisterSuccessComponents();
    engine::ResetRunState();
  }
  ~ScreensTest() override {
    engine_.reset();
    engine::ResetRunState();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  engine::Engine& e() { return *engine_; }
  double Now() { return e().time().time; }
  static bool SceneIs(const std::string& name) { return engine::SceneManager::GetActiveScene().name == name; }

  // A press and release at the centre of `target` (an overlay canvas: world
  // units are screen pixels).
  void Tap(const engine::Transform& target) {
    const engine::Vector3 p = target.position();
    engine::Input::InjectPointerDown({p.x, p.y});
    e().Step();
    engine::Input::InjectPointerUp({p.x, p.y});
    e().Step();
  }

  // Runs frames for `seconds` of game time.
  void Run(double seconds) {
    const double until = Now() + seconds;
    e().RunUntil([&] { return Now() >= until - 1e-9; });
  }

 private:
  fs::path root_;
  std::unique_ptr<engine::Engine> engine_;
};

// A success screen opened from its prefab under a small HUD: an overlay
// canvas with a cash bar and the real game manager, held before its scene
// start (so that it only counts cash in and closes the level).
class SuccessTest : public ScreensTest {
 public:
  static constexpr int32_t kDisplayedLevel = 7;

 protected:
  explicit SuccessTest(const std::map<std::string, std::optional<std::string>>& files = {})
      : ScreensTest(files) {
    engine::GameObject& ui = engine::GameObject::CreateWith<engine::RectTransform>("UI");
    ui.AddComponent<engine::CanvasScaler>();
    ui.AddComponent<engine::GraphicRaycaster>();
    ui.AddComponent<engine::Canvas>()->RefreshGeometry(true);
    ui_ = &ui.transform();

    engine::GameObject& bar = engine::GameObject::CreateWith<engine::RectTransform>("CashBar", ui_);
    static_cast<engine::RectTransform&>(bar.transform()).SetAnchoredPosition({300, 950});
    bar.AddComponent<engine::Image>();
    engine::GameObject& label =
        engine::GameObject::CreateWith<engine::RectTransform>("CashText", &bar.transform());

    engine::GameObject& host = engine::GameObject::Create("GameManager");
    gm_ = host.AddComponent<GameManager>();
    gm_->SetEnabled(false);  // no scene start: there is no level here
    gm_->ui = ui_;
    gm_->cashBar = bar.AddComponent<UIEvent>();
    gm_->cashText = label.AddComponent<engine::Text>();
    gm_->tempLevel = 5;
    GameManager::level = 4;
    GameManager::Instance = gm_;
    engine::PlayerPrefs::SetInt(kCurrentV.key, kDisplayedLevel);
  }
  ~SuccessTest() override = default;

  // Instantiates "Prefabs/Finish_New" the way the end of a level does and opens it.
  Success& Open(float rate, int32_t level = 3) {
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Finish_New");
    if (!prefab) throw std::runtime_error("no Prefabs/Finish_New in the content");
    engine::GameObject* screen = engine::Instantiate(*prefab, ui_);
    Success* s = screen ? screen->GetComponent<Success>() : nullptr;
    if (!s) throw std::runtime_error("Prefabs/Finish_New has no Success");
    s->ShowProgress(rate, level);
    return *s;
  }

  // Seconds after opening: the fill has ended, the buttons have popped up,
  // the plain-reward button has popped up (when it does).
  static constexpr double kFillDone = 2.3;
  static constexpr double kRvShown = 4.3;
  static constexpr double kGetShown = 7.6;

  // Stops the arrow's sweep at x (moving left) so that the multiplier is known.
  static void HoldArrowAt(Success& s, float x) {
    engine::Vector3 p = s.arrow->localPosition();
    p.x = x;
    s.arrow->SetLocalPosition(p);
    s.moveLeft = true;
    s.FixedUpdate();  // the multiplier follows at once, not at the next fixed step
  }

  int32_t Cash() const { return engine::PlayerPrefs::GetInt(GameManager::CurrencySaveKey, 0); }

  engine::Transform* ui_ = nullptr;
  GameManager* gm_ = nullptr;
};

}  // namespace success_fixture
