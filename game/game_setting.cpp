/*
 * Passes typed settings straight to engine::PlayerPrefs and keeps no copy, so each get reads the
 * store again.
 */
#include "game/game_setting.h"

#include "engine/player_prefs.h"

void GameSetting::SetConfig(const std::string& name, const std::string& value) {
  engine::PlayerPrefs::SetString(name, value);
  engine::PlayerPrefs::Save();
}

// A null value is stored as an empty string, since building std::string from a null pointer is
// undefined.
void GameSetting::SetConfig(const std::string& name, const char* value) {
  SetConfig(name, std::string(value ? value : ""));
}

void GameSetting::SetConfig(const std::string& name, int32_t value) {
  engine::PlayerPrefs::SetInt(name, value);
  engine::PlayerPrefs::Save();
}

// Pass 0.5f, not 0.5: a double converts equally well to int32_t and float, so the call would not
// compile.
void GameSetting::SetConfig(const std::string& name, float value) {
  engine::PlayerPrefs::SetFloat(name, value);
  engine::PlayerPrefs::Save();
}

std::string GameSetting::GetConfig(const std::string& name, const std::string& defaultValue) {
  return engine::PlayerPrefs::GetString(name, defaultValue);
}

int32_t GameSetting::GetConfig_Int(const std::string& name, int32_t defaultValue) {
  return engine::PlayerPrefs::GetInt(name, defaultValue);
}

float GameSetting::GetConfig_Float(const std::string& name, float defaultValue) {
  return engine::PlayerPrefs::GetFloat(name, defaultValue);
}
