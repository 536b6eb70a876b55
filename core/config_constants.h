// Which bucket of a configuration table's index a lookup reads first.
#pragma once

#include <functional>
#include <string>

struct ConfigConstants {
  // A bucket name that lookups try before the language bucket; empty by
  // default and nothing in the game sets it.
  static inline std::string customKey;
};

// The language bucket: the language of the framework settings record in lower
// case ("english" for English). The settings record supplies the language
// through SetLanguageBucketSource once it loads; until then, and whenever the
// source is cleared, this is "english".
std::string CurrentLanguageBucket();

// Installs (or, with an empty function, clears) the supplier of the current
// language's name; its answer is lower-cased.
void SetLanguageBucketSource(std::function<std::string()> source);
