// The nearest-centre search that turns a target cell into the block of cells
// an item takes, shared by the wardrobe kinds that place blocks of cells
// (stacked and celled). Each kind supplies its own footprint check.
#pragma once

#include <vector>

#include "core/unit_cube.h"
#include "engine/math.h"

// "No position": every test for it compares with exactly this value.
inline constexpr engine::Vector3 kNonePosition{999, 999, 999};
inline bool IsNonePosition(engine::Vector3 v) { return v.x == 999.0f && v.y == 999.0f && v.z == 999.0f; }

// The mean of the cells' centres (none-position for no cells).
engine::Vector3 CentreOf(const std::vector<UnitCubePtr>& cells);

// The winning block: its cells and the mean of their centres; the centre
// stays the none-position while no candidate fits.
struct PlacementChoice {
  std::vector<UnitCubePtr> cells;
  engine::Vector3 centre = kNonePosition;
  bool found() const { return !IsNonePosition(centre); }
};

// Tries every block position of a len x wid footprint whose cells could
// cover `target`: rows j from nz - 1 down to 0 within target.z - wid + 1 ...
// target.z + wid - 1, and in each row columns i from 0 upward within
// target.x - len + 1 ... target.x + len - 1. `footprint(j, i, out)` fills
// `out` with the block whose front-left corner is row j, column i and
// answers whether it fits. A block that fits and contains the target wins
// when its centre is strictly nearer to `q` than the best so far, so on a
// tie the earlier candidate stays. `scratch` is reused between candidates.
template <class Footprint>
PlacementChoice FindNearestPlacement(const UnitCube& target, engine::Vector3 q, int nx, int nz, int len,
                                     int wid, Footprint&& footprint, std::vector<UnitCubePtr>& scratch) {
  PlacementChoice best;
  float bestDistance = engine::Vector3::Distance(best.centre, q);
  for (int j = nz - 1; j >= 0; --j) {
    if (j < target.z - wid + 1 || j > target.z + wid - 1) continue;
    for (int i = 0; i < nx; ++i) {
      if (i < target.x - len + 1 || i > target.x + len - 1) continue;
      scratch.clear();
      if (!footprint(j, i, scratch)) continue;
      bool covers = false;
      for (const UnitCubePtr& cell : scratch) covers = covers || cell.get() == &target;
      if (!covers) continue;
      engine::Vector3 m = CentreOf(scratch);
      float distance = engine::Vector3::Distance(m, q);
      if (bestDistance > distance) {
        bestDistance = distance;
        best.centre = m;
        best.cells = scratch;
      }
    }
  }
  return best;
}

// Signed angle in degrees from `from` to `to` about the world x axis (the
// face tests of the wardrobe kinds), and about the world z axis.
float SignedAngleAboutX(engine::Vector3 from, engine::Vector3 to);
float SignedAngleAboutZ(engine::Vector3 from, engine::Vector3 to);
