/*
 * Finds a way to finish a level by searching with real pointer events, then proves it by playing
 * it again. Solve sends dressing levels to their own solver; for others, Search goes depth first
 * through wardrobes and placements, undoing what leads nowhere, and leaves a path of placements.
 * Replay plays that path in a fresh engine as continuous strokes and builds the plan from it. The
 * wardrobes' own code decides where each item lands; the search only chooses basket and pointer
 * position. The two engines are never alive together, because the config tables are shared and
 * reset with each.
 */
#include "tools/solver/solver.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <unordered_set>

#include "core/arrayed_wardrobe.h"
#include "core/celled_wardrobe.h"
#include "core/config_tables.h"
#include "core/core_components.h"
#include "core/item_base.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/stacked_wardrobe.h"
#include "core/wardrobe_base.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "tools/solver/dressing.h"
#include "tools/solver/level_session.h"
#include "tools/solver/pointer_driver.h"

using engine::Vector2;
using engine::Vector3;

namespace solver {

namespace {

// A pointer position to try over the open wardrobe, with the cell it is
// meant for (the sort key: lower layers, farther rows, then left first).
struct Aim {
  int wardrobe = 0;
  int member = 0;  // place of the wardrobe in the visit's group: the opened one first
  Vector3 world;
  Vector2 screen;
  int y = 0, z = 0, x = 0;
  // Breaks ties between aims at the same cell. In a stacked wardrobe 0 to 4 are points on the
  // surface below the cell, and 5 and up are upright faces behind it.
  int variant = 0;  // centre first, then the offsets and the front faces
};

// One placement of the path found.
struct PathStep {
  int visit = 0;   // the wardrobe opened
  int basket = 0;  // index in the row
  Vector2 screen;  // where the pointer was
  Placement placed;
};

// Lists the opened wardrobe first and then its related ones, without repeats. The order matters,
// since Aims ranks by place in this list. A related wardrobe for which NumberOf gives 0 is left
// out.
std::vector<int> GroupOf(const LevelSession& s, int number) {
  std::vector<int> group{number};
  if (WardrobeBase* w = s.wardrobe(number))
    for (const auto& related : w->relatedWardrobe)
      if (related)
        if (int n = s.NumberOf(*related); n && std::find(group.begin(), group.end(), n) == group.end())
          group.push_back(n);
  return group;
}

// A wardrobe without cells is never full, so VisitNext would keep choosing it; CheckContent turns
// such levels away first.
bool Full(const WardrobeBase& w) { return w.totalCubes > 0 && w.filledCubes >= w.totalCubes; }

// The local point of a box collider's face (`dir` one of the six axes) in
// the wardrobe's frame, or `fallback` without a collider.
Vector3 FaceOf(const WardrobeBase& w, const engine::BoxCollider* box, Vector3 dir, Vector3 fallback) {
  // Goes from the collider's frame to the world and back into the wardrobe's, since the collider
  // may sit on another object. For a box of size (2, 4, 6) around its origin, the up direction
  // gives the local point (0, 2, 0).
  if (!box) return fallback;
  Vector3 half = box->size * 0.5f;
  Vector3 local = box->center + Vector3(dir.x * half.x, dir.y * half.y, dir.z * half.z);
  return w.transform().InverseTransformPoint(box->transform().TransformPoint(local));
}

// Depth-first search over one live level. VisitNext and Fill call each other: Fill places items
// until its group is full, then VisitNext opens the next wardrobe. A plain dead end returns false
// with the level put back as it was; a set reason_ ends the whole search.
class Search {
 public:
  Search(LevelSession& s, int maxPlacements) : s_(s), driver_(s), max_(maxPlacements) {}

  bool Run() {
    if (!CheckContent()) return false;
    if (VisitNext()) return true;
    // An empty reason means that the search ran out of choices, not that something failed, so the
    // best state reached is reported instead.
    if (reason_.empty()) reason_ = Furthest();
    return false;
  }

  const std::vector<PathStep>& path() const { return path_; }
  const std::string& reason() const { return reason_; }
  int tried() const { return tried_; }

 private:
  // Content problems that no order of placements can get around.
  bool CheckContent() {
    for (int n = 1; n <= s_.wardrobeCount(); ++n) {
      WardrobeBase* w = s_.wardrobe(n);
      if (!w) return Fail("wardrobe " + std::to_string(n) + " is missing");
      if (w->totalCubes <= 0) return Fail("wardrobe " + std::to_string(n) + " has no cells (no table row?)");
    }
    for (int i = 0; i < s_.basketCount(); ++i) {
      ItemBasket* b = s_.basket(i);
      // An empty basket needs no wardrobe. One that still holds items of a kind no wardrobe takes
      // can never be emptied, so the search would be pointless.
      if (!b || b->LastCount == 0) continue;
      bool taken = false;
      for (int n = 1; n <= s_.wardrobeCount(); ++n) taken = taken || Accepts(*s_.wardrobe(n), b->type);
      if (!taken) return Fail(std::string("no wardrobe takes the kind of basket ") + ToString(b->type));
    }
    return true;
  }

