/*
 * Drives the event system with injected input and compares the events that components receive with
 * an expected list. The handler components write "object:event" strings to a shared log. The
 * fixture aims a camera with a physics raycaster along +z, and the helpers inject one pointer
 * event and step the engine, which is when the input is processed and handlers run. Order in the
 * log matters as much as content, so a change in the order of dispatch shows up as a failure.
 * Input that is injected several times before one step is handled within a single frame.
 */
#include "engine/event_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/execute_events.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/physics_raycaster.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Notes every event it gets as "object:event".
struct Recorder : Component,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IInitializePotentialDragHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IDropHandler,
                  IScrollHandler {
  TN_COMPONENT(Recorder)
  Log* log = nullptr;
  // Lets a test act from inside a drag event, for example to destroy the object being dragged.
  std::function<void(PointerEventData&)> onDrag;
  std::vector<RaycastResult> dragHits;

  void Note(const char* what) {
    // Without a log the component still receives events but keeps quiet.
    if (log) log->push_back(gameObject().name() + ":" + what);
  }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnInitializePotentialDrag(PointerEventData&) override { Note("initDrag"); }
  void OnBeginDrag(PointerEventData&) override { Note("beginDrag"); }
  void OnDrag(PointerEventData& d) override {
    Note("drag");
    // The result is stored by value because the event data goes on changing as the pointer moves.
    dragHits.push_back(d.pointerCurrentRaycast);
    // Runs after the note and the stored hit, so the event is on record even if the hook destroys
    // this object.
    if (onDrag) onDrag(d);
  }
  void OnEndDrag(PointerEventData&) override { Note("endDrag"); }
  void OnDrop(PointerEventData&) override { Note("drop"); }
  void OnScroll(PointerEventData& d) override {
    Note("scroll");
    scrollDelta = d.scrollDelta;
  }
  Vector2 scrollDelta;
};

// Only takes presses and clicks, like a button.
struct Clicker : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
  TN_COMPONENT(Clicker)
  Log* log = nullptr;
  void Note(const char* what) {
    if (log) log->push_back(gameObject().name() + ":" + what);
  }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
};

// Selects itself when pressed. It notes no "down", so a press on it appears in the log as
// "select", written while the press is still being handled.
struct Selectable : Component,
                    ISelectHandler,
                    IDeselectHandler,
                    IUpdateSelectedHandler,
                    ISubmitHandler,
                    IPointerDownHandler {
  TN_COMPONENT(Selectable)
  Log* log = nullptr;
  void Note(const char* what) {
    if (log) log->push_back(gameObject().name() + ":" + what);
  }
  void OnSelect(BaseEventData&) override { Note("select"); }
  void OnDeselect(BaseEventData&) override { Note("deselect"); }
  void OnUpdateSelected(BaseEventData&) override { Note("updateSelected"); }
  void OnSubmit(BaseEventData&) override { Note("submit"); }
  void OnPointerDown(PointerEventData&) override {
    EventSystem::current()->SetSelectedGameObject(&gameObject());
  }
};

// A stand-in for a UI raycaster: reports one object over a screen rectangle.
struct FakeRaycaster : BaseRaycaster {
  TN_COMPONENT(FakeRaycaster)
  struct Hit {
    Ref<GameObject> target;
    int sortingLayer = 0, sortingOrder = 0, depth = 0;
    float distance = 0;
  };
  Rect area{0, 0, 100000, 100000};
  std::vector<Hit> hits;
  bool ui = true;
  int sortOrder = 0, renderOrder = 0;
  Ref<Camera> camera;

  // Lets one fake act as either kind of raycaster; the ordering test sets ui to false to produce
  // 3D hits.
  bool isUiRaycaster() const override { return ui; }
  int sortOrderPriority() const override { return sortOrder; }
  int renderOrderPriority() const override { return renderOrder; }
  Camera* eventCamera() const override { return camera.get(); }
  void Raycast(const PointerEventData& d, std::vector<RaycastResult>& out) override {
    // Outside the area nothing is added, which lets the pointer fall through to what other
    // raycasters report.
    if (!area.Contains(d.position)) return;
    for (const Hit& h : hits) {
      RaycastResult r;
      r.gameObject = h.target;
      r.module = this;
      r.sortingLayer = h.sortingLayer;
      r.sortingOrder = h.sortingOrder;
      r.depth = h.depth;
      r.distance = h.distance;
      r.screenPosition = d.position;
      // Taken before the push, so it is the hit's own place in the list and keeps growing when
      // several raycasters append to the same one.
      r.index = static_cast<int>(out.size());
      out.push_back(r);
    }
  }
};

