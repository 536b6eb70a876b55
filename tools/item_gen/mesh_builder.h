// A flat-shaded triangle soup with up to three parts (submeshes): the main
// cloth, the trim (hanger, sole, band, metal) and an accent. Every face
// keeps its own normal, so the models read as soft facets; the OBJ text
// always holds the three parts in that order.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math.h"

namespace item_gen {

using engine::Vector3;

enum Part { Main = 0, Trim = 1, Accent = 2 };
inline constexpr int kPartCount = 3;

class MeshBuilder {
 public:
  // Faces added from now on belong to `part`.
  void Use(Part part) { part_ = part; }
  Part part() const { return part_; }

  // A convex polygon, its corners in order; the normal is turned to point
  // away from `inside` (a point inside the solid the face belongs to).
  void Face(const std::vector<Vector3>& corners, Vector3 inside);
  void Tri(Vector3 a, Vector3 b, Vector3 c, Vector3 inside) { Face({a, b, c}, inside); }
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside) { Face({a, b, c, d}, inside); }

  // Adds `other`'s faces moved by `offset`, each into the same part.
  void Append(const MeshBuilder& other, Vector3 offset = {});
  void Translate(Vector3 offset);
  // Grows or shrinks every coordinate (about the origin).
  void Scale(Vector3 factors);
  // Turns a quarter about y: what faced -x faces -z.
  void TurnQuarter();
  // Moved and stretched to fill the cube of side 1 around the origin.
  void FitUnitCube();

  int TriangleCount() const;
  // Smallest box around every corner.
  void Bounds(Vector3& min, Vector3& max) const;

  // Wavefront text; `title` becomes the comment on the first line.
  std::string ToObj(const std::string& title) const;

 private:
  struct Poly {
    std::vector<Vector3> corners;
    Vector3 normal;
  };
  Part part_ = Main;
  std::array<std::vector<Poly>, kPartCount> parts_;
};

}  // namespace item_gen
