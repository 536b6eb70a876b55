// Turns queued input into pointer events (frame step 2) and keeps the
// selection. For each pointer:
//  - whatever lies under it is found by asking every enabled raycaster and
//    sorting the results (UI first, then higher camera depth, then the
//    raycasters' priorities, then per hit: sorting layer, sorting order,
//    depth, nearer first); the first one is the pointer's current hit;
//  - enter and exit go to the objects the pointer moves onto and off;
//  - a press sends pointer down to the nearest handler at or above the hit
//    and initialise-potential-drag to the nearest drag handler;
//  - moving the pressed pointer pixelDragThreshold pixels or more from the
//    press point begins a drag, then every move sends a drag event to the
//    object that took the begin drag; a drag cancels the click;
//  - the release sends pointer up to the pressed handler, a click when the
//    pointer was not dragged and is released over the same click handler,
//    drop to the drop handler under the pointer and end drag.
// Events to objects destroyed in the meantime are skipped.
#pragma once

#include <map>
#include <vector>

#include "engine/event_data.h"
#include "engine/input.h"

namespace engine {

class EventSystem {
 public:
  EventSystem();
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The running engine's event system, or nullptr without an engine.
  static EventSystem* current();

  // Turns queued input into events and dispatches them (frame step 2).
  void ProcessInput();

  int pixelDragThreshold = 10;

  InputState& input() { return input_; }

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the old selection and selects `go` (nullptr: none).
  void SetSelectedGameObject(GameObject* go, BaseEventData* eventData = nullptr);
  bool alreadySelecting() const { return selecting_; }

  // Whether the pointer (any pointer for -1) is over an object that a
  // raycaster reports.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // Everything under the event's position, sorted as above.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
  // The event data of a pointer, or nullptr before its first event.
  PointerEventData* GetPointerData(int pointerId);

 private:
  struct Pointer {
    PointerEventData data;
    bool pressed = false;
    bool seenThisFrame = false;
    bool placed = false;  // has had a position
  };
  Pointer& GetPointer(int id);
  void Dispatch(const InputEvent& event);
  void UpdateCurrentRaycast(PointerEventData& data);
  void Press(PointerEventData& data);
  void Release(PointerEventData& data);
  void Drag(PointerEventData& data);
  void Hover(PointerEventData& data, GameObject* newEnter);
  void SetPress(PointerEventData& data, GameObject* go);
  void DeselectIfSelectionChanged(GameObject* over, BaseEventData& data);
  void Scroll(const InputEvent& event);
  void SendToSelected(KeyCode key);

  InputState input_;
  std::map<int, Pointer> pointers_;
  std::vector<RaycastResult> scratch_;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  BaseEventData baseEventData_;
};

}  // namespace engine