// A camera at the origin looking along +z with a physics raycaster, and
// helpers to place boxes and drive the pointer one frame at a time.
class EventSystemTest : public ::testing::Test {
 protected:
  // The members are already constructed when this body runs, so the engine exists before the first
  // object is created.
  EventSystemTest() {
    GameObject& go = GameObject::Create("Main Camera");
    go.SetTag("MainCamera");
    cam = go.AddComponent<Camera>();
    go.AddComponent<PhysicsRaycaster>();
  }

  // The default box is 2 units wide and centred on position, so one at z = 10 has its front face
  // at z = 9. That is why tests aim with ScreenOf at z = 9. The position is set in world space
  // after parenting, so a parent's own position does not shift it.
  GameObject& Box(const std::string& name, Vector3 position, Transform* parent = nullptr,
                  Vector3 size = {2, 2, 2}) {
    GameObject& go = GameObject::Create(name, parent);
    go.transform().SetPosition(position);
    go.AddComponent<BoxCollider>()->size = size;
    return go;
  }
  // Attaches the fixture's log, so T needs a log member; Recorder is used when no type is named.
  template <class T = Recorder>
  T* Handler(GameObject& go) {
    T* r = go.AddComponent<T>();
    r->log = &log;
    return r;
  }
  Vector2 ScreenOf(Vector3 world) const { return Vector2(cam->WorldToScreenPoint(world)); }

  // Injecting alone does nothing visible; the step processes the input. Each of these three
  // helpers therefore takes exactly one frame.
  void Down(Vector2 p) {
    Input::InjectPointerDown(p);
    e.Step();
  }
  void Move(Vector2 p) {
    Input::InjectPointerMove(p);
    e.Step();
  }
  void Up(Vector2 p) {
    Input::InjectPointerUp(p);
    e.Step();
  }
  // Pointer 0 is the main one. The result is dereferenced unchecked, so call this after some
  // pointer input has been processed.
  PointerEventData& Pointer() { return *e.events().GetPointerData(0); }

  Engine e;
  Camera* cam = nullptr;
  Log log;
};

// The middle of the screen, where the fixture's camera looks straight along +z and meets the boxes
// placed at x = 0, y = 0.
const Vector2 kCentre{540, 1080};

// Tries to change the selection from within the event that announces it, which nests one selection
// change inside another.
struct Greedy : Component, ISelectHandler {
  TN_COMPONENT(Greedy)
  void OnSelect(BaseEventData&) override { EventSystem::current()->SetSelectedGameObject(nullptr); }
};

struct Thrower : Component, IPointerDownHandler {
  TN_COMPONENT(Thrower)
  void OnPointerDown(PointerEventData&) override { throw std::runtime_error("boom"); }
};

struct Probe : Component {
  TN_COMPONENT(Probe)
  std::vector<std::string> seen;
  // Writes one string per frame: D, H and U for button 0 pressed, held and released, k and K for
  // Escape pressed and held, then the typed text and the number of touches. "HK2" means button and
  // key held, with two touches.
  void Update() override {
    std::string s;
    if (Input::GetMouseButtonDown(0)) s += "D";
    if (Input::GetMouseButton(0)) s += "H";
    if (Input::GetMouseButtonUp(0)) s += "U";
    if (Input::GetKeyDown(KeyCode::Escape)) s += "k";
    if (Input::GetKey(KeyCode::Escape)) s += "K";
    s += Input::inputString();
    s += std::to_string(Input::touchCount());
    seen.push_back(s);
  }
};

}  // namespace

