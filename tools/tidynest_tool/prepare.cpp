/*
 * Rewrites one prefab file through the engine: the text is parsed, instantiated with waking
 * suspended, refreshed by PrepareTree and saved over the source. Each call builds its own engine
 * and resets the tables, so files can be prepared one after another. Failures before the save
 * leave the file untouched.
 */
#include "tools/tidynest_tool/prepare.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "core/basket_controller.h"
#include "core/config_tables.h"
#include "core/core_components.h"
#include "core/item_base.h"
#include "core/level_controller.h"
#include "engine/engine.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefab.h"

namespace {

// The operations, on a tree that has not woken: authoring never runs the
// components' start-up code, so nothing of play leaks into the file.
void PrepareTree(engine::GameObject& root) {
  // Only a root with a LevelController gets this step; items and basket rows are refreshed in
  // other prefabs too.
  if (auto* level = root.GetComponent<LevelController>()) level->RefreshWardrobe();
  for (ItemBase* item : root.GetComponentsInChildren<ItemBase>(true)) item->RefreshCollider();
  for (BasketController* row : root.GetComponentsInChildren<BasketController>(true)) row->RefreshBaskets();
}

// Info lines are dropped; the rest are printed but never change the exit code.
void ReportLog(const engine::LogCapture& log, const std::filesystem::path& file, std::ostream& err) {
  for (const engine::LogLine& line : log.lines())
    if (line.level != engine::LogLevel::Info) err << file.string() << ": " << line.text << "\n";
}

}  // namespace

int PrepareFile(const std::filesystem::path& assets, const std::filesystem::path& file, std::ostream& err) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    err << file.string() << ": cannot be read\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  // Closed before the save below opens the same path for writing.
  in.close();

  engine::LogCapture log;
  engine::EngineConfig config;
  config.assetsRoot = assets;
  engine::Engine e(config);
  ResetAllTables();
  RegisterCoreComponents();

  std::string error;
  std::shared_ptr<engine::Prefab> prefab = engine::Prefab::Parse(text.str(), "", error);
  if (!prefab) {
    err << file.string() << ": not a prefab: " << error << "\n";
    return 1;
  }
  // Must come before Instantiate, or components could wake while the tree is built.
  e.SuspendWake();
  engine::GameObject* root = engine::Instantiate(*prefab);
  if (!root) {
    ReportLog(log, file, err);
    err << file.string() << ": the prefab cannot be built\n";
    return 1;
  }
  PrepareTree(*root);
  const bool saved = engine::SavePrefab(*root, file);
  // The tree goes while the engine `e` still exists.
  engine::DestroyImmediate(root);
  ResetAllTables();
  // Reported after the save, so messages from building, preparing and saving all appear, even when
  // the save failed.
  ReportLog(log, file, err);
  if (!saved) {
    err << file.string() << ": cannot be written\n";
    return 1;
  }
  return 0;
}
