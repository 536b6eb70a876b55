// Controls that react to the pointer: the selectable base (pressed and
// highlighted states with a colour tint) and buttons.
#pragma once

#include <vector>

#include "engine/event_data.h"
#include "engine/signal.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image;

// Tints of the target graphic per state.
struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{245 / 255.f, 245 / 255.f, 245 / 255.f, 1};
  Color pressedColor{200 / 255.f, 200 / 255.f, 200 / 255.f, 1};
  Color selectedColor{245 / 255.f, 245 / 255.f, 245 / 255.f, 1};
  Color disabledColor{200 / 255.f, 200 / 255.f, 200 / 255.f, 128 / 255.f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
  void Serialize(Archive& archive);
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  TN_COMPONENT(Selectable)
 public:
  enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
  enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  // Tinted by the transition; the object's own graphic when none is set.
  Ref<Graphic> targetGraphic;
  Image* image() const;

  // Interactable and allowed by the canvas groups above.
  bool IsInteractable() const;
  bool IsPressed() const;
  bool IsHighlighted() const;
  SelectionState currentSelectionState() const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Follows canvas group changes.
  void Update() override;
  void Serialize(Archive& archive) override;

 protected:
  virtual void DoStateTransition(SelectionState state, bool instant);
  void EvaluateAndTransitionToSelectionState(bool instant = false);
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  bool hasSelection() const { return selected_; }

 private:
  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool selected_ = false;
  SelectionState shownState_ = SelectionState::Normal;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  TN_COMPONENT(Button)
 public:
  Signal<> onClick;
  // Left clicks only; nothing while not interactable or inactive.
  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

 private:
  void Press();
};

}  // namespace engine