// A press goes to the nearest object at or above the hit with an enabled
// handler.
TEST_F(EventSystemTest, PressGoesToNearestHandlerAtOrAbove) {
  struct Case {
    const char* name;
    bool root, mid, leaf, leafDisabled;
    const char* expected;
  } cases[] = {
      {"leaf handles", true, true, true, false, "leaf:down"},
      {"only the root", true, false, false, false, "root:down"},
      {"middle before root", true, true, false, false, "mid:down"},
      {"disabled leaf passes up", true, false, true, true, "root:down"},
      {"nobody", false, false, false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& root = GameObject::Create("root");
    GameObject& mid = GameObject::Create("mid", &root.transform());
    GameObject& leaf = Box("leaf", {0, 0, 10}, &mid.transform());
    if (c.root) Handler<Clicker>(root);
    if (c.mid) Handler<Clicker>(mid);
    // A disabled handler stays on the object, so this checks that it is passed over and not merely
    // absent.
    if (c.leaf) Handler<Clicker>(leaf)->SetEnabled(!c.leafDisabled);
    log.clear();
    Input::InjectPointerDown(kCentre);
    e.Step();
    std::vector<std::string> expected;
    if (c.expected) expected.push_back(c.expected);
    EXPECT_EQ(log, expected);
    // The raw press records the object that was hit, even when an ancestor handles the press or
    // nobody does.
    EXPECT_EQ(Pointer().rawPointerPress.get(), &leaf);
    // Ends the gesture so the next case starts with a new press; what it logs is cleared before
    // that press.
    Up(kCentre);
    Destroy(root);
    // Destruction completes during a step. Without it the old leaf would still occupy the spot
    // where the next one is placed.
    e.Step();
  }
}

TEST_F(EventSystemTest, TapWithoutMovementClicks) {
  GameObject& a = Box("a", {0, 0, 10});
  Handler(a);
  Input::Tap(kCentre);
  e.Step();
  // Press and release share one frame, yet the handler gets the full sequence, and initDrag comes
  // even though no drag follows.
  EXPECT_EQ(log, (Log{"a:enter", "a:down", "a:initDrag", "a:up", "a:click"}));
}

// Released over another object: pointer up still goes to the pressed one,
// but there is no click.
TEST_F(EventSystemTest, ReleaseElsewhereDoesNotClick) {
  GameObject& a = Box("a", {0, 0, 10});
  GameObject& b = Box("b", {0, 4, 10});
  Handler<Clicker>(a);
  Handler<Clicker>(b);
  Down(kCentre);
  // The boxes cover y from -1 to 1 and from 3 to 5, so this release is clearly over b. Neither
  // handler takes drags, so none is involved.
  Up(ScreenOf({0, 4, 9}));
  EXPECT_EQ(log, (Log{"a:down", "a:up"}));
}

// The drag begins once the pointer is pixelDragThreshold pixels from where it
// was pressed, however many moves it took to get there.
TEST_F(EventSystemTest, DragThreshold) {
  struct Case {
    std::vector<float> moves;  // x offsets from the press point, one per frame
    bool drags;
  } cases[] = {
      {{9}, false}, {{10}, true}, {{11}, true}, {{4, 8, 9.9f}, false}, {{4, 8, 12}, true}, {{-6, 6}, false},
  };
  GameObject& a = Box("a", {0, 0, 10});
  Handler(a);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.moves));
    log.clear();
    Down(kCentre);
    // Offsets count from the press point and not from the last move. In the case {-6, 6} the
    // pointer travels 18 pixels but is never more than 6 away, so no drag begins.
    for (float dx : c.moves) Move(kCentre + Vector2{dx, 0});
    Up(kCentre + Vector2{c.moves.back(), 0});
    Log expected{"a:down", "a:initDrag"};
    if (c.drags) {
      expected.push_back("a:beginDrag");
      expected.push_back("a:drag");  // the move that crossed the threshold drags too
      expected.push_back("a:up");
      // The pointer is still over a at release, so a is the drop target of its own drag.
      expected.push_back("a:drop");
      expected.push_back("a:endDrag");
    } else {
      expected.push_back("a:up");
      // A release after a small movement, such as 9 pixels, still counts as a click; once a drag
      // has begun it does not.
      expected.push_back("a:click");
    }
    // Entering is logged just when the pointer was not over the box before, which depends on the
    // previous case, so it is left out of the comparison.
    if (log.size() && log.front() == "a:enter") log.erase(log.begin());
    EXPECT_EQ(log, expected);
  }
}

