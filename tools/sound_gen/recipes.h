// Every clip the generator can make, by the clip name the sound table uses
// (the file written is audio/<name>.wav).
#pragma once

#include <string_view>
#include <vector>

#include "synth.h"

namespace sound_gen {

struct Recipe {
  std::string_view name;
  Buffer (*make)();
};

const std::vector<Recipe>& Recipes();
// nullptr when no clip of that name is made here.
const Recipe* FindRecipe(std::string_view name);

}  // namespace sound_gen
