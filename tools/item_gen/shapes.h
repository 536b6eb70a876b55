// The solids the item models are built from, each convex (or a ring of
// convex pieces) and added to the builder's current part.
#pragma once

#include <vector>

#include "tools/item_gen/mesh_builder.h"

namespace item_gen {

enum class Axis { X, Y, Z };

// A box of `size` centred on `c` whose edges are cut off by `bevel`.
void RoundedBox(MeshBuilder& m, Vector3 c, Vector3 size, float bevel);

// A box from a bottom rectangle (`bottom` x-by-z, at c.y - height/2) to a
// top one (`top`, shifted by `shift` in x and z), for skirts, bodices, bars.
void Taper(MeshBuilder& m, Vector3 c, float height, engine::Vector2 bottom, engine::Vector2 top,
           engine::Vector2 shift = {});

// A square bar of `thickness` from `a` to `b`.
void Beam(MeshBuilder& m, Vector3 a, Vector3 b, float thickness);

// A cylinder (or cone, or frustum) along `axis`, radius r0 at the low end and
// r1 at the high end, `segments` sides; ends with a radius of 0 close in a
// point.
void Cylinder(MeshBuilder& m, Vector3 c, float length, float r0, float r1, Axis axis, int segments);

// An ellipsoid with the given radii.
void Ellipsoid(MeshBuilder& m, Vector3 c, Vector3 radii, int segments, int rings);

// A ring around `axis`: `segments` pieces of a tube of radius `tube` at
// distance `radius`, each piece `sides`-sided.
void Ring(MeshBuilder& m, Vector3 c, float radius, float tube, Axis axis, int segments, int sides);

// A flat convex outline (u, v) pushed out to `depth` along `axis`, centred on
// `c`; u and v are the two other axes in x, y, z order.
void Slab(MeshBuilder& m, Vector3 c, const std::vector<engine::Vector2>& outline, float depth, Axis axis);

}  // namespace item_gen
