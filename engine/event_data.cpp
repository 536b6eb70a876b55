/*
 * Keeps one process-wide list of raycasters, maintained by their enable and disable callbacks, so
 * the event system can ask each without searching the scene.
 */
#include "engine/event_data.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<BaseRaycaster*>& Raycasters() {
  static std::vector<BaseRaycaster*> list;
  return list;
}
}  // namespace

void BaseRaycaster::OnEnable() { Raycasters().push_back(this); }
void BaseRaycaster::OnDisable() {
  auto& l = Raycasters();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}
const std::vector<BaseRaycaster*>& BaseRaycaster::All() { return Raycasters(); }

}  // namespace engine
