// A stored setting named once: its key string, its type, the value an absent
// key reads as and, for numbers, the range a stored value must lie in. Reads
// go through here so that a value of another type or out of range reads as
// the default, with one log line per key and run.
//
//   inline constexpr StoredIntKey kPlayerLevel{"TidyNest_PlayerLevel", 1, 1, 30};
//   int32_t level = ReadInt(kPlayerLevel);
//
// Keys that carry a number or a name ("start{0}", "{0}_{1}") are patterns:
// ReadInt(kStarRecord.For(n)).
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

struct StoredIntKey {
  const char* key;
  int32_t defaultValue;
  int32_t min = INT32_MIN;
  int32_t max = INT32_MAX;
};

struct StoredStringKey {
  const char* key;
  const char* defaultValue;
};

// One key of a pattern, with the pattern's default and range.
struct StoredIntKeyFor {
  std::string key;
  int32_t defaultValue;
  int32_t min;
  int32_t max;
};

// Keys made by filling "{0}" (and "{1}") of `pattern`.
struct StoredIntPattern {
  const char* pattern;
  int32_t defaultValue;
  int32_t min = INT32_MIN;
  int32_t max = INT32_MAX;

  StoredIntKeyFor For(std::string_view arg0, std::string_view arg1 = {}) const;
  StoredIntKeyFor For(int32_t arg0) const;
  StoredIntKeyFor For(const std::string& arg0) const { return For(std::string_view(arg0)); }
  StoredIntKeyFor For(const char* arg0) const { return For(std::string_view(arg0)); }
};

// The stored int, or the key's default when it is absent, of another type or
// outside min..max (the last two logged once per key and run).
int32_t ReadInt(const StoredIntKey& key);
int32_t ReadInt(const StoredIntKeyFor& key);
void WriteInt(const StoredIntKey& key, int32_t value);
void WriteInt(const StoredIntKeyFor& key, int32_t value);
bool IsStored(const StoredIntKey& key);
bool IsStored(const StoredIntKeyFor& key);

// The stored text, or the default when it is absent or not text (logged once).
std::string ReadString(const StoredStringKey& key);
void WriteString(const StoredStringKey& key, const std::string& value);
