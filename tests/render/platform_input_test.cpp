// SDL events as the engine sees them: pointer positions flipped to the
// bottom-left origin and scaled to drawable pixels, pointer ids for buttons
// and fingers, wheel, text and keys, and the window's focus, minimise, close
// and resize.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "engine/platform/sdl_input.h"

using engine::InputEvent;
using engine::KeyCode;
using engine::Vector2;
using engine::platform::SdlInput;
using engine::platform::WindowRequest;

namespace {

// Notes the application callbacks it gets.
class AppProbe : public engine::Component {
  TN_COMPONENT(AppProbe)
 public:
  // Kept in order of arrival, so a test can compare the whole sequence and notice a repeated
  // callback.
  std::vector<std::string> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }
};

// `which` names the source device. The default 0 acts as an ordinary mouse, while
// SDL_TOUCH_MOUSEID marks an event that SDL made up from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event ev{};
  ev.type = type;
  ev.button.button = button;
  ev.button.x = x;
  ev.button.y = y;
  ev.button.which = which;
  return ev;
}

// `state` is a mask of the buttons held during the move, with 0 for a plain hover.
SDL_Event Motion(int x, int y, Uint32 state, Uint32 which = 0) {
  SDL_Event ev{};
  ev.type = SDL_MOUSEMOTION;
  ev.motion.x = x;
  ev.motion.y = y;
  ev.motion.state = state;
  ev.motion.which = which;
  return ev;
}

// SDL gives finger positions as fractions of the window from its top left, not in points as for
// the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event ev{};
  ev.type = type;
  ev.tfinger.fingerId = id;
  ev.tfinger.x = x;
  ev.tfinger.y = y;
  return ev;
}

// A nonzero `repeat` marks a key-down that the system produced because the key is still held.
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event ev{};
  ev.type = type;
  ev.key.keysym.sym = sym;
  ev.key.repeat = repeat;
  return ev;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = what;
  return ev;
}

// A 540 x 1080 point window drawn at 1080 x 2160 pixels (a 2x display).
class PlatformInput : public ::testing::Test {
 protected:
  // Points come first, then drawable pixels, which makes the scale 2 on both axes. A mouse y
  // therefore maps to 2160 - 2 * y.
  PlatformInput() { input.SetWindowSize(540, 1080, 1080, 2160); }

  // Translates the events in order and takes what they queued without stepping the engine, so the
  // tests see raw input events. Taking also empties the queue, which lets a loop call this once
  // per case and expect one event.
  std::vector<InputEvent> Feed(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& ev : events) input.Translate(ev);
    return e.events().input().TakeQueue();
  }

  // Declared before `input` so that the engine exists first and goes last; translated events land
  // in this engine's queue.
  engine::Engine e;
  SdlInput input;
};

struct PointerCase {
  const char* name;
  SDL_Event event;
  InputEvent::Kind kind;
  int pointerId;
  Vector2 position;
};

// Besides the scaling, this fixes the button numbers: left 0, right 1, middle 2, where SDL counts
// middle before right. The corners check the flip: (0, 0) at the top left becomes (0, 2160), and
// (540, 1080) becomes (1080, 0).
TEST_F(PlatformInput, MouseEventsBecomePointersInDrawablePixelsFromTheBottomLeft) {
  const PointerCase cases[] = {
      {"left press",
       MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200),
       InputEvent::Kind::PointerDown,
       0,
       {200, 1760}},
      {"right release",
       MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0),
       InputEvent::Kind::PointerUp,
       1,
       {0, 2160}},
      {"middle press",
       MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 540, 1080),
       InputEvent::Kind::PointerDown,
       2,
       {1080, 0}},
      {"hover", Motion(270, 540, 0), InputEvent::Kind::PointerMove, 0, {540, 1080}},
      {"drag with the right button",
       Motion(10, 1070, SDL_BUTTON_RMASK),
       InputEvent::Kind::PointerMove,
       1,
       {20, 20}},
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<InputEvent> q = Feed({c.event});
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].kind, c.kind);
    EXPECT_EQ(q[0].pointerId, c.pointerId);
    EXPECT_FLOAT_EQ(q[0].position.x, c.position.x);
    EXPECT_FLOAT_EQ(q[0].position.y, c.position.y);
  }
}

