// The cells of a wardrobe's grid and the grid's size records.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math.h"
#include "engine/serialize.h"

// Edge of one unit cube in the wardrobe's local space.
inline constexpr float Measurement = 1.0f;

// One cell. The grid owns its cells through shared handles; an item keeps
// handles to the cells it covers so that sending it back frees them.
struct UnitCube {
  engine::Vector3 pos;  // centre in the wardrobe's local space
  int32_t x = 0;        // index along the length
  int32_t y = 0;        // index along the height (layer)
  int32_t z = 0;        // index along the width (row)
  bool isEmpty = true;
};

using UnitCubePtr = std::shared_ptr<UnitCube>;

// A size in units: a grid's size, or the size of one of its cells.
struct WardrobeSettings {
  float Length = 1;
  float Width = 1;
  float Height = 1;

  void Serialize(engine::Archive& ar) {
    ar("Length", Length);
    ar("Width", Width);
    ar("Height", Height);
  }
};
