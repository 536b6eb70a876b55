// The page's canvas as the game's window: a WebGL 2 context (OpenGL ES 3),
// the scene renderer drawing into it, touch and mouse input through
// Emscripten's html5 API, and the frame as one function the page's main
// loop calls once per animation frame.
//
// The canvas fills the page; its drawable is its CSS size times the
// device's pixel ratio, re-read when the page is resized or turned. The
// game keeps its portrait play area (engine/play_area.h) in it with calm
// bands around, like the desktop window.
//
// Input: the first finger on the screen drives pointer 0 (further fingers
// are ignored until it lifts); the left mouse button is pointer 0 too, the
// other buttons 1 and 2. The page is told not to scroll or zoom: every
// touch is taken by the canvas.
#pragma once

#include <memory>
#include <string>

#include "engine/play_area.h"
#include "engine/render/letterbox.h"

namespace engine {
class Engine;
struct Vector2;
}  // namespace engine
namespace engine::render {
class Renderer;
}

namespace engine::platform {

class WebWindow {
 public:
  // Opens the canvas `selector` (e.g. "#canvas") on `engine`; nullptr with
  // `error` when no WebGL 2 context can be made.
  static std::unique_ptr<WebWindow> Open(Engine& engine, const std::string& selector, std::string& error);
  ~WebWindow();
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  // One frame: steps the engine on the wall clock and draws. False once the game quit.
  bool Frame();
  const PlayArea& playArea() const { return area_; }
  int drawableWidth() const { return pixelsWidth_; }
  int drawableHeight() const { return pixelsHeight_; }

  // A point of the canvas in CSS pixels (top-left origin) as an engine
  // screen position (play-area pixels, bottom-left origin).
  Vector2 ToScreen(double cssX, double cssY) const;
  // The other way round: an engine screen position as canvas CSS pixels.
  void ToCss(Vector2 screen, double& cssX, double& cssY) const;
  // Re-reads the canvas size; the page calls it on resize and rotation.
  void UpdateSize();

  // Input from the page (also used by the browser tests' synthetic events).
  void PointerDown(int pointer, double cssX, double cssY);
  void PointerMove(int pointer, double cssX, double cssY);
  void PointerUp(int pointer, double cssX, double cssY);
  // The touch that drives pointer 0; -1: none.
  long activeTouch = -1;
  // Whether the page's first touch or click has happened (sound may start).
  bool interacted = false;

 private:
  WebWindow(Engine& engine, std::string selector);

  Engine& engine_;
  std::string selector_;
  int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  std::unique_ptr<render::Renderer> renderer_;
  render::Letterbox letterbox_;
  bool letterboxed_ = false;
  PlayArea area_;
  int pixelsWidth_ = 0, pixelsHeight_ = 0;
  double cssWidth_ = 1, cssHeight_ = 1;
};

}  // namespace engine::platform
