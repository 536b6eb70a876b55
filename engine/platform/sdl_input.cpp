/*
 * Translate sorts each SDL event by type and turns it into calls on Input or on the current
 * Engine; whatever the window has to do itself comes back in the returned WindowRequest. Positions
 * go through ToScreen or TouchToScreen, which rest on the sizes and play area set beforehand, so
 * these must be up to date before events are fed in. Between events the object keeps the last
 * mouse position, the pause flag and the table that ties fingers to pointer ids.
 */
#include "engine/platform/sdl_input.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine::platform {

// Sizes are held at 1 or more because ToScreen divides by the point size. The play area is reset
// here, so a caller that wants a smaller one has to call SetPlayArea again after each call.
void SdlInput::SetWindowSize(int pointsWidth, int pointsHeight, int pixelsWidth, int pixelsHeight) {
  pointsWidth_ = std::max(1, pointsWidth);
  pointsHeight_ = std::max(1, pointsHeight);
  pixelsWidth_ = std::max(1, pixelsWidth);
  pixelsHeight_ = std::max(1, pixelsHeight);
  area_ = {0, 0, pixelsWidth_, pixelsHeight_};
}

// With 800x600 points, 1600x1200 pixels and the area's corner at (100, 0), the point (400, 150)
// becomes x = 800 - 100 = 700 and y = 1200 - 300 - 0 = 900.
Vector2 SdlInput::ToScreen(float x, float y) const {
  const float sx = static_cast<float>(pixelsWidth_) / static_cast<float>(pointsWidth_);
  const float sy = static_cast<float>(pixelsHeight_) / static_cast<float>(pointsHeight_);
  return {x * sx - static_cast<float>(area_.x),
          static_cast<float>(pixelsHeight_) - y * sy - static_cast<float>(area_.y)};
}

// Touches arrive as fractions of the window, so the point size plays no part: y = 0.25 on a
// drawable 1000 pixels high gives 750, less the area's corner.
Vector2 SdlInput::TouchToScreen(float x, float y) const {
  return {x * static_cast<float>(pixelsWidth_) - static_cast<float>(area_.x),
          (1.0f - y) * static_cast<float>(pixelsHeight_) - static_cast<float>(area_.y)};
}

// SDL numbers the middle button 2 and the right one 3, so these two change places; a plain "minus
// one" would swap their pointers.
int SdlInput::PointerOfButton(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      // SDL_BUTTON_X1 is 4 and becomes pointer 3, SDL_BUTTON_X2 is 5 and becomes 4, clear of the
      // three above.
      return sdlButton - 1;  // the extra buttons follow on
  }
}

KeyCode SdlInput::ToKeyCode(SDL_Keycode key) {
  // SDL's codes for letters and digits are their ASCII characters; the cast relies on KeyCode
  // using the same values.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(key);
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(key);
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // the phone's back key
      return KeyCode::Escape;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_MENU:
      return KeyCode::Menu;
    default:
      return KeyCode::None;
  }
}

// Looks through the whole table for the finger before handing out a slot, so a finger already down
// keeps its id. A new finger takes the lowest free slot: with three fingers on 0, 1 and 2, lifting
// the second makes the next one land on 1. Without `add` an unknown finger gives -1.
int SdlInput::FingerPointer(SDL_FingerID finger, bool add) {
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == finger) return static_cast<int>(i);
  if (!add) return -1;
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (!fingers_[i]) {
      fingers_[i] = finger;
      return static_cast<int>(i);
    }
  fingers_.emplace_back(finger);
  return static_cast<int>(fingers_.size() - 1);
}

// Only empty slots at the end are cut off. One in the middle has to stay, because the index is the
// pointer id of the fingers behind it.
void SdlInput::ReleaseFinger(SDL_FingerID finger) {
  for (auto& f : fingers_)
    if (f == finger) f.reset();
  while (!fingers_.empty() && !fingers_.back()) fingers_.pop_back();
}

