/*
 * Collects flat polygons in separate lists per part and writes them out as Wavefront OBJ text.
 * Face adds a polygon to the current part and settles its direction; the transforms then move
 * corners and normals together, so the two stay consistent until ToObj prints them. Bounds feeds
 * both FitUnitCube and the placeholder faces in ToObj. Numbers are rounded to text only at export,
 * and that text decides which corners are shared.
 */
#include "tools/item_gen/mesh_builder.h"

#include <cstdio>
#include <limits>
#include <map>
#include <string_view>

namespace item_gen {

namespace {

// Four decimals, no trailing zeros, never "-0".
std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", static_cast<double>(v));
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative such as -0.00001 prints as "-0.0000" and is trimmed to "-0"; without this step
  // it would get a different key from "0" in ToObj.
  if (s == "-0" || s.empty()) s = "0";
  return s;
}

std::string Triple(Vector3 v) { return Number(v.x) + " " + Number(v.y) + " " + Number(v.z); }

constexpr std::string_view kPartNames[kPartCount] = {"main", "trim", "accent"};

}  // namespace

// `inside` is a point behind the face, so callers may list corners in either direction. Fewer than
// three corners add nothing.
void MeshBuilder::Face(const std::vector<Vector3>& corners, Vector3 inside) {
  if (corners.size() < 3) return;
  Vector3 centre;
  for (const Vector3& c : corners) centre += c;
  centre = centre / static_cast<float>(corners.size());
  // Newell's method: robust for slightly bent quads.
  Vector3 n;
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vector3& a = corners[i];
    const Vector3& b = corners[(i + 1) % corners.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  if (n.sqrMagnitude() < 1e-12f) return;  // no area: nothing to draw
  n = n.normalized();
  Poly poly{corners, n};
  // A normal pointing towards `inside` is flipped along with the corner order, keeping the stored
  // corners counter-clockwise as seen from outside.
  if (Vector3::Dot(n, centre - inside) < 0) {
    poly.normal = -n;
    std::vector<Vector3> reversed(corners.rbegin(), corners.rend());
    poly.corners = std::move(reversed);
  }
  parts_[part_].push_back(std::move(poly));
}

// Faces keep the part they had in `other`; the current part of this builder plays no role.
void MeshBuilder::Append(const MeshBuilder& other, Vector3 offset) {
  for (int p = 0; p < kPartCount; ++p)
    for (Poly poly : other.parts_[p]) {
      for (Vector3& c : poly.corners) c += offset;
      parts_[p].push_back(std::move(poly));
    }
}

void MeshBuilder::Translate(Vector3 offset) {
  for (auto& part : parts_)
    for (Poly& poly : part)
      for (Vector3& c : poly.corners) c += offset;
}

// Scales about the origin. Factors must be non-zero because normals are divided by them, and
// positive because corner order is not reversed for a mirror image.
void MeshBuilder::Scale(Vector3 factors) {
  for (auto& part : parts_)
    for (Poly& poly : part) {
      for (Vector3& c : poly.corners) c = Vector3::Scale(c, factors);
      // Normals follow the inverse scale.
      Vector3 n(poly.normal.x / factors.x, poly.normal.y / factors.y, poly.normal.z / factors.z);
      poly.normal = n.normalized();
    }
}

void MeshBuilder::TurnQuarter() {
  // A proper rotation about y, taking +x to +z and +z to -x, so corner order stays valid.
  auto turn = [](Vector3 v) { return Vector3(-v.z, v.y, v.x); };
  for (auto& part : parts_)
    for (Poly& poly : part) {
      for (Vector3& c : poly.corners) c = turn(c);
      poly.normal = turn(poly.normal);
    }
}

void MeshBuilder::FitUnitCube() {
  Vector3 min, max;
  Bounds(min, max);
  const Vector3 size = max - min;
  // Flat models stay unchanged, as do empty ones, whose inverted bounds give a negative size.
  if (size.x <= 0 || size.y <= 0 || size.z <= 0) return;
  // Centring comes first because Scale works about the origin: x from 0 to 2 becomes -1 to 1, then
  // -0.5 to 0.5.
  Translate(-(min + max) * 0.5f);
  Scale(Vector3(1 / size.x, 1 / size.y, 1 / size.z));
}

int MeshBuilder::TriangleCount() const {
  int count = 0;
  for (const auto& part : parts_)
    for (const Poly& poly : part) count += static_cast<int>(poly.corners.size()) - 2;
  return count;
}

void MeshBuilder::Bounds(Vector3& min, Vector3& max) const {
  const float big = std::numeric_limits<float>::max();
  min = Vector3(big, big, big);
  max = Vector3(-big, -big, -big);
  for (const auto& part : parts_)
    for (const Poly& poly : part)
      for (const Vector3& c : poly.corners) {
        min = Vector3(std::min(min.x, c.x), std::min(min.y, c.y), std::min(min.z, c.z));
        max = Vector3(std::max(max.x, c.x), std::max(max.y, c.y), std::max(max.z, c.z));
      }
}

std::string MeshBuilder::ToObj(const std::string& title) const {
  // Shared corners and normals, numbered in order of first use.
  std::map<std::string, int> vertexIds, normalIds;
  std::string vertices, normals, faces;
  auto id = [](std::map<std::string, int>& ids, std::string& list, const char* tag, const std::string& key) {
    // OBJ indices start at 1. A key seen before keeps its old number and adds no line.
    auto [it, added] = ids.emplace(key, static_cast<int>(ids.size()) + 1);
    if (added) list += std::string(tag) + " " + key + "\n";
    return it->second;
  };
  Vector3 min, max;
  Bounds(min, max);
  // With no faces at all, the inverted bounds cancel out and this is the origin.
  const Vector3 middle = (min + max) * 0.5f;
  for (int p = 0; p < kPartCount; ++p) {
    faces += "usemtl " + std::string(kPartNames[p]) + "\n";
    if (parts_[p].empty()) {
      // A part must hold a face to keep its place among the submeshes: a
      // point-sized one in the middle, which draws nothing.
      const int v = id(vertexIds, vertices, "v", Triple(middle));
      const int n = id(normalIds, normals, "vn", Triple(Vector3::up()));
      const std::string corner = std::to_string(v) + "//" + std::to_string(n);
      faces += "f " + corner + " " + corner + " " + corner + "\n";
      continue;
    }
    for (const Poly& poly : parts_[p]) {
      const int n = id(normalIds, normals, "vn", Triple(poly.normal));
      faces += "f";
      for (const Vector3& c : poly.corners)
        faces += " " + std::to_string(id(vertexIds, vertices, "v", Triple(c))) + "//" + std::to_string(n);
      faces += "\n";
    }
  }
  return "# " + title + "\n" + vertices + normals + faces;
}

}  // namespace item_gen