  bool Fail(std::string why) {
    reason_ = std::move(why);
    return false;
  }

  static bool Accepts(const WardrobeBase& w, ItemType kind) {
    return std::find(w.containsItem.begin(), w.containsItem.end(), kind) != w.containsItem.end();
  }

  // Opens the first wardrobe that is not full and fills it with its related
  // ones; when every wardrobe is full, the level is done if the baskets are empty.
  bool VisitNext() {
    int next = 0;
    for (int n = 1; n <= s_.wardrobeCount() && !next; ++n)
      if (!Full(*s_.wardrobe(n))) next = n;
    // Full wardrobes with items left in a basket are a dead end, not an error: reason_ stays empty
    // and the search backs up.
    if (!next) return s_.Finished();
    if (!driver_.OpenWardrobe(next))
      return Fail("wardrobe " + std::to_string(next) + " cannot be opened by a tap");
    const bool done = Fill(next, GroupOf(s_, next));
    // Back to the overview after a dead end, which is where the calling Fill expects the camera
    // before it reopens its own wardrobe.
    if (!done && !gaveUp_) s_.MoveBack();
    return done;
  }

  // Tries each aim with each fitting basket, and calls itself after every new placement. The
  // wardrobe `visit` must be open. After a dead end it is open again and the placements made here
  // are undone, so that the caller can undo its own.
  bool Fill(int visit, const std::vector<int>& group) {
    bool groupFull = true;
    for (int n : group) groupFull = groupFull && Full(*s_.wardrobe(n));
    if (groupFull) {
      s_.MoveBack();
      if (VisitNext()) return true;
      if (gaveUp_) return false;
      // The caller still has to take back its last placement in this group, so the wardrobe is
      // opened again before the dead end is reported.
      if (!driver_.OpenWardrobe(visit))
        return Fail("wardrobe " + std::to_string(visit) + " cannot be opened again");
      return false;
    }
    const std::string key = StateKey(visit);
    // The same cells can be filled in another order and lead to the same state. If that state
    // failed before, its whole subtree is skipped.
    if (failed_.count(key)) return false;
    NoteProgress();

    const std::vector<Aim> aims = Aims(group);
    std::vector<int> baskets = BasketsFor(*s_.wardrobe(visit));
    std::set<std::string> seen;  // (kind, cells) blocks already tried from this state
    for (const Aim& aim : aims) {
      for (int b : baskets) {
        if (s_.basket(b)->LastCount <= 0) continue;
        // Every attempt counts toward the limit, including those that place nothing or repeat a
        // block, so the limit bounds the work done and not the items placed.
        if (++tried_ > max_) {
          gaveUp_ = true;
          return Fail("gave up after trying " + std::to_string(max_) + " placements");
        }
        std::optional<Placement> placed = driver_.TryPlace(b, aim.screen, group);
        if (!placed) continue;
        const std::string sig = std::to_string(static_cast<int>(s_.basket(b)->type)) + placed->Signature();
        // Different aims often put the same kind into the same cells. Only the first is followed;
        // a repeat is undone at once, since it would lead to the same state.
        if (!seen.insert(sig).second) {
          driver_.Undo(*placed);
          continue;
        }
        // The item must be in its place before the next level of Fill raycasts against it.
        driver_.Settle();
        path_.push_back({visit, b, aim.screen, *placed});
        if (Fill(visit, group)) return true;
        path_.pop_back();
        // With the search over there is nothing left to try, so the placement is not undone.
        if (gaveUp_ || !reason_.empty()) return false;
        driver_.Undo(*placed);
      }
    }
    // Reached only after every aim and basket has been tried. A search cut short by the limit
    // returns earlier, so an unfinished state is not marked as failed.
    failed_.insert(key);
    return false;
  }

  // Baskets whose kind the open wardrobe takes, the one selected first.
  std::vector<int> BasketsFor(const WardrobeBase& w) const {
    std::vector<int> out;
    for (int i = 0; i < s_.basketCount(); ++i)
      if (ItemBasket* b = s_.basket(i); b && Accepts(w, b->type)) out.push_back(i);
    ItemBasket* current = s_.controller().curBasket.get();
    // A stable partition moves the selected basket to the front and keeps the others in row order.
    // Trying it first favours paths that need fewer changes of basket.
    std::stable_partition(out.begin(), out.end(), [&](int i) { return s_.basket(i) == current; });
    return out;
  }