// A landscape window keeps a portrait play area in its middle: positions
// count from the area's corner, and beside it they fall off the screen.
TEST_F(PlatformInput, InALandscapeWindowPositionsCountFromThePlayAreasCorner) {
  input.SetWindowSize(960, 540, 1920, 1080);           // a 2x display
  input.SetPlayArea(engine::FitPlayArea(1920, 1080));  // 540 x 1080 at x 690
  // The press at (480, 270) is pixel (960, 540) from the top left. Less the area's x of 690 that
  // is x 270, and y is 1080 - 540 = 540. Positions beside the area are not clamped: x 100 gives
  // 200 - 690 = -490, and x 900 gives 1800 - 690 = 1110, beyond the width of 540.
  const PointerCase cases[] = {
      {"press in the area's middle",
       MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 480, 270),
       InputEvent::Kind::PointerDown,
       0,
       {270, 540}},
      {"the area's bottom-left corner", Motion(345, 540, 0), InputEvent::Kind::PointerMove, 0, {0, 0}},
      {"left of the area", Motion(100, 270, 0), InputEvent::Kind::PointerMove, 0, {-490, 540}},
      {"right of the area", Motion(900, 0, 0), InputEvent::Kind::PointerMove, 0, {1110, 1080}},
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<InputEvent> q = Feed({c.event});
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].kind, c.kind);
    EXPECT_FLOAT_EQ(q[0].position.x, c.position.x);
    EXPECT_FLOAT_EQ(q[0].position.y, c.position.y);
  }
}

// Translate only queues the press; the step that follows moves it into the state that Input's
// polling calls read. Feed cannot be used for the press, since it would take the event away before
// the engine saw it.
TEST_F(PlatformInput, APressReachesThePollingStateInTheNextFrame) {
  Feed({});  // nothing queued yet
  input.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200));
  e.Step();
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(engine::Input::mousePosition().y, 1760);
}

// Eight events go in and five come out. Finger 77 takes id 0, its two synthesised mouse events are
// dropped, and finger 91 takes id 1. Once 77 lifts, id 0 is free again and goes to finger 12
// although 91 is still down. Finger 5 moves without having landed and yields nothing.
TEST_F(PlatformInput, TouchesTakeTheLowestFreePointerIdAndIgnoreTheirSynthesisedMouseEvents) {
  std::vector<InputEvent> q = Feed({
      Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f),
      MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 135, 270, SDL_TOUCH_MOUSEID),
      Motion(135, 270, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID), Finger(SDL_FINGERDOWN, 91, 1.0f, 1.0f),
      Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f), Finger(SDL_FINGERUP, 77, 0.5f, 0.5f),
      Finger(SDL_FINGERDOWN, 12, 0.0f, 0.0f),
      Finger(SDL_FINGERMOTION, 5, 0.3f, 0.3f),  // a finger that never landed
  });
  struct Expect {
    InputEvent::Kind kind;
    int id;
    Vector2 pos;
  };
  // Fractions scale straight to drawable pixels: 0.25 of 1080 is 270, and 0.25 of 2160 from the
  // top is 2160 - 540 = 1620 from the bottom.
  const std::vector<Expect> want = {
      {InputEvent::Kind::PointerDown, 0, {270, 1620}}, {InputEvent::Kind::PointerDown, 1, {1080, 0}},
      {InputEvent::Kind::PointerMove, 0, {540, 1080}}, {InputEvent::Kind::PointerUp, 0, {540, 1080}},
      {InputEvent::Kind::PointerDown, 0, {0, 2160}},
  };
  // Must stop the test on a mismatch, because the loop indexes `q` by the length of `want`.
  ASSERT_EQ(q.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(q[i].kind, want[i].kind);
    EXPECT_EQ(q[i].pointerId, want[i].id);
    EXPECT_FLOAT_EQ(q[i].position.x, want[i].pos.x);
    EXPECT_FLOAT_EQ(q[i].position.y, want[i].pos.y);
  }
}

// The wheel events here carry no position of their own, so the motion fed first supplies it: (50,
// 80) becomes (100, 2160 - 160). A flipped direction negates the amount, turning 2 into -2.
TEST_F(PlatformInput, TheWheelScrollsAtTheLastMousePositionFlippedWhenTheSystemSaysSo) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  SDL_Event flipped = wheel;
  flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  std::vector<InputEvent> q = Feed({Motion(50, 80, 0), wheel, flipped});
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[1].kind, InputEvent::Kind::Scroll);
  EXPECT_FLOAT_EQ(q[1].position.x, 100);
  EXPECT_FLOAT_EQ(q[1].position.y, 2000);
  EXPECT_FLOAT_EQ(q[1].delta.y, 2);
  EXPECT_FLOAT_EQ(q[2].delta.y, -2);
}

