// Plays a dressing level through pointer events the way a person would: for
// each basket of pieces, a tap on the basket, then one press on the wall
// beside the forms and a drag across every form that still wants that
// piece. The level counts as finished when every piece it asks for is worn.
#pragma once

#include <filesystem>

#include "tools/solver/solver.h"

namespace solver {

// Whether the prefab file's root is a dressing level (a SpecialLevelController).
bool IsDressingLevel(const std::filesystem::path& levelFile);

// Plays the dressing level in an engine of its own (made and dropped here).
SolveResult SolveDressing(const SolveOptions& options);

}  // namespace solver