  std::vector<Aim> Aims(const std::vector<int>& group) const {
    std::vector<Aim> aims;
    for (size_t member = 0; member < group.size(); ++member) {
      const int n = group[member];
      WardrobeBase& w = *s_.wardrobe(n);
      const size_t from = aims.size();
      // The class of the wardrobe decides where the pointer can usefully go. One that is none of
      // these three gets no aims.
      if (auto* stacked = dynamic_cast<StackedWardrobe*>(&w))
        StackedAims(n, *stacked, aims);
      else if (auto* arrayed = dynamic_cast<ArrayedWardrobe*>(&w))
        ArrayedAims(n, *arrayed, aims);
      else if (auto* celled = dynamic_cast<CelledWardrobe*>(&w))
        CelledAims(n, *celled, aims);
      for (size_t i = from; i < aims.size(); ++i) aims[i].member = static_cast<int>(member);
    }
    // The opened wardrobe's aims come before those of its related ones, whatever the layer. Within
    // a wardrobe, the bottom layer at z 1 comes before the bottom layer at z 0, and both before
    // the layer above.
    std::stable_sort(aims.begin(), aims.end(), [](const Aim& a, const Aim& b) {
      if (a.member != b.member) return a.member < b.member;
      if (a.y != b.y) return a.y < b.y;
      if (a.z != b.z) return a.z > b.z;
      if (a.x != b.x) return a.x < b.x;
      return a.variant < b.variant;
    });
    return aims;
  }

  void Add(int n, const WardrobeBase& w, Vector3 local, int x, int y, int z, int variant,
           std::vector<Aim>& aims) const {
    Aim aim;
    aim.wardrobe = n;
    aim.world = w.transform().TransformPoint(local);
    const Vector3 screen = s_.camera().WorldToScreenPoint(aim.world);
    // A point behind the camera still projects to some screen position, which would be meaningless
    // as a pointer target.
    if (screen.z <= 0) return;
    aim.screen = {screen.x, screen.y};
    // Points outside the main camera's part of the screen, such as in the basket strip, are
    // dropped.
    if (!s_.camera().pixelRect().Contains(aim.screen)) return;
    aim.x = x;
    aim.y = y;
    aim.z = z;
    aim.variant = variant;
    aims.push_back(aim);
  }

  // Offsets within a face, so that the nearest-centre rule can pick each
  // block that covers the cell.
  static constexpr float kOffsets[5][2] = {{0, 0}, {0.3f, 0}, {-0.3f, 0}, {0, 0.3f}, {0, -0.3f}};

  // Aims at the lowest empty cell of each column, from above and at the faces behind it. Full
  // columns get none.
  void StackedAims(int n, const StackedWardrobe& w, std::vector<Aim>& aims) const {
    const int nx = w.nx(), ny = w.ny(), nz = w.nz();
    if (nx <= 0 || ny <= 0 || nz <= 0) return;
    const float floorY =
        FaceOf(w, w.touchColliderDown.get(), Vector3::up(), w.Cube(0, 0, 0)->pos - Vector3(0, 0.5f, 0)).y;
    // The face of the back wall that looks toward lower z. Without a collider it is taken half a
    // cell behind the centre of the last row.
    const float backZ =
        FaceOf(w, w.touchColliderBack.get(), Vector3::back(), w.Cube(0, 0, nz - 1)->pos + Vector3(0, 0, 0.5f))
            .z;
    for (int z = 0; z < nz; ++z) {
      for (int x = 0; x < nx; ++x) {
        int y = 0;
        while (y < ny && !w.Cube(x, y, z)->isEmpty) ++y;
        if (y == ny) continue;
        const Vector3 c = w.Cube(x, y, z)->pos;
        // The surface to hit is the floor for the bottom cell, and otherwise the top of the item
        // below, half a unit under the cell's centre: a centre at 2.5 gives 2.0.
        const float top = y == 0 ? floorY : c.y - 0.5f;
        for (int k = 0; k < 5; ++k)
          Add(n, w, {c.x + kOffsets[k][0], top, c.z + kOffsets[k][1]}, x, y, z, k, aims);
        // Faces looking toward the camera behind the column: the back wall
        // for the last row, the front of the item behind for the others.
        for (int a = y; a < ny; ++a) {
          const float ya = w.Cube(x, a, z)->pos.y;
          if (z == nz - 1) {
            // The aim keeps the column's lowest empty cell y as its sort key, even when the face
            // is higher. With y 1 in a wardrobe three cells high, the variants are 6 and 7, after
            // the five surface points.
            Add(n, w, {c.x, ya, backZ}, x, y, z, 5 + a, aims);
          } else if (!w.Cube(x, a, z + 1)->isEmpty) {
            Add(n, w, {c.x, ya, w.Cube(x, a, z + 1)->pos.z - 0.5f}, x, y, z, 5 + a, aims);
          }
        }
      }
    }
  }

