/*
 * Plays the level by sending pointer events straight to the handlers that the session's raycasts
 * find. OpenWardrobe takes the level from Idle to Place, and placing follows. TryPlace probes a
 * point with one press and one drag, and Undo takes the item back; StrokeTo instead keeps a press
 * open over several drags and records them for a plan, so EndStroke has to follow the last one.
 * What an event did is read from the wardrobes' item lists, counted before and after it.
 */
#include "tools/solver/pointer_driver.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/arrayed_wardrobe.h"
#include "core/item_base.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/wardrobe_base.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/execute_events.h"
#include "tools/solver/level_session.h"

using engine::GameObject;
using engine::PointerEventData;
using engine::RaycastResult;
using engine::Vector2;
using engine::Vector3;
using engine::Vector3Int;
namespace ev = engine::ExecuteEvents;

namespace solver {

// ---------------------------------------------------------------- placements

Vector3Int Placement::minCell() const {
  if (cells.empty()) return {};
  Vector3Int lo = cells.front();
  // Each axis is taken by itself, so the corner need not be one of the cells: (1,0,0) and (0,1,0)
  // give (0,0,0).
  for (const Vector3Int& c : cells) lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
  return lo;
}

Vector3Int Placement::size() const {
  if (cells.empty()) return {};
  Vector3Int lo = minCell(), hi = lo;
  for (const Vector3Int& c : cells) hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
  // Both ends belong to the block, hence the 1: cells (0,0,1) and (1,0,1) give 2 x 1 x 1. Without
  // cells the size is zero on each axis.
  return {hi.x - lo.x + 1, hi.y - lo.y + 1, hi.z - lo.z + 1};
}

// Follows the order of `cells`, which Detect sorts, so the same cells of the same wardrobe give
// the same text. Cells (0,0,1) and (1,0,1) in wardrobe 3 read "w3:0,0,1;1,0,1;".
std::string Placement::Signature() const {
  std::string s = "w" + std::to_string(wardrobe) + ":";
  for (const Vector3Int& c : cells)
    s += std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z) + ";";
  return s;
}

// ---------------------------------------------------------------- helpers

PointerEventData PointerDriver::DataAt(Vector2 screen, const RaycastResult& hit) const {
  PointerEventData data;
  data.pointerId = 0;
  data.position = screen;
  // Press and current position are the same point, so a handler that compares them sees no
  // distance travelled. Both event cameras are the main one.
  data.pressPosition = screen;
  data.pointerCurrentRaycast = hit;
  data.pointerPressRaycast = hit;
  data.pressEventCamera = &s_.camera();
  data.enterEventCamera = &s_.camera();
  return data;
}

std::vector<int> PointerDriver::ItemCounts() const {
  std::vector<int> counts;
  for (int n = 1; n <= s_.wardrobeCount(); ++n) {
    WardrobeBase* w = s_.wardrobe(n);
    // A missing wardrobe still adds an entry, so wardrobe n stays at index n - 1, where Detect
    // looks for it.
    counts.push_back(w ? static_cast<int>(w->items.size()) : 0);
  }
  return counts;
}

std::optional<Placement> PointerDriver::Detect(const std::vector<int>& before, const RaycastResult& hit,
                                               bool animReverse) const {
  // Reports the first wardrobe that holds more items than in `before`, which must come from
  // ItemCounts ahead of the event. The newest item is taken from the end of its list.
  for (int n = 1; n <= s_.wardrobeCount(); ++n) {
    WardrobeBase* w = s_.wardrobe(n);
    if (!w || static_cast<int>(w->items.size()) <= before[static_cast<size_t>(n - 1)]) continue;
    ItemBase* item = w->items.back().get();
    if (!item) continue;
    Placement p;
    p.wardrobe = n;
    for (const UnitCubePtr& cell : item->placedCubes)
      if (cell) p.cells.push_back({cell->x, cell->y, cell->z});
    // Sorted by y, then z, then x, so (1,0,0) comes before (0,0,1). A fixed order lets signatures
    // be compared.
    std::sort(p.cells.begin(), p.cells.end(),
              [](Vector3Int a, Vector3Int b) { return std::tie(a.y, a.z, a.x) < std::tie(b.y, b.z, b.x); });
    p.item = &item->gameObject();
    p.hit = hit.gameObject;
    p.hitWorld = hit.worldPosition;
    // The value from before the event, which Undo puts back.
    p.animReverseBefore = animReverse;
    return p;
  }
  return std::nullopt;
}

void PointerDriver::Select(int basket) {
  ItemBasket* b = s_.basket(basket);
  LevelController& c = s_.controller();
  // A basket that is already current is not selected again, so repeated tries with it leave the
  // selection alone.
  if (b && c.curBasket.get() != b) c.SetCurSelect(*b);
}

void PointerDriver::Settle() { engine::Engine::Current().RunFrames(kSettleFrames); }

// ---------------------------------------------------------------- opening

