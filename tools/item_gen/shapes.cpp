/*
 * Works out the corner points of simple solids and hands each face to the builder together with a
 * point inside the solid. That point decides which way a face looks, so corners may run either way
 * round as long as they follow the outline without crossing. No function here keeps state or picks
 * a part: faces land in the part last chosen with Use, so the caller selects it first. Place maps
 * a solid's own directions to world axes for the cylinder and the ring.
 */
#include "tools/item_gen/shapes.h"

#include <algorithm>
#include <cmath>

namespace item_gen {

using engine::Vector2;
namespace Mathf = engine::Mathf;

namespace {

// (along, u, v) in world axes for a solid along `axis`.
Vector3 Place(Axis axis, float along, float u, float v) {
  switch (axis) {
    case Axis::X:
      return {along, u, v};
    case Axis::Y:
      return {u, along, v};
    case Axis::Z:
      return {u, v, along};
  }
  return {};
}

}  // namespace

// Every box corner is split into three points, one on each face meeting there; six inset faces,
// twelve edge strips and eight corner triangles then join them. With size (2, 2, 2) and bevel 0.2,
// the corner at (1, 1, 1) becomes (1, 0.8, 0.8), (0.8, 1, 0.8) and (0.8, 0.8, 1).
void RoundedBox(MeshBuilder& m, Vector3 c, Vector3 size, float bevel) {
  const Vector3 h = size * 0.5f;
  // Stopping at 95 percent of the smallest half side leaves the inset faces a positive width; a
  // negative bevel counts as none.
  bevel = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.95f);
  // The corner point of octant s pushed out along axis a.
  auto P = [&](int a, float sx, float sy, float sz) {
    Vector3 p(sx * (h.x - bevel), sy * (h.y - bevel), sz * (h.z - bevel));
    if (a == 0) p.x = sx * h.x;
    if (a == 1) p.y = sy * h.y;
    if (a == 2) p.z = sz * h.z;
    return c + p;
  };
  auto S = [](int axis, float s, float u, float v) {
    // Signs for axis `axis` = s and the two others = u, v.
    if (axis == 0) return Vector3(s, u, v);
    if (axis == 1) return Vector3(u, s, v);
    return Vector3(u, v, s);
  };
  for (int a = 0; a < 3; ++a)
    for (float s : {-1.0f, 1.0f}) {
      const Vector3 q0 = S(a, s, -1, -1), q1 = S(a, s, 1, -1), q2 = S(a, s, 1, 1), q3 = S(a, s, -1, 1);
      m.Quad(P(a, q0.x, q0.y, q0.z), P(a, q1.x, q1.y, q1.z), P(a, q2.x, q2.y, q2.z), P(a, q3.x, q3.y, q3.z),
             c);
    }
  // Without a bevel the three points of a corner coincide, so strips and triangles would have no
  // area and no usable normal.
  if (bevel <= 0) return;
  // Edges between faces a and b, along the third axis.
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b) {
      // The axis numbers 0, 1 and 2 add up to 3, so axes 0 and 2 leave 1.
      const int third = 3 - a - b;
      for (float sa : {-1.0f, 1.0f})
        for (float sb : {-1.0f, 1.0f}) {
          auto signs = [&](float st) {
            Vector3 s;
            (a == 0 ? s.x : a == 1 ? s.y : s.z) = sa;
            (b == 0 ? s.x : b == 1 ? s.y : s.z) = sb;
            (third == 0 ? s.x : third == 1 ? s.y : s.z) = st;
            return s;
          };
          const Vector3 lo = signs(-1), hi = signs(1);
          m.Quad(P(a, lo.x, lo.y, lo.z), P(a, hi.x, hi.y, hi.z), P(b, hi.x, hi.y, hi.z),
                 P(b, lo.x, lo.y, lo.z), c);
        }
    }
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) m.Tri(P(0, sx, sy, sz), P(1, sx, sy, sz), P(2, sx, sy, sz), c);
}

void Taper(MeshBuilder& m, Vector3 c, float height, Vector2 bottom, Vector2 top, Vector2 shift) {
  const float y0 = c.y - height * 0.5f, y1 = c.y + height * 0.5f;
  auto corner = [&](bool up, float sx, float sz) {
    const Vector2 r = up ? top : bottom;
    const Vector2 o = up ? shift : Vector2();
    return Vector3(c.x + o.x + sx * r.x * 0.5f, up ? y1 : y0, c.z + o.y + sz * r.y * 0.5f);
  };
  // Halfway between the centres of the two rectangles, so it stays within the solid even when a
  // large shift moves the top clear of the bottom.
  const Vector3 inside(c.x + shift.x * 0.5f, c.y, c.z + shift.y * 0.5f);
  const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
  m.Quad(corner(false, -1, -1), corner(false, 1, -1), corner(false, 1, 1), corner(false, -1, 1), inside);
  m.Quad(corner(true, -1, -1), corner(true, 1, -1), corner(true, 1, 1), corner(true, -1, 1), inside);
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    m.Quad(corner(false, sx[i], sz[i]), corner(false, sx[j], sz[j]), corner(true, sx[j], sz[j]),
           corner(true, sx[i], sz[i]), inside);
  }
}

