// PlayerPrefs: the settings store of the running engine, as game code calls it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/prefs.h"

namespace engine::PlayerPrefs {
void SetInt(const std::string& key, int32_t value);
int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
void SetFloat(const std::string& key, float value);
float GetFloat(const std::string& key, float defaultValue = 0.0f);
void SetString(const std::string& key, const std::string& value);
std::string GetString(const std::string& key, const std::string& defaultValue = "");
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
void Save();

// Writes made while one lives commit together (PrefsStore::Batch on the
// running engine's store).
class Batch {
 public:
  Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

 private:
  PrefsStore::Batch batch_;
};
}  // namespace engine::PlayerPrefs