// Drag events go to the object that took the begin drag while the event's
// current hit is whatever lies under the pointer now, with its world point
// and normal; drop goes to the object under the pointer.
TEST_F(EventSystemTest, DragCarriesTheCurrentHit) {
  GameObject& a = Box("a", {0, 0, 10});
  GameObject& b = Box("b", {0, 4, 10});
  // Turning the box by 90 degrees leaves its shape in place but changes which local face looks at
  // the camera. The normal checked below is therefore right only if it is given in world space.
  b.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  Recorder* ra = Handler(a);
  Handler(b);
  Vector2 overB = ScreenOf({0.5f, 4.5f, 9});
  Down(kCentre);
  Move(kCentre + Vector2{30, 0});
  Move(overB);
  Move(Vector2{10, 10});  // over nothing
  Up(overB);
  // Within a move, exit and enter come before the drag event. On release the order differs: up,
  // drop and endDrag are sent first, and entering b follows.
  EXPECT_EQ(log, (Log{"a:enter", "a:down", "a:initDrag", "a:beginDrag", "a:drag", "a:exit", "b:enter",
                      "a:drag", "b:exit", "a:drag", "a:up", "b:drop", "a:endDrag", "b:enter"}));
  ASSERT_EQ(ra->dragHits.size(), 3u);
  EXPECT_EQ(ra->dragHits[0].gameObject.get(), &a);
  const RaycastResult& hit = ra->dragHits[1];
  EXPECT_EQ(hit.gameObject.get(), &b);
  EXPECT_NEAR(hit.worldPosition.x, 0.5f, 1e-3f);
  EXPECT_NEAR(hit.worldPosition.y, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.worldPosition.z, 9.0f, 1e-3f);
  EXPECT_EQ(hit.worldNormal, Vector3(0, 0, -1));
  // Over empty space the drag goes on, but with a hit that is not valid, so handlers have to check
  // before using it.
  EXPECT_FALSE(ra->dragHits[2].isValid());
  EXPECT_FALSE(Pointer().dragging);
  EXPECT_FALSE(Pointer().pointerDrag);
}

// A button inside a drag handler: the drag goes to the parent, and the
// button's press is released as the drag begins, without a click.
TEST_F(EventSystemTest, DragOfParentReleasesChildPress) {
  // The list's front face is at z = 19.5, well behind the button's at 9, so the press lands on the
  // button, and the list is reached as its parent.
  GameObject& list = Box("list", {0, 0, 20}, nullptr, {10, 10, 1});
  GameObject& button = Box("button", {0, 0, 10}, &list.transform());
  Handler(list);
  Handler<Clicker>(button);
  Down(kCentre);
  Move(kCentre + Vector2{0, 40});
  Move(kCentre + Vector2{0, 50});
  Up(kCentre + Vector2{0, 50});
  // The button's "up" arrives between beginDrag and the first drag, and the final release sends it
  // nothing more. The drop climbs to the list because the button has no drop handler.
  EXPECT_EQ(log, (Log{"list:enter", "button:down", "list:initDrag", "list:beginDrag", "button:up",
                      "list:drag", "list:drag", "list:drop", "list:endDrag"}));
}

