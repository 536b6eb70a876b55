/*
 * Drains queued input once a frame and turns it into handler calls on scene objects. Each pointer
 * keeps one event data record across frames; an incoming pointer event refreshes its position and
 * current hit first, and the press, drag, release and hover steps then work from that hit.
 * Handlers may destroy objects during any call, so the gesture state holds them through Ref.
 * Return and Escape presses go to the selected object instead.
 */
#include "engine/event_system.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/execute_events.h"
#include "engine/log.h"
#include "engine/time.h"

namespace engine {

using namespace ExecuteEvents;

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
  Engine* e = Engine::CurrentOrNull();
  return e ? &e->events() : nullptr;
}

// The id is stamped only on creation. std::map keeps references valid while other entries are
// added, so Dispatch can hold one across handler calls.
EventSystem::Pointer& EventSystem::GetPointer(int id) {
  auto [it, added] = pointers_.try_emplace(id);
  if (added) it->second.data.pointerId = id;
  return it->second;
}

PointerEventData* EventSystem::GetPointerData(int id) {
  auto it = pointers_.find(id);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

// ---------------------------------------------------------------- frame

void EventSystem::ProcessInput() {
  input_.BeginFrame();
  if (GameObject* sel = selected_.get()) {
    baseEventData_.Reset();
    Execute<IUpdateSelectedHandler>(sel, baseEventData_);
  }
  // Events injected by handlers wait for the next frame.
  std::vector<InputEvent> events = input_.TakeQueue();
  for (const InputEvent& e : events) {
    // Applied one at a time, just before dispatch, so the input state does not run ahead of the
    // events handlers receive.
    input_.Apply(e);
    Dispatch(e);
  }
  // A held pointer that did not move still follows what moves under it.
  for (auto& [id, p] : pointers_) {
    // Only enter and exit can result here: the delta is cleared and Drag is not called.
    if (p.pressed && !p.seenThisFrame) {
      p.data.delta = {};
      UpdateCurrentRaycast(p.data);
      Hover(p.data, p.data.pointerCurrentRaycast.gameObject.get());
    }
    p.seenThisFrame = false;
  }
}

void EventSystem::Dispatch(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::Scroll:
      Scroll(e);
      return;
    case Kind::Key:
      if (e.down) SendToSelected(e.key);
      return;
    case Kind::Text:
      return;
    default:
      break;
  }
  Pointer& p = GetPointer(e.pointerId);
  PointerEventData& d = p.data;
  p.seenThisFrame = true;
  // The record is reused, so the used flag of the previous event must be cleared.
  d.Reset();
  // A first event has no earlier position and gets a zero delta; after that, moving from (100,
  // 200) to (104, 197) gives (4, -3).
  d.delta = p.placed ? e.position - d.position : Vector2{};
  p.placed = true;
  d.position = e.position;
  d.scrollDelta = {};
  d.button = InputButton::Left;
  UpdateCurrentRaycast(d);

  if (e.kind == Kind::PointerDown) {
    // The raycast above has already run, so the old gesture is released over whatever lies at the
    // new position.
    if (p.pressed) Release(d);  // a press without its release: end the old gesture first
    p.pressed = true;
    Press(d);
  } else if (e.kind == Kind::PointerUp) {
    if (p.pressed) {
      p.pressed = false;
      Release(d);
    } else {
      Hover(d, d.pointerCurrentRaycast.gameObject.get());
    }
  } else {
    Hover(d, d.pointerCurrentRaycast.gameObject.get());
    if (p.pressed) Drag(d);
  }
}

// ---------------------------------------------------------------- raycasts

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  results.clear();
  // Iterates a copy because a raycaster enabled or disabled during a Raycast call changes the
  // shared list.
  std::vector<BaseRaycaster*> raycasters = BaseRaycaster::All();
  for (BaseRaycaster* r : raycasters)
    if (r->isActiveAndEnabled()) r->Raycast(eventData, results);
  if (results.size() < 2) return;

  // Holds each module's answers so the comparator need not resolve references or make virtual
  // calls on every comparison.
  struct Entry {
    const RaycastResult* r;
    BaseRaycaster* module;
    bool ui;
    bool hasCamera;
    float cameraDepth;
    int sortOrder, renderOrder;
  };
  std::vector<Entry> entries;
  entries.reserve(results.size());
  for (const RaycastResult& r : results) {
    BaseRaycaster* m = r.module.get();
    Camera* cam = m ? m->eventCamera() : nullptr;
    entries.push_back({&r, m, m && m->isUiRaycaster(), cam != nullptr, cam ? cam->depth : 0.0f,
                       m ? m->sortOrderPriority() : 0, m ? m->renderOrderPriority() : 0});
  }
  // Module keys count only between different raycasters: a UI hit at distance 50 still sorts ahead
  // of a 3D hit at distance 2. Full ties keep the order in which hits were gathered.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.module != b.module) {
      if (a.ui != b.ui) return a.ui;
      if (a.hasCamera && b.hasCamera && a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
      if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
      if (a.renderOrder != b.renderOrder) return a.renderOrder > b.renderOrder;
    }
    const RaycastResult &x = *a.r, &y = *b.r;
    if (x.sortingLayer != y.sortingLayer) return x.sortingLayer > y.sortingLayer;
    if (x.sortingOrder != y.sortingOrder) return x.sortingOrder > y.sortingOrder;
    if (x.depth != y.depth) return x.depth > y.depth;
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.index < y.index;
  });
  // Entries point into results, so the sorted copy must be complete before the swap.
  std::vector<RaycastResult> sorted;
  sorted.reserve(entries.size());
  for (const Entry& e : entries) sorted.push_back(*e.r);
  results.swap(sorted);
}

