// Procedural meshes for game content: boxes, rounded boxes, cylinders and
// quads, centred on the origin, with normals and texture coordinates.
#pragma once

#include <memory>

#include "engine/math.h"
#include "engine/mesh.h"

namespace engine::Primitives {

// An axis-aligned box of `size`; each face has its own vertices (flat normals, 0..1 uvs).
std::shared_ptr<Mesh> CreateBox(Vector3 size = Vector3::one());
// A box whose edges and corners are rounded by `radius` (clamped to half the
// smallest side) with `segments` steps around each rounding.
std::shared_ptr<Mesh> CreateRoundedBox(Vector3 size, float radius, int segments = 3);
// A cylinder along Y of `height`, with `segments` sides and capped ends.
std::shared_ptr<Mesh> CreateCylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
// A quad in the XY plane facing -z (towards a camera looking along +z).
std::shared_ptr<Mesh> CreateQuad(Vector2 size = Vector2::one());

}  // namespace engine::Primitives