// Objects destroyed mid-gesture get no more events and nothing breaks.
TEST_F(EventSystemTest, DestroyedHandlerMidDragIsSkipped) {
  GameObject& a = Box("a", {0, 0, 10});
  GameObject& b = Box("b", {0, 4, 10});
  Recorder* ra = Handler(a);
  Handler(b);
  ra->onDrag = [&](PointerEventData&) { Destroy(a); };
  Down(kCentre);
  Move(kCentre + Vector2{20, 0});  // begin drag; a goes at the end of this frame
  Move(kCentre + Vector2{30, 0});
  Move(ScreenOf({0, 4, 9}));
  Up(ScreenOf({0, 4, 9}));
  // After the frame in which a is destroyed there is no further drag, up or endDrag. b is entered
  // but gets no drop, since the drag ended along with its object.
  EXPECT_EQ(log, (Log{"a:enter", "a:down", "a:initDrag", "a:beginDrag", "a:drag", "b:enter"}));
  EXPECT_FALSE(Pointer().pointerDrag);
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointer) {
  GameObject& a = Box("a", {0, 0, 10});
  GameObject& child = Box("child", {0, 3, 10}, &a.transform());
  GameObject& b = Box("b", {0, -4, 10});
  Handler(a);
  Handler(child);
  Handler(b);
  Move(Vector2{5, 5});
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(e.events().IsPointerOverGameObject());
  Move(kCentre);
  EXPECT_TRUE(e.events().IsPointerOverGameObject());
  Move(ScreenOf({0, 3, 9}));  // into the child: the parent stays entered
  Move(ScreenOf({0, -4, 9}));
  Move(Vector2{5, 5});
  // Leaving the child for b exits from the inside out, child and then a, before b is entered.
  EXPECT_EQ(log, (Log{"a:enter", "child:enter", "child:exit", "a:exit", "b:enter", "b:exit"}));
  EXPECT_FALSE(e.events().IsPointerOverGameObject());
}

// A held pointer that does not move still notices what moves under it.
TEST_F(EventSystemTest, HeldPointerSeesObjectsMoveUnderIt) {
  GameObject& a = Box("a", {0, 0, 10});
  Handler(a);
  Down(kCentre);
  a.transform().SetPosition({10, 0, 10});
  // No input is injected for this frame, so the changed hit comes from casting again at the held
  // position.
  e.Step();
  EXPECT_FALSE(Pointer().pointerCurrentRaycast.isValid());
  Up(kCentre);
  // The pressed object still gets its "up", but no click, because it is no longer under the
  // pointer at release.
  EXPECT_EQ(log, (Log{"a:enter", "a:down", "a:initDrag", "a:exit", "a:up"}));
}

// UI hits hide the 3D objects behind them; outside the UI the 3D object is hit.
TEST_F(EventSystemTest, UiHidesObjectsBehindIt) {
  GameObject& world = Box("world", {0, 0, 10});
  GameObject& panel = GameObject::Create("panel");
  Handler<Clicker>(world);
  Handler<Clicker>(panel);
  auto* ui = GameObject::Create("canvas").AddComponent<FakeRaycaster>();
  // Covers x from 500 to 600 and y from 1000 to 1100. The first tap at x = 540 is inside; the
  // second at 610 misses the panel but still meets the box.
  ui->area = Rect(500, 1000, 100, 100);
  ui->hits.push_back({&panel});
  Input::Tap(kCentre);
  e.Step();
  Input::Tap(kCentre + Vector2{70, 0});
  e.Step();
  EXPECT_EQ(log, (Log{"panel:down", "panel:up", "panel:click", "world:down", "world:up", "world:click"}));
}

// Among 3D hits the camera of higher depth is asked first, even when its hit
// is farther away; within one camera the nearest wins.
TEST_F(EventSystemTest, HigherCameraDepthFirst) {
  GameObject& other = GameObject::Create("other camera");
  other.transform().SetPosition({100, 0, 0});
  Camera* second = other.AddComponent<Camera>();
  other.AddComponent<PhysicsRaycaster>();
  Handler<Clicker>(Box("near", {0, 0, 10}));
  Handler<Clicker>(Box("far", {100, 0, 50}));
  Handler<Clicker>(Box("farther", {100, 0, 60}));
  // Both cameras see a box at the screen's centre. Depth 1 puts the second camera ahead of the
  // main one, and -1 later puts it behind, so the same tap changes its target. "farther" stays
  // hidden behind "far" throughout.
  second->depth = 1;
  Down(kCentre);
  Up(kCentre);
  second->depth = -1;
  Down(kCentre);
  Up(kCentre);
  EXPECT_EQ(log, (Log{"far:down", "far:up", "far:click", "near:down", "near:up", "near:click"}));
}

