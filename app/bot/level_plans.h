// The auto-player's plans, made before the game's engine starts (there is
// one engine at a time): which levels the run will play, read from the
// stored progress, and for each a way to finish it found by the solver on
// the level's prefab file, with the game's seed and the skins the player
// owns. The plan's world points are what the auto-player aims at; it sees
// them through the live camera when it plays.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tools/solver/plan.h"

namespace engine {
class PrefsStore;
}

namespace bot {

struct StoredProgress {
  int32_t level = 1;  // 1..levelCount
  int32_t loop = 0;
  std::vector<std::string> ownedSkins;  // "{kind}_{n}"
};

struct LevelPlan {
  int32_t level = 0;  // stored level number; 0 for the level of a fixture scene
  solver::Plan plan;  // plan.level: the level object's name
  // With --bot-princess: the plan of the bonus level this level offers
  // (its layout's), played when the offer is accepted.
  std::shared_ptr<solver::Plan> princessPlan;
};

// The progress the game will play from `store` (the game's defaults when absent).
StoredProgress ReadStoredProgress(const engine::PrefsStore& store, const std::filesystem::path& assets);

// `count` levels from `from` on, in the order the game plays them: after
// `levelCount` comes level 3 again.
std::vector<int32_t> LevelSequence(int32_t from, int count, int32_t levelCount = 30);

// The content path of the level a fixture scene shows (the "level" field of
// its FixtureScene), or "" when the scene is not a fixture scene.
std::string FixtureLevelOf(const std::filesystem::path& assets, const std::string& scene);

// The prefab file of a content path ("Prefabs/Level/level3").
std::filesystem::path PrefabFile(const std::filesystem::path& assets, const std::string& contentPath);

struct PlanRequest {
  std::filesystem::path assets;
  const engine::PrefsStore& store;  // the game's settings store
  std::string scene;
  uint64_t seed = 1;
  int levels = 1;
  // Also plans the princess layouts of the offers the run will accept.
  bool princess = false;
};

// Plans every level the run will play; false with `error` when a level has
// no prefab or the solver finds no way to finish it.
bool PlanLevels(const PlanRequest& request, std::vector<LevelPlan>& plans, std::string& error);

}  // namespace bot
