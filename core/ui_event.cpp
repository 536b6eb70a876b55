/*
 * Forwards each engine event to the matching signal together with this component's game object.
 * Nearly all handlers go through the two Relay overloads, which drop the event while Interrupt is
 * set; the end of a drag has its own path because it also calls GoBack.
 */
#include "core/ui_event.h"

#include "engine/game_object.h"
#include "engine/serialize.h"

using engine::BaseEventData;
using engine::PointerEventData;

// The flag is set before GoBack runs, so events raised from inside it are already dropped. It
// stays set until something clears it, such as SetInterrupt(false).
void UIEvent::InterruptDrag() {
  Interrupt = true;
  if (GoBack) GoBack();
}

void UIEvent::Relay(PointerEvent& list, PointerEventData& eventData) {
  if (Interrupt) return;
  list.Invoke(eventData, gameObject());
}

void UIEvent::Relay(BaseEvent& list, BaseEventData& eventData) {
  if (Interrupt) return;
  list.Invoke(eventData, gameObject());
}

void UIEvent::OnPointerEnter(PointerEventData& eventData) { Relay(onPointerEnter, eventData); }
void UIEvent::OnPointerExit(PointerEventData& eventData) { Relay(onPointerExit, eventData); }
void UIEvent::OnPointerDown(PointerEventData& eventData) { Relay(onPointerDown, eventData); }
void UIEvent::OnPointerUp(PointerEventData& eventData) { Relay(onPointerUp, eventData); }
void UIEvent::OnPointerClick(PointerEventData& eventData) { Relay(onPointerClick, eventData); }
void UIEvent::OnInitializePotentialDrag(PointerEventData& eventData) {
  Relay(onInitializePotentialDrag, eventData);
}
void UIEvent::OnBeginDrag(PointerEventData& eventData) { Relay(onBeginDrag, eventData); }
void UIEvent::OnDrag(PointerEventData& eventData) { Relay(onDrag, eventData); }
void UIEvent::OnDrop(PointerEventData& eventData) { Relay(onDrop, eventData); }
void UIEvent::OnScroll(PointerEventData& eventData) { Relay(onScroll, eventData); }
void UIEvent::OnUpdateSelected(BaseEventData& eventData) { Relay(onUpdateSelected, eventData); }
void UIEvent::OnSelect(BaseEventData& eventData) { Relay(onSelect, eventData); }
void UIEvent::OnDeselect(BaseEventData& eventData) { Relay(onDeselect, eventData); }
void UIEvent::OnSubmit(BaseEventData& eventData) { Relay(onSubmit, eventData); }
void UIEvent::OnCancel(BaseEventData& eventData) { Relay(onCancel, eventData); }
void UIEvent::OnMove(BaseEventData& eventData) { Relay(onMove, eventData); }

void UIEvent::OnEndDrag(PointerEventData& eventData) {
  // This check covers GoBack as well: after InterruptDrag has called it, the later end of the same
  // drag does not call it again.
  if (Interrupt) return;
  onEndDrag.Invoke(eventData, gameObject());
  if (GoBack) GoBack();
}

// Only the flag is serialized; listeners and GoBack have to be attached in code.
void UIEvent::Serialize(engine::Archive& ar) { ar("Interrupt", Interrupt); }
