/*
 * Checks that a relay component hands each event to the matching listener list, drops events while
 * interrupted and runs GoBack once a drag has ended. A table pairs each delivery method with its
 * list, so the same loops cover all the kinds in it. The first group of tests calls the relay
 * directly; the pointer group injects input and steps the engine, so events travel through camera,
 * raycaster and collider. Handlers write to one shared log, which lets a test compare order across
 * different lists.
 */
#include "core/ui_event.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/physics_raycaster.h"

using namespace engine;

namespace {

// One kind of event: how the engine delivers it and the list it must reach.
struct EventKind {
  const char* name;
  // One signature serves all kinds, so every method in the table is called with a
  // PointerEventData, even those such as OnCancel that do not come from a pointer.
  std::function<void(UIEvent&, PointerEventData&)> deliver;
  std::function<int(UIEvent&, std::vector<std::string>&)> listen;  // hooks a recorder, returns its id
};

// Writes entries such as "drag:relay". The event parameter is auto because the lists may pass
// different data types. The log is held by reference and the name as a bare pointer, so both must
// outlive the listener; callers pass string literals. The inner brackets matter: name + ":" would
// add two pointers and not compile.
template <class Signal>
int Record(Signal& list, std::vector<std::string>& log, const char* name) {
  return list.AddListener(
      [&log, name](auto&, GameObject& relay) { log.push_back(name + (":" + relay.name())); });
}

#define KIND(Name, Method, List)                                                            \
  EventKind {                                                                               \
    Name, [](UIEvent& u, PointerEventData& d) { u.Method(d); },                             \
        [](UIEvent& u, std::vector<std::string>& log) { return Record(u.List, log, Name); } \
  }

// Built once on first use. A new kind of event needs a row here to be covered by the loops below.
const std::vector<EventKind>& Kinds() {
  static const std::vector<EventKind> kinds = {
      KIND("beginDrag", OnBeginDrag, onBeginDrag),
      KIND("cancel", OnCancel, onCancel),
      KIND("deselect", OnDeselect, onDeselect),
      KIND("drag", OnDrag, onDrag),
      KIND("drop", OnDrop, onDrop),
      KIND("endDrag", OnEndDrag, onEndDrag),
      KIND("initializePotentialDrag", OnInitializePotentialDrag, onInitializePotentialDrag),
      KIND("move", OnMove, onMove),
      KIND("pointerClick", OnPointerClick, onPointerClick),
      KIND("pointerDown", OnPointerDown, onPointerDown),
      KIND("pointerEnter", OnPointerEnter, onPointerEnter),
      KIND("pointerExit", OnPointerExit, onPointerExit),
      KIND("pointerUp", OnPointerUp, onPointerUp),
      KIND("scroll", OnScroll, onScroll),
      KIND("select", OnSelect, onSelect),
      KIND("submit", OnSubmit, onSubmit),
      KIND("updateSelected", OnUpdateSelected, onUpdateSelected),
  };
  return kinds;
}
#undef KIND

class UIEventTest : public ::testing::Test {
 protected:
  // Declared first because members are built in order, and the relay object below is created in
  // this engine.
  Engine e;
  GameObject& relayObject = GameObject::Create("relay");
  UIEvent& relay = *relayObject.AddComponent<UIEvent>();
  std::vector<std::string> log;
};

// All lists are hooked before anything is delivered, so an event reaching a second list, or its
// own list twice, shows up as an extra entry.
TEST_F(UIEventTest, EachKindReachesOnlyItsOwnListWithTheRelayObject) {
  for (const EventKind& kind : Kinds()) kind.listen(relay, log);
  for (const EventKind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    log.clear();
    PointerEventData data;
    kind.deliver(relay, data);
    EXPECT_EQ(log, std::vector<std::string>{std::string(kind.name) + ":relay"});
  }
}

// The kinds include endDrag, the one that would run GoBack, so a zero count shows that the
// interrupt stops that too. The listeners stay hooked and work again once it is lifted.
TEST_F(UIEventTest, InterruptDropsEveryKindAndGoBack) {
  int goBack = 0;
  relay.GoBack = [&] { ++goBack; };
  for (const EventKind& kind : Kinds()) kind.listen(relay, log);
  relay.SetInterrupt(true);
  for (const EventKind& kind : Kinds()) {
    PointerEventData data;
    kind.deliver(relay, data);
  }
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(goBack, 0);

  relay.SetInterrupt(false);
  PointerEventData data;
  relay.OnDrag(data);
  EXPECT_EQ(log, std::vector<std::string>{"drag:relay"});
}

TEST_F(UIEventTest, GoBackRunsAfterTheEndDragHandlers) {
  Record(relay.onEndDrag, log, "endDrag");
  relay.GoBack = [&] { log.push_back("goBack"); };
  PointerEventData data;
  relay.OnEndDrag(data);
  relay.OnDrag(data);  // no list, no GoBack
  EXPECT_EQ(log, (std::vector<std::string>{"endDrag:relay", "goBack"}));
}

TEST_F(UIEventTest, InterruptDragInterruptsAndCallsGoBack) {
  int goBack = 0;
  relay.InterruptDrag();  // no GoBack set: only interrupts
  EXPECT_TRUE(relay.Interrupt);
  // Cleared by hand so that the check after the second call proves that call set it again.
  relay.Interrupt = false;
  relay.GoBack = [&] { ++goBack; };
  relay.InterruptDrag();
  EXPECT_TRUE(relay.Interrupt);
  EXPECT_EQ(goBack, 1);
}

TEST_F(UIEventTest, RemovedHandlerIsNotCalled) {
  int id = Record(relay.onPointerDown, log, "first");
  Record(relay.onPointerDown, log, "second");
  relay.onPointerDown.RemoveListener(id);
  PointerEventData data;
  relay.OnPointerDown(data);
  EXPECT_EQ(log, std::vector<std::string>{"second:relay"});
}

// The relay under a real pointer: a box in front of the main camera.
class UIEventPointerTest : public UIEventTest {
 protected:
  // The box with the collider is a child of the relay object, so a hit on it has to travel up to
  // the relay. Just six kinds are hooked; others that a pointer may cause, such as pointerEnter,
  // would otherwise clutter the expected logs.
  UIEventPointerTest() {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    camera = cameraObject.AddComponent<Camera>();
    cameraObject.AddComponent<PhysicsRaycaster>();
    relayObject.transform().SetPosition({0, 0, 10});
    GameObject& box = GameObject::Create("box", &relayObject.transform());
    box.AddComponent<BoxCollider>()->size = {4, 4, 1};
    for (const char* name : {"pointerDown", "beginDrag", "drag", "endDrag", "pointerUp", "pointerClick"}) {
      for (const EventKind& kind : Kinds())
        if (std::string(kind.name) == name) kind.listen(relay, log);
    }
  }
  Vector2 Centre() const { return Vector2(camera->WorldToScreenPoint({0, 0, 10})); }
  // Press and release are handled in separate steps, as they would be in separate frames.
  void Tap(Vector2 at) {
    Input::InjectPointerDown(at);
    e.Step();
    Input::InjectPointerUp(at);
    e.Step();
  }
  // The move gets its own step between press and release, so that the drag starts and is reported
  // before the pointer goes up.
  void Stroke(Vector2 from, Vector2 to) {
    Input::InjectPointerDown(from);
    e.Step();
    Input::InjectPointerMove(to);
    e.Step();
    Input::InjectPointerUp(to);
    e.Step();
  }
  Camera* camera = nullptr;
};

TEST_F(UIEventPointerTest, TapAndStrokeArriveInOrderWithGoBackAfterTheStroke) {
  relay.GoBack = [&] { log.push_back("goBack"); };
  Tap(Centre());
  EXPECT_EQ(log, (std::vector<std::string>{"pointerDown:relay", "pointerUp:relay", "pointerClick:relay"}));

  log.clear();
  Stroke(Centre(), Centre() + Vector2(40, 0));
  // A stroke of 40 pixels counts as a drag, so no pointerClick follows. Release is reported before
  // the end of the drag, and GoBack comes last.
  EXPECT_EQ(log, (std::vector<std::string>{"pointerDown:relay", "beginDrag:relay", "drag:relay",
                                           "pointerUp:relay", "endDrag:relay", "goBack"}));
}

// The box still has its collider and the handlers are still hooked, so the disabled relay alone
// accounts for the silence.
TEST_F(UIEventPointerTest, DisabledRelayGetsNothing) {
  relay.SetEnabled(false);
  Tap(Centre());
  Stroke(Centre(), Centre() + Vector2(40, 0));
  EXPECT_TRUE(log.empty());
}

}  // namespace
