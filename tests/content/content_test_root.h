// A content root of the test's own (a fresh temporary folder, removed at the
// end), an engine reading it, and the loading facade and settings reader back
// at their process-start state before and after each test.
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
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/run_state.h"

namespace content_test {

class TempRoot {
 public:
  TempRoot() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("tn_content_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempRoot() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `text` to the file at `relative` (folders made as needed).
  void Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  void Remove(const std::string& relative) const { std::filesystem::remove(path_ / relative); }

 private:
  std::filesystem::path path_;
};

class ContentTest : public ::testing::Test {
 protected:
  ContentTest() { Reset(); }
  ~ContentTest() override { Reset(); }

  // Starts the engine on the root (after the test has written its files).
  engine::Engine& Start(const std::filesystem::path& dataDir = {}) {
    engine::EngineConfig config;
    config.assetsRoot = root.path();
    config.dataDir = dataDir;
    engine_ = std::make_unique<engine::Engine>(config);
    return *engine_;
  }
  // Picks up files written after Start.
  void Refresh() { engine::Resources::Store()->Refresh(); }

  static void Reset() { engine::ResetRunState(); }

  TempRoot root;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace content_test
