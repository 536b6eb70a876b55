// The desktop window: an SDL2 window (resizable, high-dpi aware) with a
// GLES 3.0 context and vsync, the scene renderer drawing into it, and the
// frame as one function, Frame(): poll events, step the engine on the wall
// clock, draw, swap. A desktop loop calls it until it answers false; a
// browser build calls the same function from its main loop.
//
// The game keeps its portrait play area (engine/play_area.h) in a window of
// any shape: the engine's screen is that area, the pointer is mapped into
// it, and the window around it shows a calm background.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/sdl_input.h"
#include "engine/play_area.h"
#include "engine/render/letterbox.h"

struct SDL_Window;

namespace engine {
class Engine;
}
namespace engine::render {
class Renderer;
}

namespace engine::platform {

struct WindowOptions {
  std::string title = "TidyNest";
  int width = 540;  // points
  int height = 1080;
};

class Window {
 public:
  // Opens the window on `engine` (which should run on the wall clock) and
  // sets the engine's screen size to the drawable size. nullptr with
  // `error` when there is no display or no window can be made. A missing
  // GLES 3 renderer is logged and the game runs undrawn.
  static std::unique_ptr<Window> Open(Engine& engine, const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // One frame; false once the window was closed or the game quit.
  bool Frame();
  render::Renderer* renderer() const { return renderer_.get(); }
  int drawableWidth() const { return pixelsWidth_; }
  int drawableHeight() const { return pixelsHeight_; }
  // The play area within the drawable.
  const PlayArea& playArea() const { return area_; }

 private:
  explicit Window(Engine& engine) : engine_(engine) {}
  // Re-reads the window and drawable sizes into the input mapping and the engine's screen.
  void UpdateSize();

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  std::unique_ptr<render::Renderer> renderer_;
  render::Letterbox letterbox_;
  bool letterboxed_ = false;  // the renderer draws into letterbox_, presented each frame
  PlayArea area_;
  SdlInput input_;
  int pixelsWidth_ = 0, pixelsHeight_ = 0;
  bool vsync_ = false;
  bool closed_ = false;
  uint64_t lastFrameTicks_ = 0;
};

}  // namespace engine::platform
