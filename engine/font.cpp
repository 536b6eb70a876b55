/*
 * Keeps the installed metrics in one process-wide slot; the raw pointer from metrics() does not
 * keep them alive across SetMetrics.
 */
#include "engine/font.h"

#include <utility>

namespace engine::Fonts {
namespace {
std::shared_ptr<const FontMetrics>& Current() {
  static std::shared_ptr<const FontMetrics> current;
  return current;
}
}  // namespace

const FontMetrics* metrics() { return Current().get(); }

void SetMetrics(std::shared_ptr<const FontMetrics> m) { Current() = std::move(m); }

}  // namespace engine::Fonts
