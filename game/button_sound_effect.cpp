/*
 * Ties a sound to the button or toggle on the same object. Start adds one listener according to
 * uiType and OnDestroy removes it; with another uiType, or without the matching component, nothing
 * is hooked up.
 */
#include "game/button_sound_effect.h"

#include "engine/serialize.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "game/voice.h"
#include "platform/sound/common.h"

void ButtonSoundEffect::Start() {
  if (uiType == 0) {
    if (engine::Button* b = GetComponent<engine::Button>()) {
      button_ = b;
      listener_ = b->onClick.AddListener([this] { PlayClick(); });
    }
  } else if (uiType == 1) {
    if (engine::Toggle* t = GetComponent<engine::Toggle>()) {
      toggle_ = t;
      listener_ = t->onValueChanged.AddListener([this](bool on) {
        if (on) PlayClick();
      });
    }
  }
}

void ButtonSoundEffect::OnDestroy() {
  // Start sets at most one of the two references, so listener_ goes back to the component that
  // issued it.
  if (engine::Button* b = button_.get()) b->onClick.RemoveListener(listener_);
  if (engine::Toggle* t = toggle_.get()) t->onValueChanged.RemoveListener(listener_);
}

void ButtonSoundEffect::PlayClick() {
  if (!Voice::GetVoice() || MusicType != 0) return;
  Common::PlaySoundEffect("Common:button");
}

void ButtonSoundEffect::Serialize(engine::Archive& ar) {
  ar("uiType", uiType);
  ar("MusicType", MusicType);
}
