/*
 * Builds box, rounded box, cylinder and quad meshes on the CPU. Each Create function adds vertices
 * to a Builder, joins them with Quad or Triangle, which settle the winding from the normals, and
 * ends with Finish. Both boxes go through FaceGrids, which walks a grid over the six faces of a
 * cube from -1 to 1 and lets a callback move each point to its final place.
 */
#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::Primitives {
namespace {

// Vertices must be added before the triangles that use them, since Quad and Triangle read
// positions and normals back by index. Finish moves the arrays into the mesh, so a Builder makes
// one mesh.
struct Builder {
  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uvs;
  std::vector<int> triangles;

  int Add(Vector3 p, Vector3 n, Vector2 uv) {
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<int>(positions.size()) - 1;
  }
  // Two triangles a-b-c, a-c-d, turned so that they wind clockwise seen from
  // outside (along -normal), the engine's front-face convention.
  void Quad(int a, int b, int c, int d) {
    // The corners must follow the outline, in either direction. Summing the four normals gives an
    // outward direction on curved sides too, where the corner normals differ.
    Vector3 n = normals[a] + normals[b] + normals[c] + normals[d];
    Vector3 cross = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
    if (Vector3::Dot(cross, n) > 0) {
      triangles.insert(triangles.end(), {a, b, c, a, c, d});
    } else {
      triangles.insert(triangles.end(), {a, c, b, a, d, c});
    }
  }
  void Triangle(int a, int b, int c) {
    Vector3 cross = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
    // Tests the first corner's normal alone, which is enough for a flat cap whose vertices share
    // one normal.
    if (Vector3::Dot(cross, normals[a]) > 0)
      triangles.insert(triangles.end(), {a, b, c});
    else
      triangles.insert(triangles.end(), {a, c, b});
  }
  std::shared_ptr<Mesh> Finish(const char* name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(name);
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uvs));
    mesh->SetTriangles(std::move(triangles), 0);
    return mesh;
  }
};

// The six faces as (normal axis, sign); u and v run along the other two axes.
struct Face {
  int axis;
  float sign;
};
constexpr Face kFaces[6] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, 1}, {2, -1}};

Vector3 Axis(int i, float v) {
  Vector3 r;
  r[i] = v;
  return r;
}

// A grid over each face at the given coordinates (from -1 to 1 along each
// axis), each point mapped to the surface by `shape`.
template <class Shape>
void FaceGrids(Builder& b, const std::vector<float> coords[3], Shape shape) {
  for (const Face& f : kFaces) {
    // The other two axes in cyclic order: for axis 1 (y), u runs along z (2) and v along x (0).
    int ua = (f.axis + 1) % 3, va = (f.axis + 2) % 3;
    const auto &us = coords[ua], &vs = coords[va];
    int first = static_cast<int>(b.positions.size());
    int nu = static_cast<int>(us.size()), nv = static_cast<int>(vs.size());
    for (int j = 0; j < nv; ++j)
      for (int i = 0; i < nu; ++i) {
        Vector3 p = Axis(f.axis, f.sign) + Axis(ua, us[i]) + Axis(va, vs[j]);
        Vector3 pos, normal;
        shape(p, Axis(f.axis, f.sign), pos, normal);
        // Needs at least two different coordinates per axis, or this divides by zero.
        float u = (us[i] - us.front()) / (us.back() - us.front());
        float v = (vs[j] - vs.front()) / (vs.back() - vs.front());
        // Opposite faces are seen from opposite sides, so u is mirrored on the negative ones to
        // give the texture the same handedness all round.
        b.Add(pos, normal, {f.sign > 0 ? u : 1 - u, v});
      }
    for (int j = 0; j + 1 < nv; ++j)
      for (int i = 0; i + 1 < nu; ++i) {
        int a = first + j * nu + i;
        // The vertices of a row are adjacent and rows lie nu apart: with nu = 8 the first cell is
        // 0, 1, 9, 8, counted from `first`.
        b.Quad(a, a + 1, a + 1 + nu, a + nu);
      }
  }
}

}  // namespace

std::shared_ptr<Mesh> CreateBox(Vector3 size) {
  Builder b;
  std::vector<float> coords[3] = {{-1, 1}, {-1, 1}, {-1, 1}};
  Vector3 half = size * 0.5f;
  FaceGrids(b, coords, [&](Vector3 p, Vector3 faceNormal, Vector3& pos, Vector3& normal) {
    pos = Vector3::Scale(p, half);
    normal = faceNormal;
  });
  return b.Finish("Box");
}

