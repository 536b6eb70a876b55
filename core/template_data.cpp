#include "core/template_data.h"

#include "engine/log.h"
#include "engine/resources.h"

using namespace engine;

bool TemplateDataBase::LoadRows(std::string_view path, const std::function<void(Archive&)>& readRow) {
  std::optional<Json> table = Resources::LoadTable(path);
  if (!table) {
    // The store has said what is wrong with the file, if it was there.
    Debug::LogError(std::string(path) + " format not RIGHT or not EXIST!");
    return false;
  }
  // A bad row is skipped with one line naming the table, the row and the
  // field; the other rows stay.
  size_t i = 0;
  for (Json& record : *table) {
    std::string where = std::string(path) + " row " + std::to_string(i++);
    if (!record.is_object()) {
      Debug::LogError(where + ": expected a record; the row is skipped");
      continue;
    }
    if (auto key = record.find("key"); key != record.end() && key->is_string())
      where += " (key \"" + key->get<std::string>() + "\")";
    try {
      Archive ar(record, true, nullptr, where);
      readRow(ar);
    } catch (const std::exception& e) {  // SerializeError: a field of the wrong type
      Debug::LogError(std::string(e.what()) + "; the row is skipped");
    }
  }
  return true;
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