TEST_F(PlatformInput, KeysAndTextEscapeAndThePhoneBackKeyAreTheBackKey) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // SDL keeps the text in a fixed array inside the event; snprintf bounds the copy and ends it
  // with a null. The two bytes form one UTF-8 character, which must arrive unsplit.
  std::snprintf(text.text.text, sizeof(text.text.text), "%s", "\xC3\xA9");
  std::vector<InputEvent> q = Feed({
      Key(SDL_KEYDOWN, SDLK_ESCAPE),
      Key(SDL_KEYDOWN, SDLK_ESCAPE, 1),  // auto-repeat
      Key(SDL_KEYUP, SDLK_ESCAPE),
      Key(SDL_KEYDOWN, SDLK_AC_BACK),
      Key(SDL_KEYDOWN, SDLK_F13),  // no engine key
      Key(SDL_KEYDOWN, SDLK_q),
      text,
  });
  // Seven events leave five: the auto-repeat and the key without an engine code are dropped. Hence
  // q[1] is already the release of Escape, and q[2] is the phone's back key reported as Escape.
  ASSERT_EQ(q.size(), 5u);
  EXPECT_EQ(q[0].key, KeyCode::Escape);
  EXPECT_TRUE(q[0].down);
  EXPECT_EQ(q[1].key, KeyCode::Escape);
  EXPECT_FALSE(q[1].down);
  EXPECT_EQ(q[2].key, KeyCode::Escape);
  EXPECT_EQ(q[3].key, KeyCode::Q);
  EXPECT_EQ(q[4].kind, InputEvent::Kind::Text);
  EXPECT_EQ(q[4].text, "\xC3\xA9");
}

// ToKeyCode is static and needs neither engine nor window. A key outside the mapping, here left
// shift, gives None instead of failing.
TEST(PlatformKeys, KeyCodesFollowTheEngineNumbering) {
  const std::pair<SDL_Keycode, KeyCode> cases[] = {
      {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},
      {SDLK_0, KeyCode::Alpha0},      {SDLK_9, KeyCode::Alpha9},
      {SDLK_RETURN, KeyCode::Return}, {SDLK_BACKSPACE, KeyCode::Backspace},
      {SDLK_UP, KeyCode::UpArrow},    {SDLK_LEFT, KeyCode::LeftArrow},
      {SDLK_DELETE, KeyCode::Delete}, {SDLK_LSHIFT, KeyCode::None},
  };
  for (const auto& [sdl, key] : cases) EXPECT_EQ(SdlInput::ToKeyCode(sdl), key) << SDL_GetKeyName(sdl);
}

TEST_F(PlatformInput, FocusAndMinimiseReachTheApplicationCallbacksOncePerChange) {
  auto* probe = engine::GameObject::Create("probe").AddComponent<AppProbe>();
  // Hiding a window that is already minimised and restoring one that is already running add no
  // callback, so these six events leave only blur, pause, resume and focus. None of them asks
  // anything of the window's owner.
  for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN,
                     SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESTORED})
    EXPECT_EQ(input.Translate(WindowEvent(what)).kind, WindowRequest::Kind::None);
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_Event foreground{};
  foreground.type = SDL_APP_DIDENTERFOREGROUND;
  // The mobile background and foreground events drive the same pause state as minimise and
  // restore, adding the last pause and resume to the list.
  input.Translate(background);
  EXPECT_TRUE(input.paused());
  input.Translate(foreground);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"blur", "pause", "resume", "focus", "pause", "resume"}));
}

// Translate reports these through its return value instead of acting on them. Both the
// application's quit and the window's close button give Quit, and none of the three leaves an
// input event in the queue.
TEST_F(PlatformInput, CloseAndResizeAreLeftToTheWindow) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(input.Translate(quit).kind, WindowRequest::Kind::Quit);
  EXPECT_EQ(input.Translate(WindowEvent(SDL_WINDOWEVENT_CLOSE)).kind, WindowRequest::Kind::Quit);
  EXPECT_EQ(input.Translate(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)).kind, WindowRequest::Kind::Resize);
  EXPECT_TRUE(Feed({}).empty());
}

}  // namespace