void Beam(MeshBuilder& m, Vector3 a, Vector3 b, float thickness) {
  const Vector3 d = (b - a).normalized();
  // A bar close to vertical is crossed with right instead, because the cross product with up
  // shrinks to nothing as the two directions line up.
  Vector3 side = Vector3::Cross(d, std::fabs(d.y) < 0.9f ? Vector3::up() : Vector3::right()).normalized();
  Vector3 up = Vector3::Cross(side, d).normalized();
  side = side * (thickness * 0.5f);
  up = up * (thickness * 0.5f);
  const Vector3 inside = (a + b) * 0.5f;
  const Vector3 ring[4] = {side + up, -side + up, -side - up, side - up};
  m.Quad(a + ring[0], a + ring[1], a + ring[2], a + ring[3], inside);
  m.Quad(b + ring[0], b + ring[1], b + ring[2], b + ring[3], inside);
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    m.Quad(a + ring[i], a + ring[j], b + ring[j], b + ring[i], inside);
  }
}

void Cylinder(MeshBuilder& m, Vector3 c, float length, float r0, float r1, Axis axis, int segments) {
  const Vector3 lo = c + Place(axis, -length * 0.5f, 0, 0), hi = c + Place(axis, length * 0.5f, 0, 0);
  std::vector<Vector3> bottom, top;
  for (int i = 0; i < segments; ++i) {
    // The half step turns flat sides, not corners, towards the axes when `segments` is a multiple
    // of four: four sides have corners at 45, 135, 225 and 315 degrees.
    const float t = 2 * Mathf::PI * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
    bottom.push_back(lo + Place(axis, 0, std::cos(t) * r0, std::sin(t) * r0));
    top.push_back(hi + Place(axis, 0, std::cos(t) * r1, std::sin(t) * r1));
  }
  // At a zero radius all points of that ring coincide, so there is no cap to add and the sides
  // below become triangles meeting at the end's centre.
  if (r0 > 0) m.Face(bottom, c);
  if (r1 > 0) m.Face(top, c);
  for (int i = 0; i < segments; ++i) {
    const int j = (i + 1) % segments;
    if (r0 <= 0)
      m.Tri(lo, top[j], top[i], c);
    else if (r1 <= 0)
      m.Tri(bottom[i], bottom[j], hi, c);
    else
      m.Quad(bottom[i], bottom[j], top[j], top[i], c);
  }
}

void Ellipsoid(MeshBuilder& m, Vector3 c, Vector3 radii, int segments, int rings) {
  auto P = [&](int ring, int seg) {
    // Ring 0 is the top pole and ring `rings` the bottom one, where the segment number makes no
    // real difference. At least two rings are needed, or no circle lies between the poles.
    const float phi = Mathf::PI * static_cast<float>(ring) / static_cast<float>(rings);
    const float t = 2 * Mathf::PI * (static_cast<float>(seg) + 0.5f * static_cast<float>(ring % 2)) /
                    static_cast<float>(segments);
    return c + Vector3(std::sin(phi) * std::cos(t) * radii.x, std::cos(phi) * radii.y,
                       std::sin(phi) * std::sin(t) * radii.z);
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const int s1 = (s + 1) % segments;
      if (r == 0)
        m.Tri(P(0, 0), P(1, s), P(1, s1), c);
      else if (r == rings - 1)
        m.Tri(P(r, s), P(r, s1), P(rings, 0), c);
      else
        m.Quad(P(r, s), P(r, s1), P(r + 1, s1), P(r + 1, s), c);
    }
}

void Ring(MeshBuilder& m, Vector3 c, float radius, float tube, Axis axis, int segments, int sides) {
  // Each piece is a short convex tube between two cross-sections.
  auto section = [&](int seg) {
    const float t = 2 * Mathf::PI * static_cast<float>(seg) / static_cast<float>(segments);
    const Vector3 out = Place(axis, 0, std::cos(t), std::sin(t));
    const Vector3 along = Place(axis, 1, 0, 0);
    std::vector<Vector3> ring;
    for (int k = 0; k < sides; ++k) {
      const float a = 2 * Mathf::PI * (static_cast<float>(k) + 0.5f) / static_cast<float>(sides);
      ring.push_back(c + out * (radius + std::cos(a) * tube) + along * (std::sin(a) * tube));
    }
    return std::pair{ring, c + out * radius};
  };
  for (int s = 0; s < segments; ++s) {
    const auto [a, ca] = section(s);
    const auto [b, cb] = section(s + 1);
    // The centre of this piece of tube, not of the whole ring: measured from `c`, the faces lining
    // the hole would be turned the wrong way.
    const Vector3 inside = (ca + cb) * 0.5f;
    for (int k = 0; k < sides; ++k) {
      const int j = (k + 1) % sides;
      m.Quad(a[k], a[j], b[j], b[k], inside);
    }
  }
}

void Slab(MeshBuilder& m, Vector3 c, const std::vector<Vector2>& outline, float depth, Axis axis) {
  // u, v are the two axes other than `axis`, in x, y, z order.
  auto P = [&](Vector2 p, float w) {
    switch (axis) {
      case Axis::X:
        return c + Vector3(w, p.x, p.y);
      case Axis::Y:
        return c + Vector3(p.x, w, p.y);
      case Axis::Z:
        return c + Vector3(p.x, p.y, w);
    }
    return c;
  };
  Vector2 mid;
  for (Vector2 p : outline) mid += p;
  // The average of a convex outline's corners lies within it, wherever the outline sits relative
  // to `c`. The outline must not be empty, as this divides by its size.
  mid = mid / static_cast<float>(outline.size());
  const Vector3 inside = P(mid, 0);
  std::vector<Vector3> front, back;
  for (Vector2 p : outline) {
    front.push_back(P(p, -depth * 0.5f));
    back.push_back(P(p, depth * 0.5f));
  }
  m.Face(front, inside);
  m.Face(back, inside);
  for (size_t i = 0; i < outline.size(); ++i) {
    const size_t j = (i + 1) % outline.size();
    m.Quad(front[i], front[j], back[j], back[i], inside);
  }
}

}  // namespace item_gen
