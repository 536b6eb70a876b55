/*
 * Projects a built level's boxes to screen coordinates and prints them as text, one line per
 * wardrobe and per basket. Project does the work for boxes, while baskets go through the row
 * camera.
 */
#include "tools/level_gen/report.h"

#include <algorithm>
#include <cstdio>

#include "tools/level_gen/basket_builder.h"
#include "tools/level_gen/framing.h"

namespace level_gen {

ScreenRect Project(const Pose& pose, const Box& box) {
  // Starts inside out, so the first corner sets all four sides.
  ScreenRect r{1e9f, 1e9f, -1e9f, -1e9f};
  for (int i = 0; i < 8; ++i) {
    const engine::Vector3 c(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                            i & 4 ? box.max.z : box.min.z);
    const engine::Vector2 s = ScreenOf(pose, c);
    r.x0 = std::min(r.x0, s.x), r.x1 = std::max(r.x1, s.x), r.y0 = std::min(r.y0, s.y),
    r.y1 = std::max(r.y1, s.y);
  }
  return r;
}

void PrintReport(std::ostream& out, const LevelDesc& level, const BuiltLevel& built) {
  char line[256];
  out << "level" << level.number << "\n";
  for (size_t i = 0; i < level.wardrobes.size(); ++i) {
    // The box lists and close-up poses are indexed by wardrobe and must be as long as
    // level.wardrobes.
    const ScreenRect o = Project(built.overview, built.closedBoxes[i]);
    const engine::Vector2 tap = ScreenOf(built.overview, built.tapBoxes[i].centre());
    const ScreenRect c = Project(built.closeUps[i], built.openBoxes[i]);
    std::snprintf(
        line, sizeof line,
        "  wardrobe %zu: overview x %.0f..%.0f y %.0f..%.0f tap (%.0f, %.0f); close-up x %.0f..%.0f "
        "y %.0f..%.0f fills %.0f%%\n",
        i + 1, o.x0, o.x1, o.y0, o.y1, tap.x, tap.y, c.x0, c.x1, c.y0, c.y1, (c.x1 - c.x0) / 10.8f);
    out << line;
  }
  const size_t n = level.baskets.size();
  for (size_t k = 0; k < std::min<size_t>(n, 3); ++k) {
    // Centres the row on x = 0: four baskets start at -1.5 spacings, then -0.5 and 0.5. With no
    // baskets, n - 1 would wrap, but the loop does not run.
    const float x = kBasketSpacing * (static_cast<float>(k) - static_cast<float>(n - 1) * 0.5f);
    const engine::Vector2 s = RowScreenOf(built.rowCamera, {x, 4, 0});
    std::snprintf(line, sizeof line, "  basket %zu: (%.0f, %.0f)\n", k + 1, s.x, s.y);
    out << line;
  }
}

}  // namespace level_gen