  // Gives one aim for each empty place along x, on the back wall at the height of its centre. Only
  // the cells with y and z 0 are looked at.
  void ArrayedAims(int n, const ArrayedWardrobe& w, std::vector<Aim>& aims) const {
    if (w.nx() <= 0 || w.ny() <= 0 || w.nz() <= 0) return;
    const Vector3 first = w.Cube(0, 0, 0)->pos;
    const Vector3 wall = FaceOf(w, w.touchCollider_back.get(), Vector3::back(), first + Vector3(0, 0, 0.5f));
    for (int x = 0; x < w.nx(); ++x) {
      const UnitCube* cell = w.Cube(x, 0, 0);
      if (!cell->isEmpty) continue;
      Add(n, w, {cell->pos.x, wall.y, wall.z}, x, 0, 0, 0, aims);
    }
  }

  // Aims at the top of the wardrobe's touch box over each empty cell of the bottom layer, with the
  // same five offsets as a stacked wardrobe.
  void CelledAims(int n, const CelledWardrobe& w, std::vector<Aim>& aims) const {
    if (w.nx() <= 0 || w.ny() <= 0 || w.nz() <= 0) return;
    const float top =
        FaceOf(w, w.touchCollider.get(), Vector3::up(), w.Cube(0, 0, 0)->pos + Vector3(0, 0.5f, 0)).y;
    for (int z = 0; z < w.nz(); ++z)
      for (int x = 0; x < w.nx(); ++x) {
        const UnitCube* cell = w.Cube(x, 0, z);
        if (!cell->isEmpty) continue;
        for (int k = 0; k < 5; ++k)
          Add(n, w, {cell->pos.x + kOffsets[k][0], top, cell->pos.z + kOffsets[k][1]}, x, 0, z, k, aims);
      }
  }

  // The open wardrobe, the fill of every cell and the count of every basket.
  std::string StateKey(int visit) const {
    // For example "2:0110|11|3,0," means wardrobe 2 is open, the first wardrobe has two of four
    // cells filled, the second is full, and the baskets hold 3 and 0. The separators keep counts
    // such as 1,12 and 11,2 apart.
    std::string key = std::to_string(visit) + ":";
    for (int n = 1; n <= s_.wardrobeCount(); ++n) {
      const WardrobeBase& w = *s_.wardrobe(n);
      for (const auto& layer : w.cubes)
        for (const auto& row : layer)
          for (const UnitCubePtr& cell : row) key += cell->isEmpty ? '0' : '1';
      key += '|';
    }
    for (int i = 0; i < s_.basketCount(); ++i) key += std::to_string(s_.basket(i)->LastCount) + ",";
    return key;
  }

  void NoteProgress() {
    int filled = 0;
    for (int n = 1; n <= s_.wardrobeCount(); ++n) filled += s_.wardrobe(n)->filledCubes;
    // Only a state with more filled cells replaces the recorded one, so on a tie the earlier one
    // stays. The first call always records, as bestFilled_ starts at -1.
    if (filled <= bestFilled_ && !furthest_.empty()) return;
    bestFilled_ = filled;
    int total = 0;
    std::string open;
    for (int n = 1; n <= s_.wardrobeCount(); ++n) {
      const WardrobeBase& w = *s_.wardrobe(n);
      total += w.totalCubes;
      if (!Full(w))
        open += "; wardrobe " + std::to_string(n) + " has " + std::to_string(w.totalCubes - w.filledCubes) +
                " empty cell(s)";
    }
    std::string left;
    for (int i = 0; i < s_.basketCount(); ++i) {
      const ItemBasket& b = *s_.basket(i);
      if (b.LastCount > 0)
        left += std::string(left.empty() ? "" : ", ") + ToString(b.type) + " x" + std::to_string(b.LastCount);
    }
    furthest_ = std::to_string(filled) + " of " + std::to_string(total) + " cells filled" + open +
                (left.empty() ? "; the baskets are empty" : "; the baskets still hold " + left);
  }

  std::string Furthest() const {
    return "no order of placements fills every wardrobe and empties every basket (furthest: " + furthest_ +
           ")";
  }

