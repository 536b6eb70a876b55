#include "game/game_helper_components.h"

#include <memory>

#include "content/setting_asset.h"
#include "core/config_constants.h"
#include "engine/component_registry.h"
#include "game/button_sound_effect.h"
#include "game/voice.h"
#include "platform/sound/qs_sound2d.h"

void RegisterGameHelperComponents() {
  RegisterSoundComponents();
  engine::ComponentRegistry::Register<ButtonSoundEffect>();
  Voice::InstallSoundSwitches();
  // The configuration tables read the bucket of the settings record's
  // language once the record is loaded (the first content load reads it).
  SetLanguageBucketSource([] {
    std::shared_ptr<SettingAsset> settings = SettingReader::Cached();
    return std::string(SystemLanguageName(settings ? settings->Language : SystemLanguage::English));
  });
}
