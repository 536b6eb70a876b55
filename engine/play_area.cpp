#include "engine/play_area.h"

#include <algorithm>

namespace engine {

PlayArea FitPlayArea(int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  // Width is half the height, as far as the window's width allows.
  const int width = std::max(1, std::min(windowWidth, windowHeight / 2));
  const int height = std::min(windowHeight, width * 2);
  return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

}  // namespace engine
