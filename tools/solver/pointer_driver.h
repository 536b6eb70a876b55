// Synthetic pointer events for the solver: what the event system would send
// for a pointer at a screen position, handed straight to the handlers it
// would pick (the relay at or above the object under the pointer), so that
// the wardrobes' own code decides every placement. Frames run only where
// the game would let time pass (a wardrobe opening, a placement settling).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/event_data.h"
#include "engine/math.h"
#include "engine/object.h"
#include "tools/solver/plan.h"

namespace engine {
class GameObject;
}
class WardrobeBase;

namespace solver {

class LevelSession;

// One item placed, as the grid saw it.
struct Placement {
  int wardrobe = 0;                       // the wardrobe that took it
  std::vector<engine::Vector3Int> cells;  // sorted
  engine::Ref<engine::GameObject> item;   // the created item's object
  engine::Ref<engine::GameObject> hit;    // what lay under the pointer
  engine::Vector3 hitWorld;               // where the pointer's ray met it
  bool animReverseBefore = false;         // the controller's wobble phase before

  engine::Vector3Int minCell() const;
  engine::Vector3Int size() const;
  // "w2:0,0,1;1,0,1" — which wardrobe and which cells.
  std::string Signature() const;
};

class PointerDriver {
 public:
  explicit PointerDriver(LevelSession& session) : s_(session) {}

  // From the overview: taps the wardrobe where the camera sees it (a press,
  // a release and a click on what lies there) and waits until the camera is
  // on it and the basket row is back. `tapWorld` gets the point tapped.
  bool OpenWardrobe(int number, engine::Vector3* tapWorld = nullptr);
  engine::Vector2 tapScreen() const { return tapScreen_; }

  // A one-event stroke: selects basket `basket` (as its click would),
  // presses at `screen` and sends one drag event there. The placement made,
  // if any, in one of the wardrobes `group`.
  std::optional<Placement> TryPlace(int basket, engine::Vector2 screen, const std::vector<int>& group);
  // Sends the placed item back (as revert mode does) and drops it.
  void Undo(const Placement& placed);
  // Lets the frames run that a placement or a release needs.
  void Settle();

  // The pointer of a real stroke moving to `screen` with basket `basket`:
  // continues the open stroke when it can (same basket and wardrobe, not
  // over the item it just placed, and the pointer really moves), otherwise
  // ends it, presses anew beside the point (beyond the drag threshold, on the
  // same wardrobe) and records the new stroke in `strokes`. Each step is
  // recorded too. The placement made, or nullopt with `why`.
  std::optional<Placement> StrokeTo(int basket, engine::Vector2 screen, const std::optional<Placement>& last,
                                    std::vector<PlanStroke>& strokes, std::string& why);
  // Releases the pointer of the open stroke, if any.
  void EndStroke();

 private:
  void Select(int basket);
  engine::PointerEventData DataAt(engine::Vector2 screen, const engine::RaycastResult& hit) const;
  std::optional<Placement> Detect(const std::vector<int>& before, const engine::RaycastResult& hit,
                                  bool animReverse) const;
  std::vector<int> ItemCounts() const;
  // A press point beside `target` whose hit goes to `receiver`.
  bool FindPress(const WardrobeBase& receiver, engine::Vector2 target, engine::RaycastResult& hit,
                 engine::Vector2& screen) const;

  LevelSession& s_;
  engine::Vector2 tapScreen_;

  struct Stroke {
    bool open = false;
    int basket = -1;
    engine::Ref<WardrobeBase> receiver;
    engine::Ref<engine::GameObject> handler;  // what took the press and takes the drags
    engine::Vector2 lastScreen;
    bool dragging = false;
  } stroke_;
};

}  // namespace solver
