/*
 * Reads and writes typed integer settings through PlayerPrefs, the key supplying the default.
 */
#include "platform/analytics/analytics_keys.h"

#include "engine/player_prefs.h"

int32_t ReadInt(const StoredIntKey& key) { return engine::PlayerPrefs::GetInt(key.key, key.defaultValue); }

void WriteInt(const StoredIntKey& key, int32_t value) { engine::PlayerPrefs::SetInt(key.key, value); }
