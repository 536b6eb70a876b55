// Two small records the puzzle core builds from table rows and stores in
// levels: an item's footprint and an item object's rest pose in its basket.
#pragma once

#include <cstdint>

#include "engine/math.h"
#include "engine/serialize.h"

// Footprint of one item in unit cubes (copied from the kind's items-table row).
struct ItemData {
  int32_t Length = 0;
  int32_t Width = 0;
  int32_t Height = 0;

  void Serialize(engine::Archive& ar) {
    ar("Length", Length);
    ar("Width", Width);
    ar("Height", Height);
  }
  bool operator==(const ItemData&) const = default;
};

// Rest pose of one item object inside its basket; localRot is Euler angles in degrees.
struct ItemDefaultState {
  engine::Vector3 localPos;
  engine::Vector3 localRot;
  engine::Vector3 localScale = engine::Vector3::one();

  void Serialize(engine::Archive& ar) {
    ar("localPos", localPos);
    ar("localRot", localRot);
    ar("localScale", localScale);
  }
};
