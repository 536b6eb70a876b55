/*
 * Works out which levels a run will play and has the solver find a way through each, so that the
 * auto-player has its strokes ready when it meets them. PlanLevels drives the rest: it takes the
 * level of a fixture scene if the scene names one, otherwise it walks the level numbers on from
 * the stored one. It then solves each distinct prefab once and, when asked, hangs bonus plans on
 * the levels whose offer will be accepted. The settings store is only read, and no state is kept
 * from one call to the next.
 */
#include "app/bot/level_plans.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "app/bot/bot_options.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "game/game_manager.h"
#include "game/princess_popup.h"
#include "game/stored_keys.h"
#include "game/stored_progress.h"
#include "tools/solver/solver.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace bot {

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Parses without exceptions: broken JSON comes back as a discarded value and so as false, just
// like a file that does not open. Use `out` only after true, since a failed parse has already
// overwritten it.
bool ReadJson(const fs::path& file, json& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out = json::parse(in, nullptr, false);
  return !out.is_discarded();
}

// The scene file of a scene name: scenes/<name>.scene, matched without case.
fs::path SceneFile(const fs::path& assets, const std::string& scene) {
  // Only the last part of the scene name counts, so "Levels/Main" finds main.scene. With no such
  // folder the error code leaves the loop empty and the result is an empty path.
  const fs::path folder = assets / "scenes";
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
    if (Lower(entry.path().stem().string()) == Lower(fs::path(scene).filename().string()) &&
        entry.path().extension() == ".scene")
      return entry.path();
  return {};
}

// The "level" field of the first FixtureScene component in a scene's objects.
std::string FindFixtureLevel(const json& node) {
  if (node.is_object()) {
    const auto type = node.find("type");
    const auto fields = node.find("fields");
    if (type != node.end() && type->is_string() && *type == "FixtureScene" && fields != node.end() &&
        fields->is_object()) {
      const auto level = fields->find("level");
      if (level != fields->end() && level->is_string()) return level->get<std::string>();
    }
    // Searches depth first, and also goes on below a FixtureScene whose level is not a string. An
    // empty result means "not found", so the search moves on to the next child.
    for (const auto& [key, value] : node.items())
      if (std::string found = FindFixtureLevel(value); !found.empty()) return found;
  } else if (node.is_array()) {
    for (const json& value : node)
      if (std::string found = FindFixtureLevel(value); !found.empty()) return found;
  }
  return "";
}

// The keys under which skins are looked up in the store. A table that cannot be read gives an
// empty list, which makes the player own no skins, and rows without a string key are passed over.
std::vector<std::string> SkinKeys(const fs::path& assets) {
  std::vector<std::string> keys;
  json table;
  if (!ReadJson(assets / "config" / "skinitemtemplatedata.json", table) || !table.is_array()) return keys;
  for (const json& row : table)
    if (row.is_object() && row.contains("key") && row["key"].is_string()) keys.push_back(row["key"]);
  return keys;
}

}  // namespace

StoredProgress ReadStoredProgress(const engine::PrefsStore& store, const fs::path& assets) {
  StoredProgress p;
  // The game reads them the same way (and says what it makes of odd values).
  p.level = stored_progress::Level(store, false);
  p.loop = stored_progress::Loop(store, false);
  // A key that is absent reads as 0, so just the skins stored with another value count as owned.
  for (const std::string& key : SkinKeys(assets))
    if (store.GetInt(key, 0) != 0) p.ownedSkins.push_back(key);
  return p;
}

std::vector<int32_t> LevelSequence(int32_t from, int count, int32_t levelCount) {
  std::vector<int32_t> levels;
  int32_t level = from;
  for (int i = 0; i < count; ++i) {
    levels.push_back(level);
    // With 30 levels, four from 29 on are 29, 30, 3, 4: levels 1 and 2 do not come round again.
    level = level + 1 > levelCount ? 3 : level + 1;
  }
  return levels;
}

std::string FixtureLevelOf(const fs::path& assets, const std::string& scene) {
  const fs::path file = SceneFile(assets, scene);
  json doc;
  if (file.empty() || !ReadJson(file, doc)) return "";
  return FindFixtureLevel(doc);
}

fs::path PrefabFile(const fs::path& assets, const std::string& contentPath) {
  // Only the content path is lowered, the assets root keeps its case: "Prefabs/Level/level3"
  // becomes prefabs/level/level3.prefab below it.
  return assets / (Lower(contentPath) + ".prefab");
}

