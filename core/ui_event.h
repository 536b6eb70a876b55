// The input relay: a component on every wardrobe, placed item, basket and
// many buttons. It takes every pointer event the engine sends its object and
// forwards it, with its own object, to the handlers listed for that kind of
// event, unless it is interrupted.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/event_data.h"
#include "engine/signal.h"

class UIEvent : public engine::Component,
                public engine::IPointerEnterHandler,
                public engine::IPointerExitHandler,
                public engine::IPointerDownHandler,
                public engine::IPointerUpHandler,
                public engine::IPointerClickHandler,
                public engine::IInitializePotentialDragHandler,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler,
                public engine::IDropHandler,
                public engine::IScrollHandler,
                public engine::IUpdateSelectedHandler,
                public engine::ISelectHandler,
                public engine::IDeselectHandler,
                public engine::ISubmitHandler,
                public engine::ICancelHandler {
  TN_COMPONENT(UIEvent)
 public:
  // Handler lists: AddListener returns an id for RemoveListener.
  using PointerEvent = engine::Signal<engine::PointerEventData&, engine::GameObject&>;
  using BaseEvent = engine::Signal<engine::BaseEventData&, engine::GameObject&>;
  // One handler: (event data, the relay's object).
  using EventParam = PointerEvent::Listener;
  using BaseEventParam = BaseEvent::Listener;

  // Set: every event is dropped.
  bool Interrupt = false;
  // Called after the end-of-drag handlers, and by InterruptDrag.
  std::function<void()> GoBack;

  PointerEvent onBeginDrag;
  BaseEvent onCancel;
  BaseEvent onDeselect;
  PointerEvent onDrag;
  PointerEvent onDrop;
  PointerEvent onEndDrag;
  PointerEvent onInitializePotentialDrag;
  BaseEvent onMove;
  PointerEvent onPointerClick;
  PointerEvent onPointerDown;
  PointerEvent onPointerEnter;
  PointerEvent onPointerExit;
  PointerEvent onPointerUp;
  PointerEvent onScroll;
  BaseEvent onSelect;
  BaseEvent onSubmit;
  BaseEvent onUpdateSelected;

  void SetInterrupt(bool value) { Interrupt = value; }
  // Interrupts and calls GoBack when set.
  void InterruptDrag();

  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnDrop(engine::PointerEventData& eventData) override;
  void OnScroll(engine::PointerEventData& eventData) override;
  void OnUpdateSelected(engine::BaseEventData& eventData) override;
  void OnSelect(engine::BaseEventData& eventData) override;
  void OnDeselect(engine::BaseEventData& eventData) override;
  void OnSubmit(engine::BaseEventData& eventData) override;
  void OnCancel(engine::BaseEventData& eventData) override;
  // Move events (axis input); the engine sends none yet, but a caller may.
  void OnMove(engine::BaseEventData& eventData);

  void Serialize(engine::Archive& ar) override;

 private:
  void Relay(PointerEvent& list, engine::PointerEventData& eventData);
  void Relay(BaseEvent& list, engine::BaseEventData& eventData);
};
