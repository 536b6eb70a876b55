// Finds a way to finish a level: a sequence of placements (basket, wardrobe,
// cells) that puts every basket item into the wardrobes and leaves every
// wardrobe full. The search drives the game's own code: the level is played
// headless, each candidate is a pointer position over the open wardrobe, the
// event system says what lies under it, and the wardrobe's own drag handler
// decides what (if anything) it places. Placements are taken back by sending
// the item back to its basket, the way revert mode does. The search is a
// depth-first one over (basket, wardrobe, pointer position) choices, lower
// and farther cells first so columns fill bottom-up and back to front, with
// the states already known to fail remembered.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/solver/plan.h"

namespace solver {

struct SolveOptions {
  std::filesystem::path assetsRoot;     // content root of the level's tables and items
  std::filesystem::path levelFile;      // the level prefab file
  uint64_t seed = 1;                    // the engine's random seed (random skins)
  std::vector<std::string> ownedSkins;  // "{kind}_{n}" skins the player owns
  int maxPlacements = 200000;           // placements tried before giving up
};

struct SolveResult {
  bool solved = false;
  std::string reason;  // why not, when not
  Plan plan;
  int placementsTried = 0;
};

// Plays the level in an engine of its own (made and dropped here).
SolveResult Solve(const SolveOptions& options);

}  // namespace solver
