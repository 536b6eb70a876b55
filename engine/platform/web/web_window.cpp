/*
 * Ties a page canvas to the engine: Open creates the WebGL 2 context and the renderer and
 * registers the browser callbacks, and the destructor undoes this. Mouse and touch events arrive
 * in CSS pixels and pass through ToScreen into the input queue. UpdateSize keeps CSS size, canvas
 * pixels, play area and engine resolution in step, and both ToScreen and Frame depend on its
 * results. Frame runs one engine step and tells its caller whether to go on.
 */
#include "engine/platform/web/web_window.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/render/passes.h"
#include "engine/render/renderer.h"

namespace engine::platform {
namespace {

// Browsers keep audio silent until the page has been touched: resume every
// OpenAL context's audio graph on the first touch or click.
// clang-format off
EM_JS(void, tn_resume_audio, (), {
  if (typeof AL !== 'undefined' && AL.contexts) {
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      // Browsers allow this only in answer to a user's action, so it has to run inside the event
      // callback.
      if (c && c.audioCtx && c.audioCtx.state !== 'running') c.audioCtx.resume();
    }
  }
});
// clang-format on

void FirstInteraction(WebWindow& w) {
  // Called on every touch and mouse press; the flag lets only the first one through.
  if (w.interacted) return;
  w.interacted = true;
  tn_resume_audio();
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto& w = *static_cast<WebWindow*>(user);
  FirstInteraction(w);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that rest unchanged on the screen; these are not news.
    if (!t.isChanged) continue;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      // If finger 5 is down, finger 6 is ignored, and stays so after 5 lifts, because only a new
      // touch start can claim the pointer. An activeTouch of -1 means that none has it.
      if (w.activeTouch >= 0) continue;  // the first finger drives the pointer
      w.activeTouch = t.identifier;
      w.PointerDown(0, t.targetX, t.targetY);
    } else if (t.identifier == w.activeTouch) {
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        w.PointerMove(0, t.targetX, t.targetY);
      } else {
        // Touch end and touch cancel both come here, so a touch the browser takes away does not
        // leave the pointer pressed.
        w.PointerUp(0, t.targetX, t.targetY);
        w.activeTouch = -1;
      }
    }
  }
  return EM_TRUE;  // no scrolling, zooming or synthesised mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto& w = *static_cast<WebWindow*>(user);
  // The browser numbers left 0, middle 1 and right 2, while the engine's pointers are left 0,
  // right 1 and middle 2.
  const int pointer = e->button == 0 ? 0 : e->button == 2 ? 1 : 2;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    FirstInteraction(w);
    w.PointerDown(pointer, e->targetX, e->targetY);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
    w.PointerUp(pointer, e->targetX, e->targetY);
  } else if (e->buttons != 0) {
    w.PointerMove(pointer, e->targetX, e->targetY);
  } else {
    w.PointerMove(0, e->targetX, e->targetY);
  }
  return EM_TRUE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
  static_cast<WebWindow*>(user)->UpdateSize();
  return EM_FALSE;
}

EM_BOOL OnOrientation(int, const EmscriptenOrientationChangeEvent*, void* user) {
  static_cast<WebWindow*>(user)->UpdateSize();
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  // This callback is registered with the engine as its user data, not the window; the two casts
  // must not be mixed up. Hiding the page sends the pause and then the loss of focus, showing it
  // the resume and then the focus.
  auto* engine = static_cast<Engine*>(user);
  engine->SendApplicationPause(e->hidden);
  engine->SendApplicationFocus(!e->hidden);
  return EM_FALSE;
}

}  // namespace

std::unique_ptr<WebWindow> WebWindow::Open(Engine& engine, const std::string& selector, std::string& error) {
  std::unique_ptr<WebWindow> w(new WebWindow(engine, selector));
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_TRUE;
  attrs.antialias = EM_FALSE;
  attrs.alpha = EM_FALSE;
  attrs.preserveDrawingBuffer = EM_TRUE;  // screenshots of the canvas show the last frame
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector.c_str(), &attrs);
  if (context <= 0) {
    error = "this browser gives no WebGL 2 context";
    return nullptr;
  }
  w->context_ = static_cast<int>(context);
  // The context must be current before the renderer is created, since GL calls go to the current
  // one.
  emscripten_webgl_make_context_current(context);
  w->renderer_ = render::Renderer::Create();
  // A missing renderer does not make Open fail: input and engine steps still work, so later code
  // has to test renderer_ before using it.
  if (w->renderer_) {
    render::AddDefaultPasses(*w->renderer_);
    w->renderer_->AttachTo(engine);
  } else {
    Debug::LogError("No renderer on the WebGL 2 context; the game runs without drawing");
  }

  const char* target = w->selector_.c_str();
  // The callbacks keep this bare pointer. Returning the unique_ptr does not move the object, so it
  // holds until the destructor takes the callbacks away.
  void* self = w.get();
  emscripten_set_touchstart_callback(target, self, EM_TRUE, &OnTouch);
  emscripten_set_touchmove_callback(target, self, EM_TRUE, &OnTouch);
  emscripten_set_touchend_callback(target, self, EM_TRUE, &OnTouch);
  emscripten_set_touchcancel_callback(target, self, EM_TRUE, &OnTouch);
  emscripten_set_mousedown_callback(target, self, EM_TRUE, &OnMouse);
  emscripten_set_mousemove_callback(target, self, EM_TRUE, &OnMouse);
  emscripten_set_mouseup_callback(target, self, EM_TRUE, &OnMouse);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, &OnResize);
  emscripten_set_orientationchange_callback(self, EM_FALSE, &OnOrientation);
  emscripten_set_visibilitychange_callback(&engine, EM_FALSE, &OnVisibility);
  // Comes after the renderer is made, so that the first sizing can already set its framebuffer.
  w->UpdateSize();
  return w;
}

