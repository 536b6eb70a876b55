/*
 * Forwards each settings call to the store of the engine that Engine::Current() returns. No store
 * is kept here, so a call made after the current engine has changed reaches the new engine's
 * store.
 */
#include "engine/player_prefs.h"

#include "engine/engine.h"
#include "engine/prefs.h"

namespace engine::PlayerPrefs {
namespace {
PrefsStore& Store() { return Engine::Current().prefs(); }
}  // namespace

void SetInt(const std::string& key, int32_t value) { Store().SetInt(key, value); }
int32_t GetInt(const std::string& key, int32_t defaultValue) { return Store().GetInt(key, defaultValue); }
void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
float GetFloat(const std::string& key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
std::string GetString(const std::string& key, const std::string& defaultValue) {
  return Store().GetString(key, defaultValue);
}
bool HasKey(const std::string& key) { return Store().HasKey(key); }
void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void DeleteAll() { Store().DeleteAll(); }
void Save() { Store().Save(); }
// The store is looked up once, when the batch is made, unlike the functions above, which look it
// up on each call.
Batch::Batch() : batch_(Store()) {}
}  // namespace engine::PlayerPrefs
