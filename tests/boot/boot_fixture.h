// A headless engine on the build's content with an in-memory settings store,
// the boot's components registered and every process-wide boot state back at
// its start; and a local configuration server on a free loopback port that
// answers with a reply the test sets and keeps what it was sent.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/core_components.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/prefs.h"
#include "engine/run_state.h"
#include "game/game_manager.h"
#include "game/stored_keys.h"
#include "platform/analytics/debug_log_controller.h"
#include "platform/boot/application_scene.h"
#include "platform/boot/boot_links.h"
#include "platform/boot/remote_config.h"
#include "platform/consent/consent_components.h"
#include "platform/consent/gdpr_init.h"
#include "platform/host/host_activity.h"
#include "platform/sound/qs_sound2d.h"

namespace boot_test {

class ConfigServer {
 public:
  ConfigServer() {
    server_.Post(remote_config::kPath, [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      body_ = req.body;
      contentType_ = req.get_header_value("Content-Type");
      ++requests_;
      res.status = status_;
      res.set_content(reply_, "application/json");
    });
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only reaches a server that is already listening; a loaded
    // machine may take a while to start its thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  }
  ~ConfigServer() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Answer(std::string reply, int status = 200) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
    status_ = status;
  }
  std::string body() const {
    std::lock_guard lock(mutex_);
    return body_;
  }
  std::string contentType() const {
    std::lock_guard lock(mutex_);
    return contentType_;
  }
  int requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::string reply_ = "{}", body_, contentType_;
  int status_ = 200, requests_ = 0;
};

// A reply as the server sends it: the countdown table as text in "data".
inline std::string Reply(const std::string& countdowns, int log, int interstitial, int video, int banner) {
  nlohmann::json data = {{"countdownTimePerLevel", countdowns},
                         {kIsOpenLog.key, log},
                         {kIsOpenInterstitial.key, interstitial},
                         {kIsOpenRewardedVideo.key, video},
                         {kIsOpenBanner.key, banner}};
  return nlohmann::json{{"code", 0}, {"data", data}}.dump();
}

// A host activity that keeps the analytics records handed to it, with the
// game time of each.
class RecordingHost : public HostActivity {
 public:
  struct Record {
    int eventCode;
    double time;
  };
  bool Call(std::string_view method, std::optional<std::string_view> arg) override {
    if (method != "onEvent" || !arg) return true;
    const nlohmann::json record = nlohmann::json::parse(*arg, nullptr, false);
    std::lock_guard lock(mutex_);
    records_.push_back(
        {record.is_object() ? record.value("eventCode", -1) : -1, engine::Engine::Current().time().time});
    return true;
  }
  std::vector<Record> records() const {
    std::lock_guard lock(mutex_);
    return records_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Record> records_;
};

class BootTest : public ::testing::Test {
 protected:
  BootTest() {
    ResetAll();
    engine::EngineConfig config;
    config.assetsRoot = std::filesystem::path(TN_BINARY_DIR) / "assets";
    engine_ = std::make_unique<engine::Engine>(config);
    engine_->SetPrefs(engine::PrefsStore::InMemory());
    RegisterCoreComponents();
    RegisterSoundComponents();
    RegisterGameComponents();
    RegisterConsentComponents();
    RegisterBootComponents();
  }
  ~BootTest() override {
    engine_.reset();
    ResetAll();
  }
  static void ResetAll() { engine::ResetRunState(); }

  // An object with the application component, as the boot scene holds it.
  ApplicationScene& AddApplication(const std::string& objectName = "Application") {
    engine::GameObject& go = engine::GameObject::Create(objectName);
    return *go.AddComponent<ApplicationScene>();
  }
  // The analytics controller of the boot scene, sending to a recording host.
  std::shared_ptr<RecordingHost> AddAnalytics() {
    auto host = std::make_shared<RecordingHost>();
    HostActivity::SetCurrent(host);
    engine::GameObject::Create("DebugLogController").AddComponent<DebugLogController>();
    return host;
  }
  // Runs frames until the boot has finished; false when it did not within `seconds`.
  bool RunBoot(double seconds = 30) {
    const int frames = static_cast<int>(seconds * 60);
    return engine_->RunUntil([] { return ApplicationScene::AppInitializeOver; }, frames);
  }
  static int Stored(const std::string& key) { return engine::PlayerPrefs::GetInt(key, -1); }
  static bool Has(const std::string& key) { return engine::PlayerPrefs::HasKey(key); }

  engine::LogCapture log_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace boot_test