bool PointerDriver::OpenWardrobe(int number, Vector3* tapWorld) {
  WardrobeBase* w = s_.wardrobe(number);
  if (!w || s_.controller().state != LevelState::Idle) return false;
  // The tap box first, then the input colliders, then anything of the wardrobe.
  std::vector<engine::BoxCollider*> boxes;
  // The order of the list is the order of preference. The last search may add a box a second time,
  // which costs no more than another raycast.
  if (w->eventCollider) boxes = w->eventCollider->GetComponentsInChildren<engine::BoxCollider>();
  if (w->colliderObj)
    for (auto* box : w->colliderObj->GetComponentsInChildren<engine::BoxCollider>()) boxes.push_back(box);
  for (auto* box : w->GetComponentsInChildren<engine::BoxCollider>()) boxes.push_back(box);
  for (engine::BoxCollider* box : boxes) {
    if (!box->isActiveAndEnabled()) continue;
    const Vector2 screen = s_.ScreenOf(box->bounds().center);
    const RaycastResult hit = s_.HitAt(screen);
    // The middle of the box may be covered by another wardrobe, and the tap would go there. Such a
    // box is passed over and the next one tried.
    if (!hit.isValid() || s_.ReceiverOf(hit) != w) continue;
    GameObject* handler = ev::GetEventHandler<engine::IPointerClickHandler>(hit.gameObject.get());
    PointerEventData data = DataAt(screen, hit);
    // The press climbs from the object hit to the first parent that handles it, while release and
    // click go directly to the click handler.
    ev::ExecuteHierarchy<engine::IPointerDownHandler>(hit.gameObject.get(), data);
    ev::Execute<engine::IPointerUpHandler>(handler, data);
    ev::Execute<engine::IPointerClickHandler>(handler, data);
    // Kept from before the wait, because the camera moves as the wardrobe opens and the same world
    // point then lies elsewhere on the screen.
    tapScreen_ = screen;
    if (tapWorld) *tapWorld = hit.worldPosition;
    // The first tap that is sent decides: if Place is not reached after it, no other box is tried.
    return s_.WaitForState(LevelState::Place);
  }
  return false;
}

// ---------------------------------------------------------------- one-event strokes

std::optional<Placement> PointerDriver::TryPlace(int basket, Vector2 screen, const std::vector<int>& group) {
  const RaycastResult hit = s_.HitAt(screen);
  if (!hit.isValid()) return std::nullopt;
  WardrobeBase* receiver = s_.ReceiverOf(hit);
  // Refused before anything is selected or sent, so a point outside the group leaves the scene as
  // it was.
  if (!receiver || std::find(group.begin(), group.end(), s_.NumberOf(*receiver)) == group.end())
    return std::nullopt;
  Select(basket);
  GameObject* handler = ev::GetEventHandler<engine::IDragHandler>(hit.gameObject.get());
  // Counted ahead of the press, so an item placed by either of the two events is found.
  const std::vector<int> before = ItemCounts();
  const bool animReverse = s_.controller().AnimReverse;
  PointerEventData data = DataAt(screen, hit);
  ev::Execute<engine::IPointerDownHandler>(handler, data);
  ev::Execute<engine::IDragHandler>(handler, data);
  return Detect(before, hit, animReverse);
}

void PointerDriver::Undo(const Placement& placed) {
  ItemBase* item = placed.item ? placed.item->GetComponent<ItemBase>() : nullptr;
  // Without a live item there is nothing to take back, and AnimReverse stays as it is too.
  if (!item) return;
  // Fetched before the item goes back to its basket, since the link from item to wardrobe may not
  // outlast that.
  engine::Ref<WardrobeBase> owner = item->wardrobeBase;
  const int32_t freed = item->RevertToBasket();
  if (owner) {
    // The fill count is lowered by the number RevertToBasket returned before the wardrobe checks
    // itself.
    owner->ReduceFilledCubes(freed);
    owner->CheckRevertItem();
  }
  // Set last, so a change made by the calls above does not survive and the next try starts from
  // the same value.
  s_.controller().AnimReverse = placed.animReverseBefore;
}

// ---------------------------------------------------------------- real strokes

bool PointerDriver::FindPress(const WardrobeBase& receiver, Vector2 target, RaycastResult& hit,
                              Vector2& screen) const {
  // Distances in pixels, tried from the nearest ring outwards, with eight directions on each. The
  // diagonals use 0.7071 to keep the same distance: at 100 the offset is about 71 on both axes.
  // For a target at (540, 1000) the first two tries are (570, 1000) and (510, 1000).
  static constexpr float kRadii[] = {30, 60, 100, 160, 240};
  static constexpr float kDirs[8][2] = {{1, 0},
                                        {-1, 0},
                                        {0, 1},
                                        {0, -1},
                                        {0.7071f, 0.7071f},
                                        {-0.7071f, 0.7071f},
                                        {0.7071f, -0.7071f},
                                        {-0.7071f, -0.7071f}};
  for (float r : kRadii)
    for (const auto& d : kDirs) {
      const Vector2 p(target.x + d[0] * r, target.y + d[1] * r);
      const RaycastResult h = s_.HitAt(p);
      // `hit` and `screen` are written only on success.
      if (h.isValid() && s_.ReceiverOf(h) == &receiver) {
        hit = h;
        screen = p;
        return true;
      }
    }
  return false;
}