// Results from several raycasters, in the order the pointer sees them.
TEST_F(EventSystemTest, RaycastResultOrder) {
  auto name = [](const std::string& n) { return &GameObject::Create(n); };
  FakeRaycaster* low = GameObject::Create("low").AddComponent<FakeRaycaster>();
  FakeRaycaster* high = GameObject::Create("high").AddComponent<FakeRaycaster>();
  FakeRaycaster* world = GameObject::Create("3d").AddComponent<FakeRaycaster>();
  world->ui = false;
  world->camera = cam;
  world->sortOrder = 100;  // priorities do not lift 3D hits over UI
  world->hits = {{name("w-near"), 0, 0, 0, 1}, {name("w-far"), 0, 0, 0, 5}};
  high->sortOrder = 1;
  // The hits are listed in the wrong order on purpose: the greater depth, 7, must come out ahead
  // of 3.
  high->hits = {{name("h-a"), 0, 0, 3, 0}, {name("h-deep"), 0, 0, 7, 0}};
  // Sorting layer counts before sorting order, so layer 1 beats order 2. The two plain hits tie on
  // all fields and keep the order in which they were reported. All four follow the other canvas,
  // whose sortOrder is higher.
  low->hits = {{name("l-order"), 0, 2, 0, 0},
               {name("l-layer"), 1, 0, 0, 0},
               {name("l-plain"), 0, 0, 0, 0},
               {name("l-plain2"), 0, 0, 0, 0}};
  PointerEventData data;
  data.position = kCentre;
  std::vector<RaycastResult> results;
  e.events().RaycastAll(data, results);
  std::vector<std::string> order;
  for (auto& r : results) order.push_back(r.gameObject->name());
  EXPECT_EQ(order, (std::vector<std::string>{"h-deep", "h-a", "l-layer", "l-order", "l-plain", "l-plain2",
                                             "w-near", "w-far"}));
}

TEST_F(EventSystemTest, ScrollGoesToHandlerUnderThePointer) {
  GameObject& a = Box("a", {0, 0, 10});
  // A smaller box in front of a, without a handler, so the scroll hits the child and has to climb
  // to its parent.
  GameObject& child = Box("child", {0, 0, 8}, &a.transform(), {1, 1, 1});
  Recorder* r = Handler(a);
  (void)child;
  Input::InjectScroll(kCentre, {0, -3});
  e.Step();
  // No "a:enter" is expected, although a Recorder would note it: scrolling at a position is not
  // treated as moving the pointer there.
  EXPECT_EQ(log, (Log{"a:scroll"}));
  EXPECT_EQ(r->scrollDelta, Vector2(0, -3));
}

TEST_F(EventSystemTest, SelectionEvents) {
  GameObject& field = Box("field", {0, 0, 10});
  GameObject& plain = Box("plain", {0, 4, 10});
  Handler<Selectable>(field);
  Handler<Clicker>(plain);
  Input::Tap(kCentre);
  e.Step();
  EXPECT_EQ(e.events().currentSelectedGameObject(), &field);
  e.Step();
  Input::InjectKey(KeyCode::Return, true);
  e.Step();
  // Pressing an object that cannot be selected clears the selection.
  Input::Tap(ScreenOf({0, 4, 9}));
  e.Step();
  EXPECT_EQ(e.events().currentSelectedGameObject(), nullptr);
  // updateSelected goes to the object selected when a frame begins, before that frame's input. The
  // first tap therefore logs just "select", Return gives updateSelected and then submit, and the
  // last tap still sends one updateSelected before the deselect.
  EXPECT_EQ(log, (Log{"field:select", "field:updateSelected", "field:updateSelected", "field:submit",
                      "field:updateSelected", "field:deselect", "plain:down", "plain:up", "plain:click"}));
}

TEST_F(EventSystemTest, SelectingWhileSelectingIsRefused) {
  GameObject& go = GameObject::Create("greedy");
  go.AddComponent<Greedy>();
  LogCapture logs;
  e.events().SetSelectedGameObject(&go);
  // The inner request to select nothing is turned down and logged, so the outer selection stands.
  EXPECT_EQ(e.events().currentSelectedGameObject(), &go);
  EXPECT_EQ(logs.Count("while already selecting"), 1);
}