WebWindow::WebWindow(Engine& engine, std::string selector)
    : engine_(engine), selector_(std::move(selector)) {}

// The order matters: first the callbacks go, as they point at this object, then the renderer while
// its GL context still exists, and the context last.
WebWindow::~WebWindow() {
  const char* target = selector_.c_str();
  emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_orientationchange_callback(nullptr, EM_FALSE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  if (renderer_) render::Renderer::Detach(engine_);
  renderer_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebWindow::UpdateSize() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(selector_.c_str(), &cssW, &cssH);
  // A canvas that is not laid out reports no size. Keeping the old values then spares ToScreen a
  // division by zero.
  if (cssW < 1 || cssH < 1) return;
  const double ratio = emscripten_get_device_pixel_ratio();
  // Adding 0.5 rounds to the nearest pixel: 411.4 at a ratio of 2.625 is 1079.925 and gives 1080.
  const int dw = static_cast<int>(cssW * ratio + 0.5), dh = static_cast<int>(cssH * ratio + 0.5);
  // Stored before the early return, because the CSS size can change while the pixels stay the
  // same: 800 at ratio 1.5 and 600 at ratio 2 both make 1200.
  cssWidth_ = cssW;
  cssHeight_ = cssH;
  if (dw == pixelsWidth_ && dh == pixelsHeight_) return;
  emscripten_set_canvas_element_size(selector_.c_str(), dw, dh);
  pixelsWidth_ = dw;
  pixelsHeight_ = dh;
  area_ = FitPlayArea(dw, dh);
  if (renderer_) {
    // The letterbox is used only when the play area leaves part of the canvas free and attaching
    // succeeds; otherwise the renderer draws straight to framebuffer 0, the canvas.
    letterboxed_ = !area_.Fills(dw, dh) && letterbox_.Attach(*renderer_, area_);
    if (!letterboxed_) renderer_->SetDefaultFramebuffer(0);
  }
  // The engine is told the area's size, not the canvas's, which matches the positions ToScreen
  // gives.
  Screen::SetResolution(area_.width, area_.height);
  Debug::Log("Canvas " + std::to_string(dw) + "x" + std::to_string(dh) + " pixels: play area " +
             std::to_string(area_.width) + "x" + std::to_string(area_.height));
}

// With a 400x800 CSS canvas of 800x1600 pixels and the area's corner at (0, 100), the CSS point
// (100, 200) becomes pixel (200, 400) and then screen (200, 1600 - 400 - 100 = 1100).
Vector2 WebWindow::ToScreen(double cssX, double cssY) const {
  const double px = cssX * pixelsWidth_ / cssWidth_;
  const double py = cssY * pixelsHeight_ / cssHeight_;
  return {static_cast<float>(px - area_.x), static_cast<float>((pixelsHeight_ - py) - area_.y)};
}

// The reverse of ToScreen, so a change to one needs the same in the other: screen (200, 1100) in
// that example leads back to (100, 200). The lower bound of 1 avoids dividing by zero before a
// size is known.
void WebWindow::ToCss(Vector2 screen, double& cssX, double& cssY) const {
  const double px = screen.x + area_.x;
  const double py = pixelsHeight_ - (screen.y + area_.y);
  cssX = px * cssWidth_ / std::max(pixelsWidth_, 1);
  cssY = py * cssHeight_ / std::max(pixelsHeight_, 1);
}

void WebWindow::PointerDown(int pointer, double cssX, double cssY) {
  Input::InjectPointerDown(ToScreen(cssX, cssY), pointer);
}
void WebWindow::PointerMove(int pointer, double cssX, double cssY) {
  Input::InjectPointerMove(ToScreen(cssX, cssY), pointer);
}
void WebWindow::PointerUp(int pointer, double cssX, double cssY) {
  Input::InjectPointerUp(ToScreen(cssX, cssY), pointer);
}

bool WebWindow::Frame() {
  // Asked before the step so that no step runs once quitting is requested, and again at the end so
  // that a quit during the step stops the caller at once.
  if (engine_.quitRequested()) return false;
  // The renderer draws at the end of the step; the browser shows the canvas
  // when the animation frame ends.
  engine_.Step();
  // Must follow the step, which draws the picture that is put on the canvas here.
  if (letterboxed_) letterbox_.Present(0, pixelsWidth_, pixelsHeight_);
  return !engine_.quitRequested();
}

}  // namespace engine::platform
