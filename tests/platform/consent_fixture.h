// A running engine on the build's content (the consent scene, its banner and
// their sprites) with a settings store of its own, the consent state back at
// process start, and a stand-in for the native bridge that answers the
// consent query from a script and records the consent handed back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/player_prefs.h"
#include "engine/run_state.h"
#include "engine/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "platform/consent/consent_components.h"
#include "platform/consent/consent_keys.h"
#include "platform/consent/consent_native.h"
#include "platform/consent/gdpr.h"
#include "platform/consent/gdpr_init.h"
#include "platform/consent/gdpr_template.h"
#include "platform/consent/top_gdpr_tips.h"

namespace consent_test {

using Answer = ConsentNative::Answer;

class ConsentTest : public ::testing::Test {
 protected:
  ConsentTest() {
    static std::atomic<int> counter{0};
    dataDir_ = std::filesystem::temp_directory_path() /
               ("tn_consent_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dataDir_);
    ResetAll();
    engine::EngineConfig config;
    config.assetsRoot = TN_BINARY_DIR "/assets";
    config.dataDir = dataDir_;
    config.screenWidth = 540;
    config.screenHeight = 1080;
    engine_ = std::make_unique<engine::Engine>(config);
    RegisterConsentComponents();
    ConsentNative::SetBackend({[this] { return Ask(); }, [this](bool c) { posted.push_back(c); },
                               [] { return std::string("bridge-uid"); }});
  }
  ~ConsentTest() override {
    engine_.reset();
    ResetAll();
    ConsentNative::SetBackend({});
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  static void ResetAll() { engine::ResetRunState(); }

  // The next scripted answer; the last one repeats.
  Answer Ask() {
    ++asks;
    if (answers.size() > 1) {
      Answer a = answers.front();
      answers.pop_front();
      return a;
    }
    return answers.empty() ? Answer::HasConsent : answers.front();
  }

  // Installs a start-game completion that counts its runs.
  void CountStarts() {
    Gdpr::startGame = [this] { ++starts; };
  }

  static int Stored(const char* key) { return engine::PlayerPrefs::GetInt(key, -1); }
  static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name; }

  // Opens the consent scene on `page` and lets it start (the page it shows
  // starts a frame after the scene).
  Gdpr& OpenPages(int page) {
    Gdpr::ChangeToThis(page);
    engine_->RunFrames(3);
    Gdpr* g = FindGdpr();
    if (!g) throw std::runtime_error("the consent scene has no page component");
    return *g;
  }
  static Gdpr* FindGdpr() {
    for (engine::GameObject* root : engine::Engine::Current().RootObjects())
      if (Gdpr* g = root->GetComponent<Gdpr>()) return g;
    return nullptr;
  }
  // The object at a path of names below the scene's canvas ("FirstPage/Accept").
  static engine::GameObject* Ui(const std::string& path) {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) return nullptr;
    engine::Transform* t = canvas->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  // The screen rectangle of a UI object (pixels, origin bottom-left).
  static engine::Rect ScreenRect(const engine::GameObject& go) {
    auto* rt = dynamic_cast<engine::RectTransform*>(&go.transform());
    engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    engine::Vector2 lo = engine::RectTransformUtility::WorldToScreenPoint(nullptr, corners[0]);
    engine::Vector2 hi = engine::RectTransformUtility::WorldToScreenPoint(nullptr, corners[2]);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  // A tap on the middle of a UI object, as a player would make it.
  void TapOn(const engine::GameObject& go) {
    const engine::Rect r = ScreenRect(go);
    engine::Input::Tap({r.x + r.width / 2, r.y + r.height / 2});
    engine_->RunFrames(2);
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Engine> engine_;
  std::deque<Answer> answers;
  int asks = 0;
  int starts = 0;
  std::vector<bool> posted;
};

}  // namespace consent_test
