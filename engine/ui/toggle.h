// On/off toggles, and groups in which at most one toggle is on.
#pragma once

#include <vector>

#include "engine/ui/selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  TN_COMPONENT(Toggle)
 public:
  enum class ToggleTransition { None = 0, Fade = 1 };

  ToggleTransition toggleTransition = ToggleTransition::Fade;
  // The check mark: shown while on.
  Ref<Graphic> graphic;
  Signal<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Switching off the last toggle of a group that does not allow it is
  // refused (the toggle stays on, and listeners hear "on").
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Serialize(Archive& archive) override;

 private:
  void Set(bool value, bool notify);
  void InternalToggle();
  void PlayEffect(bool instant);
  void JoinGroup(ToggleGroup* group, bool setMember);
  bool isOn_ = true;
  Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
  TN_COMPONENT(ToggleGroup)
 public:
  // Whether every toggle of the group may be off.
  bool allowSwitchOff = false;

  // Turns every other toggle of the group off.
  void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // One toggle on unless switching off is allowed; never more than one.
  void EnsureValidState();

  void OnEnable() override;
  void Start() override;
  void Serialize(Archive& archive) override;

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
