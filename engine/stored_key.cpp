/*
 * Reads and writes preferences through key descriptors, falling back to a key's default when the
 * stored value can't be used. Patterns become concrete keys through Fill, and both ReadInt
 * overloads end in Read. Rejected numbers and texts share one set of reported keys, which limits
 * the logging; writes go to PlayerPrefs unchecked.
 */
#include "engine/stored_key.h"

#include <set>

#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/run_state.h"

namespace {

std::set<std::string>& Reported() {
  static std::set<std::string> reported;
  return reported;
}

// Only the key is remembered, so a second problem with the same key, even a different one, stays
// silent until the set is cleared.
void ReportOnce(const std::string& key, const std::string& message) {
  if (Reported().insert(key).second) engine::Debug::LogWarning(message);
}

std::string Fill(std::string_view pattern, std::string_view arg0, std::string_view arg1) {
  std::string out;
  out.reserve(pattern.size() + arg0.size() + arg1.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A single pass over the pattern: "{0}_{1}" with 3 and 7 gives "3_7". Inserted text is not
    // scanned again, so braces inside an argument stay as they are.
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
        (pattern[i + 1] == '0' || pattern[i + 1] == '1')) {
      out += pattern[i + 1] == '0' ? arg0 : arg1;
      i += 2;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

int32_t Read(const std::string& key, int32_t defaultValue, int32_t min, int32_t max) {
  // Two reads with different fallbacks tell a stored int from one of another
  // type; the second read happens only for a value equal to the first fallback.
  const int32_t value = engine::PlayerPrefs::GetInt(key, INT32_MIN);
  // A stored INT32_MIN comes back from both reads and goes on to the range check; an absent key
  // returns each fallback in turn and gets the default without a log line.
  if (value == INT32_MIN && engine::PlayerPrefs::GetInt(key, INT32_MAX) == INT32_MAX) {
    if (engine::PlayerPrefs::HasKey(key))
      ReportOnce(key, "stored \"" + key + "\" is not a whole number; using " + std::to_string(defaultValue));
    return defaultValue;
  }
  if (value < min || value > max) {
    ReportOnce(key, "stored \"" + key + "\" = " + std::to_string(value) + " is outside " +
                        std::to_string(min) + ".." + std::to_string(max) + "; using " +
                        std::to_string(defaultValue));
    return defaultValue;
  }
  return value;
}

}  // namespace

StoredIntKeyFor StoredIntPattern::For(std::string_view arg0, std::string_view arg1) const {
  return {Fill(pattern, arg0, arg1), defaultValue, min, max};
}

StoredIntKeyFor StoredIntPattern::For(int32_t arg0) const {
  // The temporary string lives until the whole expression ends, and Fill has copied its characters
  // by then.
  return For(std::string_view(std::to_string(arg0)));
}

int32_t ReadInt(const StoredIntKey& key) { return Read(key.key, key.defaultValue, key.min, key.max); }
int32_t ReadInt(const StoredIntKeyFor& key) { return Read(key.key, key.defaultValue, key.min, key.max); }
void WriteInt(const StoredIntKey& key, int32_t value) { engine::PlayerPrefs::SetInt(key.key, value); }
void WriteInt(const StoredIntKeyFor& key, int32_t value) { engine::PlayerPrefs::SetInt(key.key, value); }
bool IsStored(const StoredIntKey& key) { return engine::PlayerPrefs::HasKey(key.key); }
bool IsStored(const StoredIntKeyFor& key) { return engine::PlayerPrefs::HasKey(key.key); }

std::string ReadString(const StoredStringKey& key) {
  // A marker rather than "" as the fallback, so that a stored empty text is returned as it is.
  static const std::string kMissing = std::string("\x01missing");
  const std::string value = engine::PlayerPrefs::GetString(key.key, kMissing);
  if (value != kMissing) return value;
  if (engine::PlayerPrefs::HasKey(key.key))
    ReportOnce(key.key,
               std::string("stored \"") + key.key + "\" is not text; using \"" + key.defaultValue + "\"");
  return key.defaultValue;
}

void WriteString(const StoredStringKey& key, const std::string& value) {
  engine::PlayerPrefs::SetString(key.key, value);
}

TN_RUN_STATE("stored key reports", [] { Reported().clear(); });