void SdlInput::OnWindowEvent(const SDL_WindowEvent& w, WindowRequest& request) {
  Engine& e = Engine::Current();
  switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      e.SendApplicationFocus(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      e.SendApplicationFocus(false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      // Minimised and hidden may both arrive for one change, and Translate's background events use
      // the same flag, so the engine hears of each pause once.
      if (!paused_) {
        paused_ = true;
        e.SendApplicationPause(true);
      }
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      if (paused_) {
        paused_ = false;
        e.SendApplicationPause(false);
      }
      break;
    // Only the request is set; positions go on using the old sizes until SetWindowSize is called.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      request.kind = WindowRequest::Kind::Resize;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      request.kind = WindowRequest::Kind::Quit;
      break;
    default:
      break;
  }
}

WindowRequest SdlInput::Translate(const SDL_Event& ev) {
  WindowRequest request;
  Engine& e = Engine::Current();
  switch (ev.type) {
    case SDL_QUIT:
      request.kind = WindowRequest::Kind::Quit;
      break;
    case SDL_WINDOWEVENT:
      OnWindowEvent(ev.window, request);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      if (!paused_) {
        paused_ = true;
        e.SendApplicationPause(true);
      }
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (paused_) {
        paused_ = false;
        e.SendApplicationPause(false);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID) break;
      // Kept as well for the wheel, whose scroll is reported at the last known mouse position.
      lastMouse_ = ToScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      const int id = PointerOfButton(ev.button.button);
      if (ev.type == SDL_MOUSEBUTTONDOWN)
        Input::InjectPointerDown(lastMouse_, id);
      else
        Input::InjectPointerUp(lastMouse_, id);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
      lastMouse_ = ToScreen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
      // Each held button's pointer gets the move: with left and right down, pointers 0 and 1 both
      // move. With none held, pointer 0 moves alone, so hovering still has a position.
      bool any = false;
      for (uint8_t b = SDL_BUTTON_LEFT; b <= SDL_BUTTON_X2; ++b)
        if (ev.motion.state & SDL_BUTTON(b)) {
          Input::InjectPointerMove(lastMouse_, PointerOfButton(b));
          any = true;
        }
      if (!any) Input::InjectPointerMove(lastMouse_, 0);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
      // A flipped wheel reports its values with the opposite sign; the factor turns them back.
      const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      Input::InjectScroll(
          lastMouse_, Vector2(static_cast<float>(ev.wheel.x) * flip, static_cast<float>(ev.wheel.y) * flip));
      break;
    }
    case SDL_FINGERDOWN: {
      const int id = FingerPointer(ev.tfinger.fingerId, true);
      Input::InjectPointerDown(TouchToScreen(ev.tfinger.x, ev.tfinger.y), id);
      break;
    }
    case SDL_FINGERMOTION: {
      // A move or lift never claims an id, so a finger whose landing was not seen is ignored.
      const int id = FingerPointer(ev.tfinger.fingerId, false);
      if (id >= 0) Input::InjectPointerMove(TouchToScreen(ev.tfinger.x, ev.tfinger.y), id);
      break;
    }
    case SDL_FINGERUP: {
      const int id = FingerPointer(ev.tfinger.fingerId, false);
      if (id < 0) break;
      Input::InjectPointerUp(TouchToScreen(ev.tfinger.x, ev.tfinger.y), id);
      // Comes after the pointer-up, which still needs the id to belong to this finger.
      ReleaseFinger(ev.tfinger.fingerId);
      break;
    }
    case SDL_TEXTINPUT:
      Input::InjectText(ev.text.text);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A key held down repeats its down event; dropping the repeats leaves one press and one
      // release.
      if (ev.key.repeat) break;
      const KeyCode key = ToKeyCode(ev.key.keysym.sym);
      if (key != KeyCode::None) Input::InjectKey(key, ev.type == SDL_KEYDOWN);
      break;
    }
    default:
      break;
  }
  return request;
}

}  // namespace engine::platform
