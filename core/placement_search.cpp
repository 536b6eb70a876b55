/*
 * Supplies the centre and signed-angle arithmetic used around the block search.
 */
#include "core/placement_search.h"

#include <cmath>

engine::Vector3 CentreOf(const std::vector<UnitCubePtr>& cells) {
  if (cells.empty()) return kNonePosition;
  engine::Vector3 sum;
  for (const UnitCubePtr& cell : cells) sum += cell->pos;
  return sum / static_cast<float>(cells.size());
}

float SignedAngleAboutX(engine::Vector3 from, engine::Vector3 to) {
  // The vectors need not be unit length. The result lies within -180 to 180: from +y to +z gives
  // 90.
  return std::atan2(engine::Vector3::Cross(from, to).x, engine::Vector3::Dot(from, to)) * engine::Mathf::Rad2Deg;
}

float SignedAngleAboutZ(engine::Vector3 from, engine::Vector3 to) {
  return std::atan2(engine::Vector3::Cross(from, to).z, engine::Vector3::Dot(from, to)) * engine::Mathf::Rad2Deg;
}
