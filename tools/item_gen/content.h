// Everything the generator writes, as files relative to the content root:
// the models and materials of every kind and skin, those that the look
// tables name for basket objects "1" to "8", the item, ghost and skin
// prefabs and the skin table.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/item_gen/tables.h"

namespace item_gen {

// Basket objects "1" .. this many get their looks made.
inline constexpr int kBasketObjects = 8;

using Files = std::map<std::string, std::string>;  // relative path -> text

// Models, materials and the skin table.
void AddModelsAndMaterials(const std::vector<KindRow>& kinds, const std::vector<SkinRow>& skins, Files& out);

// The prefabs, built as live objects and written by the engine, so that
// they read back as they are. `root` must already hold the models and
// materials. False with `error` when one does not build.
bool AddPrefabs(const std::vector<KindRow>& kinds, const std::vector<SkinRow>& skins,
                const std::filesystem::path& root, Files& out, std::string& error);

// The folders (relative to the content root) that hold only generated files.
const std::vector<std::string>& GeneratedFolders();

std::string Lower(std::string text);

}  // namespace item_gen
