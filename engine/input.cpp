/*
 * Turns queued input events into the state that polling answers from. The injecting functions only
 * append to the current engine's queue; TakeQueue hands over a batch, BeginFrame clears the
 * per-frame results, and Apply then works in one event at a time. Down and up sets last until the
 * next BeginFrame, while held sets and the pointer position carry over until an event changes
 * them.
 */
#include "engine/input.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/event_system.h"

namespace engine {

std::vector<InputEvent> InputState::TakeQueue() {
  std::vector<InputEvent> out;
  // Swapping leaves the queue empty, so an event injected while the batch is being handled waits
  // for the next one.
  out.swap(queue_);
  return out;
}

void InputState::BeginFrame() {
  buttonsDown_.clear();
  buttonsUp_.clear();
  keysDown_.clear();
  keysUp_.clear();
  scroll_ = {};
  text_.clear();
}

void InputState::Apply(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::PointerDown:
      pointerPosition_ = e.position;
      Add(buttonsDown_, e.pointerId);
      Add(buttonsHeld_, e.pointerId);
      break;
    case Kind::PointerMove:
      pointerPosition_ = e.position;
      break;
    case Kind::PointerUp:
      pointerPosition_ = e.position;
      // A release counts only after a press. For a tap with id 0, the press puts 0 in down and
      // held, then the release adds it to up and takes it out of held, so polling sees down and up
      // but not held.
      if (Contains(buttonsHeld_, e.pointerId)) Add(buttonsUp_, e.pointerId);
      Remove(buttonsHeld_, e.pointerId);
      break;
    case Kind::Scroll:
      pointerPosition_ = e.position;
      scroll_ += e.delta;
      break;
    case Kind::Key: {
      int k = static_cast<int>(e.key);
      if (e.down) {
        // Tested before the key joins the held set, so a repeated key-down while it is held is not
        // a new press.
        if (!Contains(keysHeld_, k)) Add(keysDown_, k);
        Add(keysHeld_, k);
      } else {
        if (Contains(keysHeld_, k)) Add(keysUp_, k);
        Remove(keysHeld_, k);
      }
      break;
    }
    case Kind::Text:
      text_ += e.text;
      break;
  }
}

bool InputState::Contains(const std::vector<int>& v, int x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}
// Keeps each id at most once, so the size of the held set is the number of pointers down.
void InputState::Add(std::vector<int>& v, int x) {
  if (!Contains(v, x)) v.push_back(x);
}
void InputState::Remove(std::vector<int>& v, int x) { v.erase(std::remove(v.begin(), v.end(), x), v.end()); }

namespace Input {
namespace {
InputState& State() { return Engine::Current().events().input(); }
void Push(InputEvent::Kind kind, Vector2 position, int id) {
  InputEvent e;
  e.kind = kind;
  e.position = position;
  e.pointerId = id;
  State().Queue(std::move(e));
}
}  // namespace

void InjectPointerDown(Vector2 p, int id) { Push(InputEvent::Kind::PointerDown, p, id); }
void InjectPointerMove(Vector2 p, int id) { Push(InputEvent::Kind::PointerMove, p, id); }
void InjectPointerUp(Vector2 p, int id) { Push(InputEvent::Kind::PointerUp, p, id); }
void InjectScroll(Vector2 p, Vector2 delta) {
  InputEvent e;
  e.kind = InputEvent::Kind::Scroll;
  e.position = p;
  e.delta = delta;
  State().Queue(std::move(e));
}
void InjectKey(KeyCode key, bool down) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = key;
  e.down = down;
  State().Queue(std::move(e));
}
void InjectText(std::string text) {
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.text = std::move(text);
  State().Queue(std::move(e));
}
void Tap(Vector2 p, int id) {
  InjectPointerDown(p, id);
  InjectPointerUp(p, id);
}

bool GetMouseButtonDown(int b) { return State().ButtonDown(b); }
bool GetMouseButton(int b) { return State().ButtonHeld(b); }
bool GetMouseButtonUp(int b) { return State().ButtonUp(b); }
Vector3 mousePosition() { return Vector3(State().pointerPosition()); }
Vector2 mouseScrollDelta() { return State().scrollDelta(); }
int touchCount() { return State().pressedCount(); }
bool GetKeyDown(KeyCode k) { return State().KeyDown(k); }
bool GetKey(KeyCode k) { return State().KeyHeld(k); }
bool GetKeyUp(KeyCode k) { return State().KeyUp(k); }
std::string inputString() { return State().text(); }
}  // namespace Input

}  // namespace engine