  LevelSession& s_;
  PointerDriver driver_;
  int max_;
  int tried_ = 0;
  // Set when the limit is reached. It stops the unwinding calls from moving the camera or undoing
  // items, as the level will not be used again.
  bool gaveUp_ = false;
  std::vector<PathStep> path_;
  std::unordered_set<std::string> failed_;
  std::string reason_;
  int bestFilled_ = -1;
  std::string furthest_;
};

// Ties the shared tables to the life of one engine. The engine member is built before the
// constructor's body fills the tables, and the destructor's body clears them before the engine
// goes.
struct EngineRun {
  explicit EngineRun(const SolveOptions& options) : engine(Config(options)) {
    ResetAllTables();
    RegisterCoreComponents();
    OwnSkins(options.ownedSkins);
  }
  ~EngineRun() { ResetAllTables(); }
  static engine::EngineConfig Config(const SolveOptions& options) {
    engine::EngineConfig config;
    config.assetsRoot = options.assetsRoot;
    config.seed = options.seed;
    return config;
  }
  engine::Engine engine;
};

// Plays the path again from the start in a fresh level, as strokes: finds
// where each stroke presses, and checks that every placement lands where
// the search saw it land.
bool Replay(const SolveOptions& options, const std::vector<PathStep>& path, Plan& plan, std::string& reason) {
  EngineRun run(options);
  std::string error;
  std::unique_ptr<LevelSession> s = LevelSession::Open(options.levelFile, error);
  if (!s || !s->Start()) {
    reason = s ? "the level does not start" : error;
    return false;
  }
  PointerDriver driver(*s);
  plan.level = s->levelName();
  int visit = 0;
  std::optional<Placement> last;
  for (size_t i = 0; i < path.size(); ++i) {
    const PathStep& step = path[i];
    if (step.visit != visit) {
      // The pointer has to be released before the camera leaves the wardrobe, or the old stroke
      // would still be open in the next visit.
      driver.EndStroke();
      if (visit) s->MoveBack();
      PlanVisit v;
      v.wardrobe = step.visit;
      if (!driver.OpenWardrobe(step.visit, &v.tapWorld)) {
        reason = "replay: wardrobe " + std::to_string(step.visit) + " does not open";
        return false;
      }
      v.tapScreen = driver.tapScreen();
      plan.visits.push_back(v);
      visit = step.visit;
      // The last item placed belongs to the wardrobe just left, so it must not influence the first
      // stroke of the new one.
      last.reset();
    }
    // The search's hit point is projected again through this level's camera, so the pointer goes
    // to the same spot in the scene.
    const Vector2 screen = s->ScreenOf(step.placed.hitWorld);
    std::string why;
    std::optional<Placement> placed =
        driver.StrokeTo(step.basket, screen, last, plan.visits.back().strokes, why);
    // A continued drag may pick another block than the single-event strokes of the search. From
    // then on the path would no longer fit, so the replay stops at the first difference.
    if (!placed || placed->Signature() != step.placed.Signature() ||
        placed->wardrobe != step.placed.wardrobe) {
      reason = "replay: placement " + std::to_string(i + 1) + " differs from the search (" +
               (why.empty() ? "another block" : why) + ")";
      return false;
    }
    driver.Settle();
    last = placed;
  }
  driver.EndStroke();
  if (!s->Finished()) {
    reason = "replay: the level is not finished at the end of the plan";
    return false;
  }
  return true;
}

}  // namespace

SolveResult Solve(const SolveOptions& options) {
  if (IsDressingLevel(options.levelFile)) return SolveDressing(options);
  SolveResult result;
  std::vector<PathStep> path;
  {
    // Lives only within this block, so the search's engine and tables are gone before Replay sets
    // up its own.
    EngineRun run(options);
    std::string error;
    std::unique_ptr<LevelSession> s = LevelSession::Open(options.levelFile, error);
    if (!s) {
      result.reason = error;
      return result;
    }
    if (!s->Start()) {
      result.reason = "the level never reaches its overview after the opening move";
      return result;
    }
    Search search(*s, options.maxPlacements);
    const bool found = search.Run();
    result.placementsTried = search.tried();
    if (!found) {
      result.reason = search.reason();
      return result;
    }
    // The copied steps outlive the level they came from. Their item and hit references point to
    // objects of the dropped engine, so later code may use only the plain values, such as the
    // cells, the hit point and the numbers.
    path = search.path();
  }
  // A path found is not yet a solution: the level counts as solved only if the replay finishes it
  // too. After a failed replay the result may still hold the part of the plan played so far.
  result.solved = Replay(options, path, result.plan, result.reason);
  return result;
}

}  // namespace solver