std::shared_ptr<Mesh> CreateRoundedBox(Vector3 size, float radius, int segments) {
  Vector3 half = size * 0.5f;
  // Any radius above 0 that gets past the clamp means every half side is at least r, so the
  // division by h below is sound.
  float r = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
  segments = std::max(1, segments);
  if (r <= 0) return CreateBox(size);
  Builder b;
  // Per axis: the rounded band at each end gets `segments` steps, the flat middle one.
  std::vector<float> coords[3];
  for (int a = 0; a < 3; ++a) {
    // For a side of 2 and r = 0.5, h is 1 and inner 0.5; three segments give -1, -0.933, -0.75,
    // -0.5, then 0.5, 0.75, 0.933, 1.
    float h = half[a], inner = (h - r) / h;
    for (int i = 0; i <= segments; ++i) {
      float angle = (Mathf::PI / 2) * i / segments;
      coords[a].push_back(-inner - (1 - inner) * std::cos(angle));
    }
    for (int i = 0; i <= segments; ++i) {
      float angle = (Mathf::PI / 2) * i / segments;
      coords[a].push_back(inner + (1 - inner) * std::sin(angle));
    }
    // When r equals h both bands meet at 0; without dropping one of the two equal values, a strip
    // of zero-width quads would remain.
    if (inner <= 0) coords[a].erase(coords[a].begin() + segments);  // no flat middle
  }
  Vector3 inner = half - Vector3(r, r, r);
  FaceGrids(b, coords, [&](Vector3 p, Vector3 faceNormal, Vector3& pos, Vector3& normal) {
    Vector3 onBox = Vector3::Scale(p, half);
    // The nearest point of the box shrunk by r. For a cube of side 2 and r = 0.5 the corner (1, 1,
    // 1) has its core at (0.5, 0.5, 0.5) and lands r away along the diagonal, at about 0.789 on
    // each axis.
    Vector3 core = Vector3::Min(Vector3::Max(onBox, -inner), inner);
    Vector3 out = onBox - core;
    // Faces that share an edge compute the same normal there, so shading runs on without a seam.
    // The fallback serves radii near 1e-6 or less, too short to normalise.
    normal = out.sqrMagnitude() > 1e-12f ? out.normalized() : faceNormal;
    pos = core + normal * r;
  });
  return b.Finish("RoundedBox");
}

std::shared_ptr<Mesh> CreateCylinder(float radius, float height, int segments) {
  segments = std::max(3, segments);
  Builder b;
  float h = height * 0.5f;
  // One column more than there are sides: the first and last coincide but need u = 0 and u = 1 for
  // the texture to close.
  for (int i = 0; i <= segments; ++i) {
    float t = static_cast<float>(i) / segments, angle = t * 2 * Mathf::PI;
    Vector3 n(std::cos(angle), 0, std::sin(angle));
    b.Add(Vector3(n.x * radius, -h, n.z * radius), n, {t, 0});
    b.Add(Vector3(n.x * radius, h, n.z * radius), n, {t, 1});
  }
  // Even indices are the bottom ring, odd ones the top: the first side is 0, 1, 3, 2.
  for (int i = 0; i < segments; ++i) b.Quad(2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2);
  // The caps get vertices of their own, as their normals point along y and not outwards. Triangle
  // turns the winding for each cap, so one loop serves both.
  for (float sign : {1.0f, -1.0f}) {
    Vector3 n(0, sign, 0);
    int centre = b.Add(Vector3(0, sign * h, 0), n, {0.5f, 0.5f});
    int first = static_cast<int>(b.positions.size());
    for (int i = 0; i <= segments; ++i) {
      float angle = 2 * Mathf::PI * i / segments;
      float c = std::cos(angle), s = std::sin(angle);
      b.Add(Vector3(c * radius, sign * h, s * radius), n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int i = 0; i < segments; ++i) b.Triangle(centre, first + i, first + i + 1);
  }
  return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> CreateQuad(Vector2 size) {
  Builder b;
  float hx = size.x * 0.5f, hy = size.y * 0.5f;
  Vector3 n(0, 0, -1);
  int a = b.Add({-hx, -hy, 0}, n, {0, 0});
  int c1 = b.Add({hx, -hy, 0}, n, {1, 0});
  int c2 = b.Add({hx, hy, 0}, n, {1, 1});
  int d = b.Add({-hx, hy, 0}, n, {0, 1});
  // This order runs against the -z normal, so Quad takes its flipped branch.
  b.Quad(a, c1, c2, d);
  return b.Finish("Quad");
}

}  // namespace engine::Primitives