void EventSystem::UpdateCurrentRaycast(PointerEventData& d) {
  // The buffer is taken out while in use, in case a raycaster asks again.
  std::vector<RaycastResult> results;
  results.swap(scratch_);
  RaycastAll(d, results);
  d.pointerCurrentRaycast.Clear();
  // Hits whose object is gone are passed over; if none is left, the current hit stays empty.
  for (const RaycastResult& r : results)
    if (r.isValid()) {
      d.pointerCurrentRaycast = r;
      break;
    }
  results.clear();
  scratch_.swap(results);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  // Answers from the last hover state without a new raycast; any negative id matches every
  // pointer.
  for (auto& [id, p] : pointers_)
    if ((pointerId < 0 || id == pointerId) && p.data.pointerEnter) return true;
  return false;
}

namespace {
Camera* CameraOf(const RaycastResult& r) {
  BaseRaycaster* m = r.module.get();
  return m ? m->eventCamera() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- gestures

void EventSystem::SetPress(PointerEventData& d, GameObject* go) {
  // Release passes nullptr, which moves the pressed object into lastPress for the next Press to
  // compare.
  if (d.pointerPress == go) return;
  d.lastPress = d.pointerPress;
  d.pointerPress = go;
}

void EventSystem::Press(PointerEventData& d) {
  // Held as a Ref because the deselect, exit, enter and pointer down handlers below run before its
  // last use.
  Ref<GameObject> over = d.pointerCurrentRaycast.gameObject;
  d.eligibleForClick = true;
  d.delta = {};
  d.dragging = false;
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  d.pressEventCamera = CameraOf(d.pointerCurrentRaycast);

  DeselectIfSelectionChanged(over.get(), d);
  Hover(d, over.get());

  GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(over.get(), d);
  GameObject* click = GetEventHandler<IPointerClickHandler>(over.get());
  // An object that only handles clicks still counts as pressed, so repeated clicks on it are
  // counted.
  if (!pressed) pressed = click;

  float now = Time::unscaledTime();
  // Measured from press to press, and before SetPress overwrites lastPress. Presses on one object
  // at 1.00, 1.25 and 1.60 s count 1, 2, 1, since the last gap is 0.35 s.
  if (pressed && d.lastPress == pressed && now - d.clickTime < 0.3f)
    ++d.clickCount;
  else
    d.clickCount = 1;
  d.clickTime = now;

  SetPress(d, pressed);
  d.rawPointerPress = over;
  d.pointerClick = click;

  d.pointerDrag = GetEventHandler<IDragHandler>(over.get());
  // Sent before any movement, so the handler can clear useDragThreshold and have the drag begin on
  // the first move.
  if (GameObject* drag = d.pointerDrag.get()) Execute<IInitializePotentialDragHandler>(drag, d);
}

void EventSystem::Drag(PointerEventData& d) {
  if (!d.IsPointerMoving() || !d.pointerDrag) return;
  if (!d.dragging) {
    float threshold = static_cast<float>(pixelDragThreshold);
    // Compares squares to avoid a root. With a threshold of 10, an offset of (6, 8) gives 100 and
    // begins the drag; (6, 7) gives 85 and does not.
    bool far = !d.useDragThreshold || (d.pressPosition - d.position).sqrMagnitude() >= threshold * threshold;
    if (!far) return;
    Execute<IBeginDragHandler>(d.pointerDrag.get(), d);
    d.dragging = true;
    d.eligibleForClick = false;
  }
  // A press handler that is not the dragged object is released now.
  if (!(d.pointerPress == d.pointerDrag)) {
    // Clearing the press afterwards means Release sends no second pointer up; on later moves the
    // target is null and Execute does nothing.
    Execute<IPointerUpHandler>(d.pointerPress.get(), d);
    SetPress(d, nullptr);
    d.rawPointerPress = nullptr;
  }
  Execute<IDragHandler>(d.pointerDrag.get(), d);
}

void EventSystem::Release(PointerEventData& d) {
  Ref<GameObject> over = d.pointerCurrentRaycast.gameObject;
  Execute<IPointerUpHandler>(d.pointerPress.get(), d);
  GameObject* click = GetEventHandler<IPointerClickHandler>(over.get());
  // Compares handlers rather than raw hits, so pressing one child of a button and releasing over
  // another still clicks.
  if (d.eligibleForClick && d.pointerClick && d.pointerClick == click)
    Execute<IPointerClickHandler>(d.pointerClick.get(), d);
  bool dragged = d.dragging && d.pointerDrag;
  // Drop goes out before end drag, while dragging and pointerDrag are still set for the drop
  // handler to read.
  if (dragged) ExecuteHierarchy<IDropHandler>(over.get(), d);
  d.eligibleForClick = false;
  SetPress(d, nullptr);
  d.rawPointerPress = nullptr;
  d.pointerClick = nullptr;
  if (dragged) Execute<IEndDragHandler>(d.pointerDrag.get(), d);
  d.dragging = false;
  d.pointerDrag = nullptr;
  Hover(d, over.get());
}

void EventSystem::Hover(PointerEventData& d, GameObject* newEnter) {
  if (!newEnter || !d.pointerEnter) {
    std::vector<Ref<GameObject>> left;
    // Taking the list first leaves hovered empty while exit handlers run. This path also covers an
    // entered object that has been destroyed, whose parents can no longer be reached from it.
    left.swap(d.hovered);
    for (auto& h : left) Execute<IPointerExitHandler>(h.get(), d);
    if (!newEnter) {
      d.pointerEnter = nullptr;
      return;
    }
  }
  if (d.pointerEnter == newEnter) return;
  Ref<GameObject> target = newEnter;

  // Exit from the old object up to, not including, the nearest common ancestor.
  Ref<GameObject> common;
  if (GameObject* old = d.pointerEnter.get()) {
    // Moving between siblings A and B under one panel exits A and enters B; the panel, as common
    // ancestor, gets neither event.
    for (Transform* t = &old->transform(); t; t = t->parent())
      if (newEnter->transform().IsChildOf(*t)) {
        common = &t->gameObject();
        break;
      }
    // Collected before any call, since handlers may change the hierarchy being walked.
    std::vector<Ref<GameObject>> leaving;
    for (Transform* t = &old->transform(); t && !(common == &t->gameObject()); t = t->parent())
      leaving.emplace_back(&t->gameObject());
    for (auto& ref : leaving) {
      Execute<IPointerExitHandler>(ref.get(), d);
      d.hovered.erase(std::remove(d.hovered.begin(), d.hovered.end(), ref), d.hovered.end());
    }
  }

  // Enter from the new object up to the common ancestor; exit handlers may
  // have destroyed it.
  GameObject* now = target.get();
  // Stored before the enter calls, so handlers already see the new object as pointerEnter.
  d.pointerEnter = now;
  d.enterEventCamera = CameraOf(d.pointerCurrentRaycast);
  if (!now) return;
  // With no common ancestor this is null and the walk runs up to the root.
  GameObject* stop = common.get();
  std::vector<Ref<GameObject>> entering;
  for (Transform* t = &now->transform(); t && &t->gameObject() != stop; t = t->parent())
    entering.emplace_back(&t->gameObject());
  for (auto& ref : entering) {
    if (!ref) continue;
    Execute<IPointerEnterHandler>(ref.get(), d);
    d.hovered.push_back(ref);
  }
}

void EventSystem::Scroll(const InputEvent& e) {
  // A temporary record keeps scrolling from disturbing the press, drag or hover state of a real
  // pointer.
  PointerEventData d;
  d.pointerId = 0;
  d.position = e.position;
  d.scrollDelta = e.delta;
  UpdateCurrentRaycast(d);
  ExecuteHierarchy<IScrollHandler>(d.pointerCurrentRaycast.gameObject.get(), d);
}

// ---------------------------------------------------------------- selection

void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData* eventData) {
  // Selection does not nest: a select or deselect handler that tries to change it is logged and
  // refused.
  if (selecting_) {
    Debug::LogError("Attempting to select " + (go ? go->name() : std::string("nothing")) +
                    " while already selecting an object.");
    return;
  }
  if (selected_ == go) return;
  selecting_ = true;
  BaseEventData& data = eventData ? *eventData : baseEventData_;
  Ref<GameObject> next = go;
  Execute<IDeselectHandler>(selected_.get(), data);
  // Changed between the two calls, so deselect handlers still see the old selection and select
  // handlers see the new one.
  selected_ = next;
  Execute<ISelectHandler>(next.get(), data);
  // Reached even when a handler throws a std::exception, because Execute logs it instead of
  // passing it on.
  selecting_ = false;
}

void EventSystem::DeselectIfSelectionChanged(GameObject* over, BaseEventData& data) {
  // Pressing a child of the selected object finds the same select handler and keeps the selection;
  // pressing elsewhere clears it. The pressed object is not selected here.
  GameObject* selectable = GetEventHandler<ISelectHandler>(over);
  if (selectable != selected_.get()) SetSelectedGameObject(nullptr, &data);
}

void EventSystem::SendToSelected(KeyCode key) {
  GameObject* sel = selected_.get();
  if (!sel) return;
  baseEventData_.Reset();
  if (key == KeyCode::Return)
    Execute<ISubmitHandler>(sel, baseEventData_);
  else if (key == KeyCode::Escape)
    Execute<ICancelHandler>(sel, baseEventData_);
}

}  // namespace engine
