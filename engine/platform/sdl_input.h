// Turns SDL events into engine input and application callbacks for the
// running engine: mouse buttons and motion, touches, the wheel, typed text
// and keys go into the input queue (engine/input.h), focus and minimise go
// to SendApplicationFocus / SendApplicationPause. SDL counts window points
// from the top-left corner; the engine counts pixels of the play area
// (engine/play_area.h) from its bottom-left corner, so positions are scaled
// by drawable / window size, flipped and moved by the area's corner. Outside
// the area they fall off the engine's screen and hit nothing.
//
// Mouse button n (left 0, right 1, middle 2) is pointer n; touches take the
// pointer ids from 0 up in the order the fingers land (a finger lifted frees
// its id). Mouse events that SDL synthesises from touches are dropped, the
// touch itself already counts.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/play_area.h"

namespace engine::platform {

// What the window itself has to do about an event.
struct WindowRequest {
  enum class Kind { None, Quit, Resize };
  Kind kind = Kind::None;
};

class SdlInput {
 public:
  // The window's size in points and its drawable size in pixels.
  // The play area defaults to the whole drawable.
  void SetWindowSize(int pointsWidth, int pointsHeight, int pixelsWidth, int pixelsHeight);
  // The play area within the drawable (pixels from its bottom-left corner).
  void SetPlayArea(PlayArea area) { area_ = area; }
  // Feeds one event to the running engine.
  WindowRequest Translate(const SDL_Event& event);

  // A window point (top-left origin) as an engine screen position.
  Vector2 ToScreen(float x, float y) const;
  // A touch position (0..1 across the window, top-left origin) as an engine screen position.
  Vector2 TouchToScreen(float x, float y) const;
  static KeyCode ToKeyCode(SDL_Keycode key);
  static int PointerOfButton(uint8_t sdlButton);
  bool paused() const { return paused_; }

 private:
  int FingerPointer(SDL_FingerID finger, bool add);
  void ReleaseFinger(SDL_FingerID finger);
  void OnWindowEvent(const SDL_WindowEvent& w, WindowRequest& request);

  int pointsWidth_ = 1, pointsHeight_ = 1;
  int pixelsWidth_ = 1, pixelsHeight_ = 1;
  PlayArea area_{0, 0, 1, 1};
  Vector2 lastMouse_;
  bool paused_ = false;                               // minimised or sent to the background
  std::vector<std::optional<SDL_FingerID>> fingers_;  // index = pointer id; empty: free
};

}  // namespace engine::platform
