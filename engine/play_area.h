// The play area: the game is laid out for a portrait phone screen, so in a
// window of any other shape it keeps a portrait rectangle of its own (the
// largest one of width:height 1:2 that fits, centred) and leaves the rest
// of the window to a calm background. The engine's screen is that
// rectangle: cameras, canvases and pointer positions all count in it.
#pragma once

namespace engine {

// A rectangle in window pixels, counted from the window's bottom-left corner.
struct PlayArea {
  int x = 0, y = 0;
  int width = 0, height = 0;

  bool operator==(const PlayArea&) const = default;
  // Whether the area covers the whole window of that size (no bands to draw).
  bool Fills(int windowWidth, int windowHeight) const {
    return x == 0 && y == 0 && width == windowWidth && height == windowHeight;
  }
};

// The largest 1:2 portrait rectangle inside a window of that size, centred
// (at least 1x1; an empty window gives an empty area).
PlayArea FitPlayArea(int windowWidth, int windowHeight);

}  // namespace engine
