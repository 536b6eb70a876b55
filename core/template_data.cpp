/*
 * Holds the row loading and key handling that the table templates share. LoadRows wraps each JSON
 * record in a reading Archive and passes it to the caller's callback, while the join and match
 * helpers define the colon-separated keys used for lookups.
 */
#include "core/template_data.h"

#include "engine/log.h"
#include "engine/resources.h"

using namespace engine;

bool TemplateDataBase::LoadRows(std::string_view path, const std::function<void(Archive&)>& readRow) {
  const std::string failed = std::string(path) + " format not RIGHT or not EXIST!";
  std::string problem;  // what is wrong with a row; the store reports unreadable files itself
  std::optional<Json> table = Resources::LoadTable(path);
  if (table) {
    size_t i = 0;
    for (Json& record : *table) {
      std::string where = std::string(path) + " row " + std::to_string(i++);
      if (!record.is_object()) {
        // One bad record ends the load and fails the whole table, so callers must drop rows
        // already read.
        problem = where + ": expected a record";
        break;
      }
      try {
        Archive ar(record, true, nullptr, where);
        readRow(ar);
      } catch (const std::exception& e) {  // SerializeError: a field of the wrong type
        problem = e.what();
        break;
      }
    }
    if (problem.empty()) return true;
  }
  Debug::LogError(failed);
  if (!problem.empty()) Debug::LogWarning(problem);
  return false;
}

void TemplateDataBase::LogDuplicateKey(const std::string& path, const std::string& key) {
  Debug::LogError(path + ": duplicate key \"" + key + "\"; no lookup in this table can answer");
}

std::string TemplateDataBase::JoinKey(std::initializer_list<std::string_view> parts) {
  std::string key;
  bool first = true;
  for (std::string_view part : parts) {
    if (!first) key += ':';
    key += part;
    first = false;
  }
  return key;
}

// The closing colon marks a part boundary: "level3" gives "level3:", which "level30" does not
// begin with.
std::string TemplateDataBase::JoinPrefix(std::initializer_list<std::string_view> parts) {
  std::string prefix;
  for (std::string_view part : parts) {
    prefix += part;
    prefix += ':';
  }
  return prefix;
}

bool TemplateDataBase::MatchesPrefix(std::string_view key, std::string_view prefix) {
  if (key.size() >= prefix.size()) return key.starts_with(prefix);
  // Only the ":" after the key is left to match.
  return key.size() + 1 == prefix.size() && prefix.back() == ':' && prefix.starts_with(key);
}
