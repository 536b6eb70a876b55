// A two-state switch of the consent page: an "on" background over an "off"
// background and a dot that sits right (on) or left (off). A click on the
// dot or either background flips it and raises OnChange with the new state.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/signal.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class SwitchButton : public engine::Component {
  TN_COMPONENT(SwitchButton)
 public:
  static constexpr float kOnX = 31;
  static constexpr float kOffX = -2;

  bool Ison = true;
  engine::Ref<engine::Transform> dot;
  engine::Ref<engine::GameObject> openbg;
  engine::Ref<engine::GameObject> closebg;
  engine::Signal<bool> OnChange;

  // Sets and shows the state without raising OnChange.
  void SetIson(bool value);
  // What a click does: flip, raise OnChange, show.
  void Flip();

  void Start() override;
  void Serialize(engine::Archive& ar) override;

 private:
  void Show();
  engine::Vector3 dotPos_;
  bool started_ = false;
};
