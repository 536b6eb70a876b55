// sound_gen: writes every clip the sound table names (and the common button
// click) as audio/<name>.wav into the build's content root.
//
//   sound_gen --table assets/config/soundtemplatedata.json --out build/assets/audio
//             [--stamp build/assets/audio/sound_gen.stamp]
//
// A clip name without a recipe here stops the build with its row's key, so
// the table and the generator cannot drift apart.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "recipes.h"
#include "wav_file.h"

namespace fs = std::filesystem;

namespace {

// The clip names of the table in order of first use, "button" included.
bool ClipNames(const fs::path& table, std::vector<std::string>& names) {
  std::ifstream in(table);
  nlohmann::json rows = nlohmann::json::parse(in, nullptr, false);
  if (!rows.is_array()) {
    std::fprintf(stderr, "sound_gen: %s is not a JSON array of rows\n", table.string().c_str());
    return false;
  }
  std::set<std::string> seen;
  auto add = [&](const std::string& name, const std::string& key) {
    if (name.empty()) {
      std::fprintf(stderr, "sound_gen: row '%s' names an empty clip\n", key.c_str());
      return false;
    }
    if (!sound_gen::FindRecipe(name)) {
      std::fprintf(stderr, "sound_gen: no recipe for clip '%s' (row '%s')\n", name.c_str(), key.c_str());
      return false;
    }
    if (seen.insert(name).second) names.push_back(name);
    return true;
  };
  bool ok = add("button", "Common:button");
  for (const auto& row : rows) {
    std::string key = row.value("key", std::string());
    std::string list = row.value("Name", std::string());
    size_t from = 0;
    while (true) {
      size_t colon = list.find(':', from);
      ok = add(list.substr(from, colon - from), key) && ok;
      if (colon == std::string::npos) break;
      from = colon + 1;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path table, outDir, stamp;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--table")
      table = argv[i + 1];
    else if (flag == "--out")
      outDir = argv[i + 1];
    else if (flag == "--stamp")
      stamp = argv[i + 1];
  }
  if (table.empty() || outDir.empty()) {
    std::fprintf(stderr, "usage: sound_gen --table <soundtemplatedata.json> --out <dir> [--stamp <file>]\n");
    return 2;
  }
  std::vector<std::string> names;
  try {
    if (!ClipNames(table, names)) return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sound_gen: %s: %s\n", table.string().c_str(), e.what());
    return 1;
  }
  std::error_code ec;
  fs::create_directories(outDir, ec);
  for (const std::string& name : names) {
    sound_gen::Buffer clip = sound_gen::FindRecipe(name)->make();
    fs::path file = outDir / (name + ".wav");
    if (!sound_gen::WriteWav(file, clip)) {
      std::fprintf(stderr, "sound_gen: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  if (!stamp.empty()) std::ofstream(stamp) << names.size() << " clips\n";
  std::printf("sound_gen: %zu clips in %s\n", names.size(), outDir.string().c_str());
  return 0;
}
