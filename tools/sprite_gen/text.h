// Words as shapes: the glyphs of a TrueType font turned into one distance
// field, so text takes outlines, shadows and gloss like any other shape.
#pragma once

#include <string>

#include "tools/sprite_gen/canvas.h"

namespace sprite_gen {

// Loads the font once; false (and text draws nothing) when the file is missing.
bool LoadFont(const std::string& path);

// `text` (ASCII) centred on (cx, cy), letters `pixelHeight` tall (cap to
// baseline of the font's em), narrowed to `maxWidth` when wider.
Shape TextShape(const std::string& text, float cx, float cy, float pixelHeight, float maxWidth = 1e9f);

}  // namespace sprite_gen
