// The floating tip of the rewarded videos ("Prefabs/RVTip"): a dark bubble
// with a video camera and a line of text on a canvas of its own, shown when
// a video the player asked for cannot be loaded or shown. It rises a little,
// fades out after a moment and goes; a new tip replaces one still showing.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class CanvasGroup;
class Text;
class Transform;
}  // namespace engine

class RvTip : public engine::Component {
  TN_COMPONENT(RvTip)
 public:
  static constexpr const char* kPath = "Prefabs/RVTip";
  static constexpr const char* kNoVideo = "No video right now. Please try again later.";
  // Seconds the tip stays fully shown, then fades for kFadeSeconds.
  static constexpr float kShowSeconds = 1.5f;
  static constexpr float kFadeSeconds = 0.5f;
  static inline engine::Ref<RvTip> Current;

  engine::Ref<engine::CanvasGroup> group;
  engine::Ref<engine::Transform> bubble;
  engine::Ref<engine::Text> text;

  // Shows `message`; nullptr (logged) when the layout is missing.
  static RvTip* Show(const std::string& message);

  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

 private:
  engine::Routine Float();
};

void RegisterRvTipComponents();
