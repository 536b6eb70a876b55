// A running engine whose content root is the given folder, with every table
// and bucket choice back at its process-start state before and after a test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/config_constants.h"
#include "core/config_tables.h"
#include "engine/engine.h"
#include "engine/run_state.h"

class TablesEngineTest : public ::testing::Test {
 protected:
  explicit TablesEngineTest(
      const std::string& contentRoot = (std::filesystem::path(TN_SOURCE_DIR) / "tests/fixtures").string())
      : engine_(MakeEngine(contentRoot)) {
    ResetBuckets();
  }
  ~TablesEngineTest() override { ResetBuckets(); }

 private:
  static std::unique_ptr<engine::Engine> MakeEngine(const std::string& root) {
    engine::EngineConfig config;
    config.assetsRoot = root;
    return std::make_unique<engine::Engine>(config);
  }
  static void ResetBuckets() {
    engine::ResetRunState();
    SetLanguageBucketSource({});
  }

  std::unique_ptr<engine::Engine> engine_;
};
