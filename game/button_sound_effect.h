// Gives a layout button (uiType 0) or toggle (uiType 1) the click sound
// "Common:button": on a click, or a toggle switched on, while the sound
// switch is on and MusicType is 0.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

class ButtonSoundEffect : public engine::Component {
  TN_COMPONENT(ButtonSoundEffect)
 public:
  int32_t uiType = 0;     // 0 button, 1 toggle
  int32_t MusicType = 0;  // 0 the click sound; other values play nothing

  void Start() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

  // What a click (or a toggle switched on) does.
  void PlayClick();

 private:
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::Toggle> toggle_;
  int listener_ = 0;
};