// A handler that throws is logged; the gesture carries on.
TEST_F(EventSystemTest, ThrowingHandlerIsLogged) {
  GameObject& a = Box("a", {0, 0, 10});
  // Added ahead of the Clicker on the same object, so the "a:down" below shows that an exception
  // in one component does not keep the event from the next.
  a.AddComponent<Thrower>();
  Handler<Clicker>(a);
  LogCapture logs;
  Input::Tap(kCentre);
  e.Step();
  EXPECT_EQ(logs.Count("boom"), 1);
  EXPECT_EQ(log, (Log{"a:down", "a:up", "a:click"}));
}

// Polling answers for the frame in which the input was processed; several
// events in one frame are all processed, in order.
TEST_F(EventSystemTest, PollingInput) {
  auto* probe = GameObject::Create("probe").AddComponent<Probe>();
  // Gets the probe's first frame out of the way, so that seen then holds just the frames under
  // test.
  e.Step();  // start
  probe->seen.clear();
  Input::Tap({1, 2});
  e.Step();
  Input::InjectPointerDown({3, 4});
  Input::InjectKey(KeyCode::Escape, true);
  Input::InjectText("hi");
  e.Step();
  // A second touch, with id 1. It raises the touch count to 2 but gives no new "D", since button 0
  // follows the first pointer.
  Input::InjectPointerDown({5, 6}, 1);
  e.Step();
  Input::InjectPointerUp({7, 8});
  Input::InjectKey(KeyCode::Escape, false);
  e.Step();
  e.Step();
  // The tap reads "DU0": pressed and released in one frame, so neither held nor counted as a
  // touch. After pointer 0 is released, the last two frames still count 1 because touch 1 is down.
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"DU0", "DHkKhi1", "HK2", "U1", "1"}));
  EXPECT_EQ(Input::mousePosition(), Vector3(7, 8, 0));
}

TEST_F(EventSystemTest, DisabledRaycasterSeesNothing) {
  Handler<Clicker>(Box("a", {0, 0, 10}));
  cam->GetComponent<PhysicsRaycaster>()->SetEnabled(false);
  Input::Tap(kCentre);
  e.Step();
  // Enabled again first, so that the second tap can be stopped by the mask alone.
  cam->GetComponent<PhysicsRaycaster>()->SetEnabled(true);
  cam->GetComponent<PhysicsRaycaster>()->eventMask = ~1u;  // the box is on layer 0
  Input::Tap(kCentre);
  e.Step();
  EXPECT_TRUE(log.empty());
}

TEST(ExecuteEvents, FindsEnabledHandlersOnly) {
  Engine e;
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = GameObject::Create("child", &parent.transform());
  Log log;
  // The fixture is not used here, so the logs are attached by hand.
  auto* c = child.AddComponent<Clicker>();
  c->log = &log;
  auto* p = parent.AddComponent<Clicker>();
  p->log = &log;
  EXPECT_TRUE(ExecuteEvents::CanHandleEvent<IPointerClickHandler>(child));
  EXPECT_FALSE(ExecuteEvents::CanHandleEvent<IDragHandler>(child));
  EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(child), &child);
  c->SetEnabled(false);
  EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(child), &parent);
  PointerEventData data;
  // Execute tries the given object alone and reports whether anything handled the event, while
  // ExecuteHierarchy climbs and returns the object that did, or null when none does.
  EXPECT_FALSE(ExecuteEvents::Execute<IPointerClickHandler>(child, data));
  EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(child, data), &parent);
  EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IDragHandler>(child, data), nullptr);
  // A custom call.
  bool called = false;
  // The custom call takes the place of the handler's own method, so no "parent:down" reaches the
  // log.
  ExecuteEvents::Execute<IPointerDownHandler>(
      parent, data, [&](IPointerDownHandler&, PointerEventData&) { called = true; });
  EXPECT_TRUE(called);
  EXPECT_EQ(log, (Log{"parent:click"}));
  // Pointer handlers need pointer data.
  LogCapture logs;
  BaseEventData plain;
  // Base event data cannot be passed on as pointer data; the mismatch is reported in the log.
  ExecuteEvents::Execute<IPointerClickHandler>(parent, plain);
  EXPECT_EQ(logs.Count("without pointer event data"), 1);
}
