#include "core/placement_search.h"

engine::Vector3 CentreOf(const std::vector<UnitCubePtr>& cells) {
  if (cells.empty()) return kNonePosition;
  engine::Vector3 sum;
  for (const UnitCubePtr& cell : cells) sum += cell->pos;
  return sum / static_cast<float>(cells.size());
}
