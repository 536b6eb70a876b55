// Reading headless screenshots by layout position: boxes and points counted
// from the top left, as the layouts place them (the texture counts rows from
// the bottom). Boxes are clipped to the picture.
#pragma once

#include <algorithm>

#include "engine/texture.h"

namespace e2e {

inline engine::Color32 PixelFromTop(const engine::Texture2D& shot, int x, int yFromTop) {
  return shot.GetPixel32(x, shot.height() - 1 - yFromTop);
}

// How many pixels of the box [x0, x1) x [y0, y1) pass `test`.
template <class Pred>
int Count(const engine::Texture2D& shot, int x0, int y0, int x1, int y1, Pred test) {
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, shot.height()); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, shot.width()); ++x)
      n += test(PixelFromTop(shot, x, y)) ? 1 : 0;
  return n;
}

// The share of the box's pixels that pass `test` (0 for an empty box).
template <class Pred>
double Share(const engine::Texture2D& shot, int x0, int y0, int x1, int y1, Pred test) {
  const int w = std::min(x1, shot.width()) - std::max(x0, 0),
            h = std::min(y1, shot.height()) - std::max(y0, 0);
  return w > 0 && h > 0 ? static_cast<double>(Count(shot, x0, y0, x1, y1, test)) / (w * h) : 0;
}

}  // namespace e2e
