// The low-poly models of the item families. A model fills the block of
// `size` (x: length, y: height, z: depth) centred on the origin: hanging
// clothes hang from its top, everything else rests on its floor. `style` 0
// is the kind's own look; other numbers give the variants that basket
// objects and skins ask for (other proportions, other details, and parts
// moved between the main, trim and accent colours).
#pragma once

#include "tools/item_gen/catalogue.h"
#include "tools/item_gen/mesh_builder.h"

namespace item_gen {

MeshBuilder BuildModel(Family family, Vector3 size, int style);

}  // namespace item_gen
