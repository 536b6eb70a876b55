// The press-and-release button effect behind Extensions::OnUpClick: pressing
// shrinks the object to 0.8, releasing springs it back to 1, and 0.1 s after
// the release the click runs unless some button tween is still playing.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/event_data.h"
#include "engine/tween.h"

namespace base {

class UpClickListener : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
  TN_COMPONENT(UpClickListener)
 public:
  // Id of every press and release tween; a click waits until none is running.
  static constexpr const char* kTweenId = "common_button_rotate";
  static constexpr float kPressedScale = 0.8f;
  static constexpr float kDuration = 0.1f;

  std::function<void()> onClick;
  bool doScale = true;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 private:
  engine::Tween release_;  // the spring back of the last release
};

}  // namespace base