std::optional<Placement> PointerDriver::StrokeTo(int basket, Vector2 screen,
                                                 const std::optional<Placement>& last,
                                                 std::vector<PlanStroke>& strokes, std::string& why) {
  const RaycastResult hit = s_.HitAt(screen);
  WardrobeBase* receiver = hit.isValid() ? s_.ReceiverOf(hit) : nullptr;
  if (!receiver) {
    why = "nothing of a wardrobe under the pointer";
    return std::nullopt;
  }
  // A pixel on either axis is enough. From (540, 1000) to (540.4, 1000.6) is no move, so a new
  // press is made.
  const bool moves =
      std::fabs(screen.x - stroke_.lastScreen.x) >= 1 || std::fabs(screen.y - stroke_.lastScreen.y) >= 1;
  // The pointer would still be on the item placed last, not on the wardrobe behind it.
  const bool overLast = last && last->item && hit.gameObject == last->item;
  // Drags go to the wardrobe that took the press; an arrayed one also
  // places into its related wardrobes, so a stroke may run across them.
  WardrobeBase* pressed = stroke_.receiver.get();
  const bool reaches =
      pressed &&
      (pressed == receiver || (dynamic_cast<ArrayedWardrobe*>(pressed) && pressed->IsOrRelates(*receiver)));
  if (!stroke_.open || stroke_.basket != basket || !reaches || overLast || !moves) {
    // Ends before the selection changes, so the old stroke is released with its own basket still
    // selected. If no press point is found below, no stroke is open any more.
    EndStroke();
    Select(basket);
    RaycastResult pressHit;
    Vector2 pressScreen;
    if (!FindPress(*receiver, screen, pressHit, pressScreen)) {
      why = "no point beside it to press on the same wardrobe";
      return std::nullopt;
    }
    PointerEventData press = DataAt(pressScreen, pressHit);
    ev::ExecuteHierarchy<engine::IPointerDownHandler>(pressHit.gameObject.get(), press);
    stroke_.open = true;
    stroke_.dragging = false;
    stroke_.basket = basket;
    stroke_.receiver = receiver;
    // Found from the press and kept for the whole stroke, so later drags reach this handler even
    // when the pointer is over a related wardrobe.
    stroke_.handler = ev::GetEventHandler<engine::IDragHandler>(pressHit.gameObject.get());
    PlanStroke stroke;
    stroke.basket = basket;
    // `basket` has to be an index of the row, as the basket is used here without a test.
    stroke.kind = ToString(s_.basket(basket)->type);
    stroke.pressWorld = pressHit.worldPosition;
    stroke.pressScreen = pressScreen;
    strokes.push_back(stroke);
  }
  // Counted after a new press, so only what this drag adds is credited to the step.
  const std::vector<int> before = ItemCounts();
  const bool animReverse = s_.controller().AnimReverse;
  PointerEventData data = DataAt(screen, hit);
  GameObject* handler = stroke_.handler.get();
  // A stroke begins its drag once; further points send only drag events.
  if (!stroke_.dragging) {
    ev::Execute<engine::IBeginDragHandler>(handler, data);
    stroke_.dragging = true;
  }
  ev::Execute<engine::IDragHandler>(handler, data);
  // Updated even when nothing gets placed, because the release is sent from the last point dragged
  // to.
  stroke_.lastScreen = screen;
  std::optional<Placement> placed = Detect(before, hit, animReverse);
  if (!placed) {
    why = "the drag placed nothing";
    return std::nullopt;
  }
  PlanStep step;
  step.wardrobe = placed->wardrobe;
  step.cell = placed->minCell();
  step.size = placed->size();
  step.world = hit.worldPosition;
  step.screen = screen;
  // Continuing a stroke relies on the caller passing the same list each time, with the open stroke
  // at its end.
  strokes.back().steps.push_back(step);
  return placed;
}

void PointerDriver::EndStroke() {
  // Calling it with no open stroke does nothing, so StrokeTo can call it before every new press.
  if (!stroke_.open) return;
  stroke_.open = false;
  GameObject* handler = stroke_.handler.get();
  // The raycast is made anew, since an item placed by the last drag may now lie under the pointer.
  PointerEventData data = DataAt(stroke_.lastScreen, s_.HitAt(stroke_.lastScreen));
  ev::Execute<engine::IPointerUpHandler>(handler, data);
  // Sent after the release, and only when a begin-drag went out before it.
  if (stroke_.dragging) ev::Execute<engine::IEndDragHandler>(handler, data);
  stroke_.dragging = false;
  // Lets the release take effect before the next press or count.
  Settle();
}

}  // namespace solver