// Appends to `plans` as it goes, so after false the list may already hold the levels planned
// before the failing one.
bool PlanLevels(const PlanRequest& request, std::vector<LevelPlan>& plans, std::string& error) {
  const StoredProgress progress = ReadStoredProgress(request.store, request.assets);
  std::vector<std::pair<int32_t, std::string>> wanted;  // (stored level, content path)
  if (std::string fixture = FixtureLevelOf(request.assets, request.scene); !fixture.empty()) {
    // A fixture scene is planned as one level, whatever request.levels says. Its number 0 also
    // keeps it out of the princess offers below.
    wanted.emplace_back(0, fixture);
  } else {
    // The game skips a level whose prefab is there but cannot be read for the next one.
    int32_t level = progress.level;
    // The step takes the second entry of a sequence of two, so 30 is followed by 3. `skipped`
    // counts unreadable prefabs in a row; without that limit the loop would not end when none can
    // be read.
    for (int skipped = 0; static_cast<int>(wanted.size()) < request.levels;
         level = LevelSequence(level, 2, GameManager::levelCount).back()) {
      const std::string path = "Prefabs/Level/level" + std::to_string(level);
      const fs::path file = PrefabFile(request.assets, path);
      json doc;
      // A missing prefab is kept in the list on purpose: the skip is for files that exist but do
      // not parse, and the solving loop below reports the missing one as an error.
      if (!fs::exists(file) || ReadJson(file, doc)) {
        wanted.emplace_back(level, path);
        skipped = 0;
        continue;
      }
      if (++skipped >= GameManager::levelCount) {
        error = "no level prefab can be read";
        return false;
      }
      Report("Bot: " + path + " cannot be read; the game skips it");
    }
  }

  std::map<std::string, solver::Plan> solved;  // by content path: levels repeat in loops
  for (const auto& [level, path] : wanted) {
    auto known = solved.find(path);
    if (known == solved.end()) {
      solver::SolveOptions options;
      options.assetsRoot = request.assets;
      options.levelFile = PrefabFile(request.assets, path);
      options.seed = request.seed;
      options.ownedSkins = progress.ownedSkins;
      if (!fs::exists(options.levelFile)) {
        error = "no level prefab " + options.levelFile.string() + " for " + path;
        return false;
      }
      solver::SolveResult result = solver::Solve(options);
      if (!result.solved) {
        error = "no way to finish " + path + " was found: " + result.reason;
        return false;
      }
      Report("Bot: planned " + path + ": " + std::to_string(result.plan.placements()) + " placements in " +
             std::to_string(result.plan.visits.size()) + " visit(s)");
      known = solved.emplace(path, std::move(result.plan)).first;
    }
    // Each entry gets its own copy of the plan, as the cached one may serve the same level again
    // in a later loop.
    plans.push_back({level, known->second, nullptr});
  }
  if (!request.princess) return true;
  // The offers: odd levels 3..29 whose offer this loop has not taken, once each.
  std::map<int32_t, std::shared_ptr<solver::Plan>> layouts;
  std::set<int32_t> offered;
  for (LevelPlan& lp : plans) {
    const int32_t n = lp.level;
    if (n < PrincessPopup::kFirstLevel || n > PrincessPopup::kLastLevel || n % 2 == 0) continue;
    // The insert comes last, so a level enters the set only when its offer is open. In a run of 31
    // levels from 5, level 5 comes again as the 29th entry; that one keeps a null princessPlan,
    // and AnswerPrincessOffer refuses where there is no plan.
    if (request.store.GetInt(kPrincessLevelTaken.For(n).key, 0) == 1 || !offered.insert(n).second) continue;
    const int32_t layout = PrincessPopup::LayoutOf(PrincessPopup::PrincessLevelOf(n));
    // Offers with the same layout share one solved plan through the shared pointer.
    auto known = layouts.find(layout);
    if (known == layouts.end()) {
      solver::SolveOptions options;
      options.assetsRoot = request.assets;
      options.levelFile = PrefabFile(request.assets, "Prefabs/PrincessLevel/level" + std::to_string(layout));
      options.seed = request.seed;
      solver::SolveResult result = solver::Solve(options);
      if (!result.solved) {
        error = "no way to finish princess layout " + std::to_string(layout) + " was found: " + result.reason;
        return false;
      }
      Report("Bot: planned Prefabs/PrincessLevel/level" + std::to_string(layout) + ": " +
             std::to_string(result.plan.placements()) + " placements");
      known = layouts.emplace(layout, std::make_shared<solver::Plan>(std::move(result.plan))).first;
    }
    lp.princessPlan = known->second;
  }
  return true;
}

}  // namespace bot
