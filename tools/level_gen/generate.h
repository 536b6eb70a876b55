// Everything the level generator writes, as files relative to the content
// root: the level prefabs, the wardrobe table (and its authoring copy), the
// basket table and the wardrobes' meshes and materials.
#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

namespace level_gen {

using Files = std::map<std::string, std::string>;  // relative path -> text

// Builds every level whose item kinds have their prefabs under `assets`
// (the others are left out with a line on `err`), reading the item table,
// the item prefabs and the existing tables there and the basket pictures'
// sizes under `sprites`. False (with the reasons on `err`) when a level is
// not exact. With `report`, where each wardrobe shows.
bool Generate(const std::filesystem::path& assets, const std::filesystem::path& sprites, Files& out,
              std::ostream& err, std::ostream* report = nullptr);

// Writes the files under `root`; false (with the reason on `err`) when one cannot be written.
bool WriteFiles(const std::filesystem::path& root, const Files& files, std::ostream& err);

}  // namespace level_gen
