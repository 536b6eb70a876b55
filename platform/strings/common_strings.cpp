// Common's localised strings and once-only prompts.
#include <algorithm>
#include <cctype>
#include <memory>

#include "content/resources_manager.h"
#include "content/setting_asset.h"
#include "content/system_language.h"
#include "engine/game_object.h"
#include "engine/instantiate.h"
#include "engine/player_prefs.h"
#include "engine/prefab.h"
#include "engine/ui/text.h"
#include "platform/sound/common.h"
#include "platform/strings/prompt_keys.h"
#include "platform/strings/strings_native.h"
#include "platform/strings/strings_template.h"

namespace {

constexpr const char* kRateMessage =
    "If you like this game please rate it to keep free updates coming. Thanks!";

// The name must be lower case because StringsTemplate::TextFor compares it exactly with names such
// as "french". Without a settings record the language is English.
std::string LanguageName() {
  std::shared_ptr<SettingAsset> settings = SettingReader::Record();
  std::string name = SystemLanguageName(settings ? settings->Language : SystemLanguage::English);
  // The lambda takes unsigned char because std::tolower is undefined for negative char values.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

// Runs `prompt` once ever, marked under `key`.
bool Once(const char* key, void (*prompt)()) {
  // Any non-zero value counts as done, not just 1.
  if (engine::PlayerPrefs::GetInt(key, 0) != 0) return false;
  prompt();
  // The marker is written only after the prompt returns, so a prompt that throws leaves it unset
  // and runs again on the next call.
  engine::PlayerPrefs::SetInt(key, 1);
  engine::PlayerPrefs::Save();
  return true;
}

}  // namespace

// An unknown key gives "", while a known key that lacks a text in the current language gives the
// English one.
std::string Common::GetString(const std::string& key) {
  const StringsTemplate* row = StringsTemplate::Tem(key);
  return row ? row->TextFor(LanguageName()) : std::string();
}

// Text objects whose name starts with "@" are filled from the string table. The whole name, "@"
// included, is the key, so a name without a row leaves its text empty.
engine::GameObject* Common::InstantiateDump(const std::string& path, engine::Transform* parent) {
  auto prefab = ResourcesManager::Load<engine::Prefab>(path);
  if (!prefab) return nullptr;
  engine::GameObject* go = engine::Instantiate(*prefab, parent);
  if (!go) return nullptr;
  for (engine::Text* text : go->GetComponentsInChildren<engine::Text>(true))
    if (text->gameObject().name().starts_with("@")) text->SetText(GetString(text->gameObject().name()));
  return go;
}

bool Common::ShowFirstTimeRate() {
  // The lambda must capture nothing, since Once takes a plain function pointer.
  return Once(PromptKeys::kFirstRateShow,
              [] { StringsNative::FirstTimeRating("", kRateMessage, storePageUrl); });
}

bool Common::RegisterNotification() {
  return Once(PromptKeys::kRegisterNotification, [] { StringsNative::RegisterNotification(); });
}

void Common::Reset(SystemLanguage) {}
