#include "engine/platform/window.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/passes.h"
#include "engine/render/renderer.h"

namespace engine::platform {

std::unique_ptr<Window> Window::Open(Engine& engine, const WindowOptions& options, std::string& error) {
  // GLES through EGL on X11 as well, the same path as Wayland and the phones.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Interrupt and terminate signals are the application's to handle (its
  // exit status tells the shell which one ended it), not a window close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  // SDL falls back to drivers that draw nowhere; those count as no display
  // unless asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display: neither DISPLAY nor WAYLAND_DISPLAY leads to one";
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window(engine));
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  w->window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                       options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    error = std::string("the window cannot be opened: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    Debug::LogError(std::string("No GLES 3.0 context for the window (") + SDL_GetError() +
                    "); the game runs without drawing");
  } else {
    SDL_GL_MakeCurrent(w->window_, w->context_);
    w->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    w->renderer_ = render::Renderer::Create();
    if (w->renderer_) {
      render::AddDefaultPasses(*w->renderer_);
      w->renderer_->AttachTo(engine);
    }
  }
  w->UpdateSize();
  w->lastFrameTicks_ = SDL_GetTicks64();
  return w;
}

Window::~Window() {
  if (renderer_) render::Renderer::Detach(engine_);
  renderer_.reset();  // its GL objects go while the context is current
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::UpdateSize() {
  int pw = 0, ph = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &pw, &ph);
  if (context_)
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
  else
    dw = pw, dh = ph;
  if (dw <= 0 || dh <= 0) return;  // minimised
  input_.SetWindowSize(pw, ph, dw, dh);
  input_.SetPlayArea(FitPlayArea(dw, dh));
  if (dw == pixelsWidth_ && dh == pixelsHeight_) return;
  pixelsWidth_ = dw;
  pixelsHeight_ = dh;
  area_ = FitPlayArea(dw, dh);
  if (renderer_) {
    // A window of the play area's own shape is drawn into directly.
    letterboxed_ = !area_.Fills(dw, dh) && letterbox_.Attach(*renderer_, area_);
    if (!letterboxed_) renderer_->SetDefaultFramebuffer(0);
  }
  Screen::SetResolution(area_.width, area_.height);
  Debug::Log("Window " + std::to_string(dw) + "x" + std::to_string(dh) + " pixels: play area " +
             std::to_string(area_.width) + "x" + std::to_string(area_.height) + " at (" +
             std::to_string(area_.x) + ", " + std::to_string(area_.y) + ")");
}

bool Window::Frame() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    const WindowRequest r = input_.Translate(ev);
    if (r.kind == WindowRequest::Kind::Quit) closed_ = true;
    if (r.kind == WindowRequest::Kind::Resize) UpdateSize();
  }
  if (closed_ || engine_.quitRequested()) return false;
  // The renderer draws at the end of the step (it is the engine's draw hook).
  engine_.Step();
  if (letterboxed_) letterbox_.Present(0, pixelsWidth_, pixelsHeight_);
  if (context_) SDL_GL_SwapWindow(window_);
  // Keep to the target frame rate: vsync normally does, but some drivers
  // accept a swap interval and do not wait (virtual displays), and a
  // minimised window does not swap at all.
  const int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
  const uint64_t frameMs = 1000u / static_cast<uint64_t>(fps);
  const uint64_t now = SDL_GetTicks64();
  if (now - lastFrameTicks_ < frameMs) SDL_Delay(static_cast<uint32_t>(frameMs - (now - lastFrameTicks_)));
  lastFrameTicks_ = SDL_GetTicks64();
  return !closed_ && !engine_.quitRequested();
}

}  // namespace engine::platform
