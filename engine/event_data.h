// Pointer event data, the handler interfaces components implement to receive
// events, and the raycaster base that finds what lies under the pointer.
#pragma once

#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {

class GameObject;
class Camera;
class BaseRaycaster;

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

struct RaycastResult {
  Ref<GameObject> gameObject;  // what was hit; none for an empty result
  Ref<BaseRaycaster> module;   // the raycaster that found it
  float distance = 0;
  int index = 0;  // order within its raycaster's results
  int depth = 0;  // UI: drawing depth, deeper is on top
  int sortingLayer = 0;
  int sortingOrder = 0;
  Vector3 worldPosition;
  Vector3 worldNormal;
  Vector2 screenPosition;
  bool isValid() const { return gameObject.alive(); }
  void Clear() { *this = RaycastResult{}; }
};

class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }
  Ref<GameObject> selectedObject;

 private:
  bool used_ = false;
};

class PointerEventData : public BaseEventData {
 public:
  int pointerId = -1;
  InputButton button = InputButton::Left;
  Vector2 position;  // screen pixels, origin bottom-left
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  RaycastResult pointerCurrentRaycast;  // under the pointer now
  RaycastResult pointerPressRaycast;    // under the pointer at press
  Ref<GameObject> pointerEnter;      // object the pointer is over
  Ref<GameObject> pointerPress;      // handler that took pointer down
  Ref<GameObject> rawPointerPress;   // object hit at press, handler or not
  Ref<GameObject> lastPress;
  Ref<GameObject> pointerDrag;       // handler that takes the drag events
  Ref<GameObject> pointerClick;
  std::vector<Ref<GameObject>> hovered;
  Ref<Camera> enterEventCamera;
  Ref<Camera> pressEventCamera;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

// Handler interfaces. A component implements the ones it wants; an event
// goes to the nearest object at or above the hit with a matching handler.
struct IEventSystemHandler {
  virtual ~IEventSystemHandler() = default;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
struct IDropHandler : virtual IEventSystemHandler {
  virtual void OnDrop(PointerEventData& eventData) = 0;
};
struct IScrollHandler : virtual IEventSystemHandler {
  virtual void OnScroll(PointerEventData& eventData) = 0;
};
struct IUpdateSelectedHandler : virtual IEventSystemHandler {
  virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};
struct ISelectHandler : virtual IEventSystemHandler {
  virtual void OnSelect(BaseEventData& eventData) = 0;
};
struct IDeselectHandler : virtual IEventSystemHandler {
  virtual void OnDeselect(BaseEventData& eventData) = 0;
};
struct ISubmitHandler : virtual IEventSystemHandler {
  virtual void OnSubmit(BaseEventData& eventData) = 0;
};
struct ICancelHandler : virtual IEventSystemHandler {
  virtual void OnCancel(BaseEventData& eventData) = 0;
};

// Finds what lies under a screen point. Enabled raycasters register
// themselves; the event system asks every one and sorts the results: UI
// raycasters before 3D ones, then higher camera depth first, then the
// raycaster's own order.
class BaseRaycaster : public Component {
 public:
  virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
  virtual Camera* eventCamera() const { return nullptr; }
  // UI raycasters answer true; their hits hide the 3D objects behind them.
  virtual bool isUiRaycaster() const { return false; }
  virtual int sortOrderPriority() const { return 0; }
  virtual int renderOrderPriority() const { return 0; }
  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<BaseRaycaster*>& All();
};

}  // namespace engine
