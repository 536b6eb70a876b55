// Pointer, scroll, key and text input. Everything arrives through the Inject
// calls (tests, the auto-player and the window feed them alike), is queued,
// and is processed in order at the start of the next frame, when pointer
// events are dispatched; the polling calls then answer for that frame.
// Screen positions are pixels from the bottom-left corner of the screen.
// Pointer id n stands for mouse button n (and for touch n).
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

// Key codes, numbered like the engines the game was written for.
// clang-format off
enum class KeyCode {
  None = 0,
  Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  UpArrow = 273, DownArrow, RightArrow, LeftArrow,
  Menu = 319,
};
// clang-format on

struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, Scroll, Key, Text };
  Kind kind = Kind::PointerMove;
  Vector2 position;
  Vector2 delta;  // scroll amount
  int pointerId = 0;
  KeyCode key = KeyCode::None;
  bool down = false;
  std::string text;
};

// The queue and the per-frame polling state; one per engine, kept by its
// event system.
class InputState {
 public:
  void Queue(InputEvent event) { queue_.push_back(std::move(event)); }
  std::vector<InputEvent> TakeQueue();
  bool hasQueued() const { return !queue_.empty(); }
  // Forgets what happened last frame (presses, releases, text, scroll).
  void BeginFrame();
  // Updates the polling state with one processed event.
  void Apply(const InputEvent& event);

  bool ButtonDown(int button) const { return Contains(buttonsDown_, button); }
  bool ButtonHeld(int button) const { return Contains(buttonsHeld_, button); }
  bool ButtonUp(int button) const { return Contains(buttonsUp_, button); }
  bool KeyDown(KeyCode k) const { return Contains(keysDown_, static_cast<int>(k)); }
  bool KeyHeld(KeyCode k) const { return Contains(keysHeld_, static_cast<int>(k)); }
  bool KeyUp(KeyCode k) const { return Contains(keysUp_, static_cast<int>(k)); }
  Vector2 pointerPosition() const { return pointerPosition_; }
  Vector2 scrollDelta() const { return scroll_; }
  const std::string& text() const { return text_; }
  int pressedCount() const { return static_cast<int>(buttonsHeld_.size()); }

 private:
  static bool Contains(const std::vector<int>& v, int x);
  static void Add(std::vector<int>& v, int x);
  static void Remove(std::vector<int>& v, int x);

  std::vector<InputEvent> queue_;
  std::vector<int> buttonsDown_, buttonsHeld_, buttonsUp_;
  std::vector<int> keysDown_, keysHeld_, keysUp_;
  Vector2 pointerPosition_;
  Vector2 scroll_;
  std::string text_;
};

namespace Input {
// Feeding input (processed next frame, in order).
void InjectPointerDown(Vector2 screenPosition, int pointerId = 0);
void InjectPointerMove(Vector2 screenPosition, int pointerId = 0);
void InjectPointerUp(Vector2 screenPosition, int pointerId = 0);
void InjectScroll(Vector2 screenPosition, Vector2 delta);
void InjectKey(KeyCode key, bool down);
void InjectText(std::string text);
// A press and a release at one point, processed in the same frame.
void Tap(Vector2 screenPosition, int pointerId = 0);

// Polling. "Down" and "Up" hold during the frame in which the press or
// release was processed.
bool GetMouseButtonDown(int button);
bool GetMouseButton(int button);
bool GetMouseButtonUp(int button);
Vector3 mousePosition();  // of the last pointer event
Vector2 mouseScrollDelta();
int touchCount();  // pointers held down
bool GetKeyDown(KeyCode key);
bool GetKey(KeyCode key);
bool GetKeyUp(KeyCode key);
// Text typed this frame.
std::string inputString();
}  // namespace Input

}  // namespace engine
