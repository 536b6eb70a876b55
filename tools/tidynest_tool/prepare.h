// `tidynest-tool prepare`: the content-preparation operations that level
// content gets when it is authored, run on prefab files and written back.
#pragma once

#include <filesystem>
#include <iosfwd>

// Prepares one prefab file against the content root `assets` (its tables
// and item templates) and writes it back in place: a level's controller
// collects and numbers its wardrobes and sizes their colliders from the
// wardrobe table, every item sizes its hit box from the items table, and
// every basket row lays its baskets out. Returns the exit code: 0 when
// written, nonzero (with the reason on `err`) when the file does not load or
// cannot be written. Table problems are reported on `err` but do not fail.
int PrepareFile(const std::filesystem::path& assets, const std::filesystem::path& file, std::ostream& err);
