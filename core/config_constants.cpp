/*
 * Supplies the lower-case language name used as a table bucket, asking the installed source on
 * each call.
 */
#include "core/config_constants.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/run_state.h"

namespace {
std::function<std::string()>& LanguageSource() {
  // Built on first use, so it can be set during static initialisation.
  static std::function<std::string()> source;
  return source;
}
}  // namespace

std::string CurrentLanguageBucket() {
  const auto& source = LanguageSource();
  if (!source) return "english";
  std::string name = source();
  // std::tolower requires a non-negative value, hence unsigned char.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

void SetLanguageBucketSource(std::function<std::string()> source) { LanguageSource() = std::move(source); }

TN_RUN_STATE("ConfigConstants", [] { ConfigConstants::customKey.clear(); });
