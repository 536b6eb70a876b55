/*
 * Derives one visual state from pointer, selection and permission flags and tints a graphic to
 * match; buttons add a click signal on top. The event handlers record a flag and then ask for a
 * re-evaluation, which picks the state and hands it to a virtual transition step. The last state
 * shown is remembered, so the per-frame check can catch changes that arrive without an event.
 * Enabling and disabling snap the tint, while the handlers let it fade.
 */
#include "engine/ui/selectable.h"

#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/serialize.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace engine {

void ColorBlock::Serialize(Archive& ar) {
  ar("normalColor", normalColor);
  ar("highlightedColor", highlightedColor);
  ar("pressedColor", pressedColor);
  ar("selectedColor", selectedColor);
  ar("disabledColor", disabledColor);
  ar("colorMultiplier", colorMultiplier);
  ar("fadeDuration", fadeDuration);
}

void Selectable::SetInteractable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  EvaluateAndTransitionToSelectionState();
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.get()); }

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(transform());
}

bool Selectable::IsPressed() const { return isActiveAndEnabled() && IsInteractable() && pointerDown_; }

bool Selectable::IsHighlighted() const {
  return isActiveAndEnabled() && IsInteractable() && pointerInside_ && !pointerDown_ && !selected_;
}

// The order of the tests is the priority. A control that is held, selected and hovered shows
// Pressed; after release it shows Selected, and Highlighted appears only once it is also
// deselected.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic.get();
  if (!g) return;
  Color tint;
  switch (state) {
    case SelectionState::Normal:
      tint = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      tint = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      tint = colors.pressedColor;
      break;
    case SelectionState::Selected:
      tint = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      tint = colors.disabledColor;
      break;
  }
  // The multiplier scales alpha as well as the colour channels: 0.5 turns the default disabled
  // alpha of 128/255 into 64/255.
  float m = colors.colorMultiplier;
  g->CrossFadeColor({tint.r * m, tint.g * m, tint.b * m, tint.a * m}, instant ? 0 : colors.fadeDuration, true,
                    true);
}

void Selectable::EvaluateAndTransitionToSelectionState(bool instant) {
  // An inactive control keeps its old shownState_; OnEnable works the state out afresh.
  if (!isActiveAndEnabled()) return;
  shownState_ = currentSelectionState();
  DoStateTransition(shownState_, instant);
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  // Pressing a control selects it (which focuses input fields).
  if (IsInteractable())
    if (EventSystem* es = EventSystem::current(); es && !es->alreadySelecting())
      es->SetSelectedGameObject(&gameObject(), &e);
  // Recorded even when the control is not interactable. It shows Disabled for now, but turns
  // Pressed if interaction is allowed again while the button is still held.
  pointerDown_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  pointerDown_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData&) {
  selected_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData&) {
  selected_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  shownState_ = currentSelectionState();
  DoStateTransition(shownState_, true);
}

void Selectable::OnDisable() {
  // Clears the flags so that a press or hover from before does not show when the control is
  // enabled again.
  pointerInside_ = pointerDown_ = selected_ = false;
  shownState_ = SelectionState::Normal;
  // Normal is passed directly because evaluating would give Disabled for a control that is not
  // interactable.
  DoStateTransition(SelectionState::Normal, true);
}

void Selectable::Update() {
  // Comparing with shownState_ keeps a running fade from being restarted every frame.
  if (currentSelectionState() != shownState_) EvaluateAndTransitionToSelectionState();
}

void Selectable::Serialize(Archive& ar) {
  ar("interactable", interactable_);
  ar("transition", transition);
  ar("colors", colors);
  ar("targetGraphic", targetGraphic);
}

// ---------------------------------------------------------------- Button

void Button::Press() {
  // Clicks and submits both pass through this check, so neither can fire onClick on a disabled
  // control.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

}  // namespace engine
