/*
 * Keeps an on/off value, fades a check mark to show it, and lets a group hold its toggles to one
 * choice. Clicks, submits and setters meet in one routine that stores the value, consults the
 * group, plays the fade and then notifies. Toggles and group call each other: switching one on
 * makes the group switch the others off through that same routine. A toggle is registered with its
 * group only while it is active.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/serialize.h"

namespace engine {

void Toggle::Set(bool value, bool notify) {
  if (isOn_ == value) return;
  // Stored before the group is asked. When A goes on, B is told to go off and finds A already on,
  // so B stays off; otherwise B would switch itself back on.
  isOn_ = value;
  ToggleGroup* g = group_.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(*this, notify);
    }
  }
  PlayEffect(toggleTransition == ToggleTransition::None);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::InternalToggle() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::PlayEffect(bool instant) {
  if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::JoinGroup(ToggleGroup* g, bool setMember) {
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(*this);
  // Enabling and disabling pass false, so group_ survives a disable and the toggle can rejoin
  // later.
  if (setMember) group_ = g;
  if (g && isActiveAndEnabled()) {
    // Must precede the notification: the others may go off only if the group can already see this
    // toggle on.
    g->RegisterToggle(*this);
    if (isOn_) g->NotifyToggleOn(*this);
  }
}

void Toggle::SetGroup(ToggleGroup* g) {
  JoinGroup(g, true);
  PlayEffect(true);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

void Toggle::OnEnable() {
  Selectable::OnEnable();
  JoinGroup(group_.get(), false);
  PlayEffect(true);
}

void Toggle::OnDisable() {
  JoinGroup(nullptr, false);
  Selectable::OnDisable();
}

void Toggle::Start() { PlayEffect(true); }

void Toggle::Serialize(Archive& ar) {
  Selectable::Serialize(ar);
  ar("isOn", isOn_);
  ar("toggleTransition", toggleTransition);
  ar("graphic", graphic);
  ar("group", group_);
}

// ---------------------------------------------------------------- ToggleGroup

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  // Iterates over a copy, since listeners called from SetIsOn may register or unregister toggles.
  std::vector<Ref<Toggle>> others = toggles_;
  for (const Ref<Toggle>& r : others) {
    Toggle* t = r.get();
    if (!t || t == &toggle) continue;
    if (sendCallback)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  for (const Ref<Toggle>& r : toggles_)
    if (r.get() == &toggle) return;
  toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
  // Also drops references whose toggle is gone.
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                [&](const Ref<Toggle>& r) { return !r || r.get() == &toggle; }),
                 toggles_.end());
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& r : toggles_)
    if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (const Ref<Toggle>& r : toggles_)
    if (Toggle* t = r.get(); t && t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool saved = allowSwitchOff;
  // Without this, the last toggle to go off would find none on and switch itself back on.
  allowSwitchOff = true;
  std::vector<Ref<Toggle>> all = toggles_;
  for (const Ref<Toggle>& r : all)
    if (Toggle* t = r.get()) {
      if (sendCallback)
        t->SetIsOn(false);
      else
        t->SetIsOnWithoutNotify(false);
    }
  allowSwitchOff = saved;
}

void ToggleGroup::EnsureValidState() {
  std::vector<Ref<Toggle>> all = toggles_;
  if (!allowSwitchOff && !AnyTogglesOn())
    for (const Ref<Toggle>& r : all)
      if (Toggle* t = r.get()) {
        t->SetIsOn(true);
        // Covers an inactive group or toggle, where SetIsOn skips the group step.
        NotifyToggleOn(*t);
        break;
      }
  std::vector<Toggle*> on = ActiveToggles();
  if (on.size() > 1) {
    // The earliest registered wins: with A off and B and C on, B stays on and C goes off.
    Toggle* first = GetFirstActiveToggle();
    for (Toggle* t : on)
      if (t != first) t->SetIsOn(false);
  }
}

void ToggleGroup::OnEnable() { EnsureValidState(); }
// Checked again because toggles may register after the group's own OnEnable.
void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::Serialize(Archive& ar) { ar("allowSwitchOff", allowSwitchOff); }

}  // namespace engine
