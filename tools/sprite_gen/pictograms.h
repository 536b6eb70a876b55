// Simple pictograms as shapes, each centred on (cx, cy) and about `s`
// pixels across; buttons and icons draw them with the house style.
#pragma once

#include "tools/sprite_gen/canvas.h"

namespace sprite_gen {

Shape Gear(float cx, float cy, float s);
Shape Tick(float cx, float cy, float s);
// A circular arrow going round clockwise.
Shape RestartArrow(float cx, float cy, float s);
// A U-turn arrow pointing back to the left.
Shape UndoArrow(float cx, float cy, float s);
// Two chevrons pointing right.
Shape NextChevrons(float cx, float cy, float s);
Shape VideoCamera(float cx, float cy, float s);
// "AD" in a ring, struck through.
Shape NoAds(float cx, float cy, float s);
// Four rounded tiles.
Shape LevelGrid(float cx, float cy, float s);
Shape Stopwatch(float cx, float cy, float s);
// A hand pointing up with its index finger.
Shape PointingHand(float cx, float cy, float s);
// A coat hanger; `trousers` gives the hanger with a clip bar.
Shape Hanger(float cx, float cy, float s, bool trousers);
// An arrow pointing in a direction (degrees, 0 right, 90 up).
Shape Arrow(float cx, float cy, float s, float deg);

}  // namespace sprite_gen
