// Typed accessors over the settings store; every set is saved at once.
#pragma once

#include <cstdint>
#include <string>

class GameSetting {
 public:
  static void SetConfig(const std::string& name, const std::string& value);
  static void SetConfig(const std::string& name, const char* value);
  static void SetConfig(const std::string& name, int32_t value);
  static void SetConfig(const std::string& name, float value);
  // The stored value, or defaultValue when absent (or stored as another type).
  static std::string GetConfig(const std::string& name, const std::string& defaultValue);
  static int32_t GetConfig_Int(const std::string& name, int32_t defaultValue);
  static float GetConfig_Float(const std::string& name, float defaultValue);
};
