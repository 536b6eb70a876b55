/*
 * Builds small polygon meshes in memory and turns them into OBJ text, and turns tables of colours
 * into material JSON; AddModels puts both into the caller's map under their content paths and
 * touches no disk. The shape helpers hand their polygons to ObjMesh::Face, which settles winding
 * and normals from a point inside the solid, so they need not care about corner order. Append and
 * the arrow join finished meshes by shifting indices instead. The dress form and the lathed pieces
 * worn on it share one outline table, so a change to kFormProfile reshapes them together.
 */
#include "tools/level_gen/models.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "engine/math.h"

namespace level_gen {

using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265358979f;

// A mesh of polygons, written as OBJ with one normal per corner.
struct ObjMesh {
  // Polygons share no vertices, even where their corners coincide: a box ends up with 24 vertices
  // and, being flat shaded, 6 normals.
  std::vector<Vector3> v, n;
  std::vector<std::vector<std::pair<int, int>>> faces;  // (vertex, normal), 0-based

  // A polygon whose corners are given in any winding; it is turned so its
  // front faces away from `inside`. Flat normal.
  void Face(std::vector<Vector3> corners, Vector3 inside) { Face(std::move(corners), inside, {}); }
  // The same with a normal per corner (smooth shading).
  void Face(std::vector<Vector3> corners, Vector3 inside, std::vector<Vector3> normals) {
    // The average of the corners; seen from the inside point it tells which way is outward, so
    // that point must lie off the polygon's plane.
    Vector3 c{0, 0, 0};
    for (const Vector3& p : corners) c += p;
    c = c * (1.0f / static_cast<float>(corners.size()));
    Vector3 flat = Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]);
    // Three first corners that coincide or lie on one line give a zero cross product, which has no
    // direction to test; the fourth corner then stands in.
    if (flat.magnitude() < 1e-9f && corners.size() > 3)
      flat = Vector3::Cross(corners[2] - corners[0], corners[3] - corners[0]);
    // For the unit cube's x = -0.5 side, AddBox's order gives a normal along +x while c - inside
    // is (-0.5, 0, 0); the dot product is negative, so the side is turned. The x = 0.5 side has
    // the same normal and stays.
    if (Vector3::Dot(flat, c - inside) < 0) {
      std::reverse(corners.begin(), corners.end());
      // Reversed along with the corners, so that each normal stays with its own corner.
      std::reverse(normals.begin(), normals.end());
      flat = flat * -1.0f;
    }
    std::vector<std::pair<int, int>> f;
    // Taken before the push, so it is the index of the one flat normal that all corners share when
    // no normals are given.
    const int flatIndex = static_cast<int>(n.size());
    if (normals.empty()) n.push_back(flat.normalized());
    for (size_t i = 0; i < corners.size(); ++i) {
      v.push_back(corners[i]);
      int ni = flatIndex;
      if (!normals.empty()) {
        ni = static_cast<int>(n.size());
        n.push_back(normals[i].normalized());
      }
      f.emplace_back(static_cast<int>(v.size()) - 1, ni);
    }
    faces.push_back(std::move(f));
  }

  std::string Text(const std::string& comment) const {
    std::ostringstream out;
    out << "# " << comment << "\n";
    char line[96];
    for (const Vector3& p : v) {
      // Lines are cut at 95 characters, far more than coordinates around one unit need.
      std::snprintf(line, sizeof line, "v %.4f %.4f %.4f\n", p.x, p.y, p.z);
      out << line;
    }
    for (const Vector3& p : n) {
      std::snprintf(line, sizeof line, "vn %.4f %.4f %.4f\n", p.x, p.y, p.z);
      out << line;
    }
    for (const auto& f : faces) {
      out << "f";
      // OBJ counts from 1, and the double slash leaves out the texture coordinate: a box's first
      // polygon reads "f 1//1 2//1 3//1 4//1".
      for (auto [vi, ni] : f) out << " " << vi + 1 << "//" << ni + 1;
      out << "\n";
    }
    return out.str();
  }
};

void AddBox(ObjMesh& m, Vector3 lo, Vector3 hi) {
  const Vector3 c = (lo + hi) * 0.5f;
  // The bits of i pick the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is (hi.x, lo.y,
  // hi.z).
  auto P = [&](int i) { return Vector3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z); };
  // Neighbours in a row differ in one bit, so each row walks around its side without crossing
  // over; which way round does not matter, as Face turns it.
  const int quads[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                           {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  for (const auto& q : quads) m.Face({P(q[0]), P(q[1]), P(q[2]), P(q[3])}, c);
}

// A point of a sphere-like grid: ring r of `rings`, segment s of `segs`.
Vector3 SpherePoint(int r, int rings, int s, int segs) {
  // The angle is measured from +y, so ring 0 is the top pole and ring 4 of 8 the equator. Segment
  // segs lands on segment 0 again, up to rounding, which closes the seam.
  const float th = kPi * static_cast<float>(r) / static_cast<float>(rings);
  const float ph = 2 * kPi * static_cast<float>(s) / static_cast<float>(segs);
  return {std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
}

// A sphere of diameter 1 (shape = identity) or a rounded cube (shape maps
// the unit sphere onto it); smooth or flat normals.
template <class Shape>
void AddSphere(ObjMesh& m, int rings, int segs, bool smooth, Shape shape) {
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segs; ++s) {
      // On a unit sphere a point is its own normal, so the unshaped points are kept for use as
      // normals in the smooth case.
      std::vector<Vector3> raw = {SpherePoint(r, rings, s, segs), SpherePoint(r + 1, rings, s, segs),
                                  SpherePoint(r + 1, rings, s + 1, segs), SpherePoint(r, rings, s + 1, segs)};
      // At the top pole corners 0 and 3 coincide, at the bottom pole corners 1 and 2; dropping one
      // of each pair leaves a proper triangle.
      if (r == 0)
        raw.erase(raw.begin() + 3);  // the pole: a triangle
      else if (r == rings - 1)
        raw.erase(raw.begin() + 1);
      std::vector<Vector3> corners;
      for (const Vector3& p : raw) corners.push_back(shape(p) * 0.5f);
      if (smooth)
        m.Face(corners, {0, 0, 0}, raw);
      else
        m.Face(corners, {0, 0, 0});
    }
}

// A cylinder of diameter 1 and length 1 along x (alongY: along y).
void AddCylinder(ObjMesh& m, int segs, bool alongY, float r0 = 0.5f, float r1 = 0.5f) {
  // Radius r0 belongs to the end at -0.5 and r1 to the end at 0.5; setting one of them to 0 makes
  // a cone.
  auto At = [&](float along, float angle, float radius) {
    const float a = std::cos(angle) * radius, b = std::sin(angle) * radius;
    return alongY ? Vector3(a, along, b) : Vector3(along, a, b);
  };
  // Side normals point straight out from the axis, which is exact when both radii are equal and
  // ignores the slant of a cone.
  auto Radial = [&](float angle) {
    return alongY ? Vector3(std::cos(angle), 0, std::sin(angle))
                  : Vector3(0, std::cos(angle), std::sin(angle));
  };
  std::vector<Vector3> capLo, capHi;
  for (int s = 0; s < segs; ++s) {
    const float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segs);
    const float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segs);
    m.Face({At(-0.5f, a0, r0), At(0.5f, a0, r1), At(0.5f, a1, r1), At(-0.5f, a1, r0)}, {0, 0, 0},
           {Radial(a0), Radial(a0), Radial(a1), Radial(a1)});
    capLo.push_back(At(-0.5f, a0, r0));
    capHi.push_back(At(0.5f, a0, r1));
  }
  // An end of radius 0 has all its ring points in one place, so there is no cap to close.
  if (r0 > 0) m.Face(capLo, {0, 0, 0});
  if (r1 > 0) m.Face(capHi, {0, 0, 0});
}

// A convex profile in the xy plane extruded along z by `depth`.
void AddPrism(ObjMesh& m, const std::vector<std::pair<float, float>>& profile, float depth, Vector3 centre) {
  // The profile must be convex and centre must lie inside the solid; only then is centre behind
  // every side, as Face needs to turn them outward.
  std::vector<Vector3> front, back;
  for (auto [x, y] : profile) {
    front.emplace_back(x, y, -depth / 2);
    back.emplace_back(x, y, depth / 2);
  }
  m.Face(front, centre);
  m.Face(back, centre);
  for (size_t i = 0; i < profile.size(); ++i) {
    // Wraps from the last point to the first, so the profile is not repeated at its end. Six
    // points give six sides plus front and back.
    const size_t j = (i + 1) % profile.size();
    m.Face({front[i], front[j], back[j], back[i]}, centre);
  }
}

// A body of revolution around y with an oval cross-section: `profile` holds
// (y, radius) from bottom to top; x is stretched by `sx`, z by `sz`. The
// ends are closed where their radius is not 0.
void AddLathe(ObjMesh& m, const std::vector<std::pair<float, float>>& profile, int segs, float sx, float sz) {
  auto At = [&](size_t i, int s) {
    const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segs);
    const auto [y, r] = profile[i];
    return Vector3(std::cos(a) * r * sx, y, std::sin(a) * r * sz);
  };
  auto Normal = [&](size_t i, int s) {
    const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segs);
    // The slope is taken between the two neighbouring heights, or from the point itself at an end.
    // Neighbouring heights must differ, or the division below has a zero divisor.
    const size_t lo = i == 0 ? 0 : i - 1, hi = std::min(i + 1, profile.size() - 1);
    // Positive where the body narrows upward, so the normal tips up. At height 0.06 of the dress
    // form it is (0.30 - 0.43) / 0.16, about -0.81, and the normal tips down.
    const float slope = (profile[lo].second - profile[hi].second) / (profile[hi].first - profile[lo].first);
    // Divided by the stretch, not multiplied: that keeps the normal perpendicular to the stretched
    // oval.
    return Vector3(std::cos(a) / sx, slope, std::sin(a) / sz).normalized();
  };
  for (size_t i = 0; i + 1 < profile.size(); ++i)
    for (int s = 0; s < segs; ++s) {
      // On the axis at the band's middle height, so the direction to the polygon is purely
      // horizontal and the outward test holds for narrowing and widening bands alike.
      const Vector3 inside(0, (profile[i].first + profile[i + 1].first) / 2, 0);
      m.Face({At(i, s), At(i + 1, s), At(i + 1, s + 1), At(i, s + 1)}, inside,
             {Normal(i, s), Normal(i + 1, s), Normal(i + 1, s + 1), Normal(i, s + 1)});
    }
  std::vector<Vector3> bottom, top;
  for (int s = 0; s < segs; ++s) {
    bottom.push_back(At(0, s));
    top.push_back(At(profile.size() - 1, s));
  }
  // The reference points sit one unit above the bottom and one below the top, which makes the caps
  // face down and up.
  if (profile.front().second > 0) m.Face(bottom, {0, profile.front().first + 1, 0});
  if (profile.back().second > 0) m.Face(top, {0, profile.back().first - 1, 0});
}

// Adds the polygons of `part` to `m`, moved by `offset`.
void Append(ObjMesh& m, const ObjMesh& part, Vector3 offset = {0, 0, 0}) {
  // Both sizes must be read before anything is added, since they are what the part's indices are
  // shifted by.
  const int vBase = static_cast<int>(m.v.size()), nBase = static_cast<int>(m.n.size());
  for (const Vector3& p : part.v) m.v.push_back(p + offset);
  m.n.insert(m.n.end(), part.n.begin(), part.n.end());
  // Each polygon is copied, so the part stays unchanged and can be added again, as the bra's cup
  // is. Normals need no offset, because moving a solid does not turn it.
  for (auto f : part.faces) {
    for (auto& [vi, ni] : f) {
      vi += vBase;
      ni += nBase;
    }
    m.faces.push_back(std::move(f));
  }
}

// The dress form's outline: (height, radius) from the hips to the neck.
const std::vector<std::pair<float, float>> kFormProfile = {
    {0.00f, 0.30f}, {0.06f, 0.40f}, {0.16f, 0.43f}, {0.28f, 0.38f}, {0.42f, 0.31f}, {0.52f, 0.32f},
    {0.64f, 0.39f}, {0.74f, 0.40f}, {0.84f, 0.36f}, {0.90f, 0.26f}, {0.94f, 0.12f}, {1.00f, 0.11f}};
// The body is 0.72 times as deep as it is wide; worn pieces pass the same pair to AddLathe to keep
// the form's oval.
constexpr float kFormSx = 1.0f, kFormSz = 0.72f;

// The form's outline between two heights, grown by `grow` (a piece worn over it).
std::vector<std::pair<float, float>> FormBand(float from, float to, float grow) {
  std::vector<std::pair<float, float>> out;
  auto RadiusAt = [](float y) {
    for (size_t i = 0; i + 1 < kFormProfile.size(); ++i) {
      const auto [y0, r0] = kFormProfile[i];
      const auto [y1, r1] = kFormProfile[i + 1];
      // Below the first height the first segment is extended: at -0.02 the radius is 0.30 - 0.10 *
      // 0.02 / 0.06, about 0.267. Above the last height the neck's radius is used.
      if (y <= y1) return r0 + (r1 - r0) * (y - y0) / (y1 - y0);
    }
    return kFormProfile.back().second;
  };
  out.emplace_back(from, RadiusAt(from) * grow);
  // Strict on both sides, because the two ends are added separately; a doubled end height would
  // leave AddLathe's normal with a zero divisor.
  for (const auto& [y, r] : kFormProfile)
    if (y > from && y < to) out.emplace_back(y, r * grow);
  out.emplace_back(to, RadiusAt(to) * grow);
  return out;
}

float Soft(float c) { return (c < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(c), 0.35f); }

struct Colour {
  float r, g, b, a = 1;
};

// The row count must follow kPastels: missing rows would silently become black, and surplus ones
// do not compile. The same goes for the walls and toys below.
const Colour kPastelColours[mat::kPastels] = {
    {0.98f, 0.80f, 0.84f}, {0.74f, 0.91f, 0.84f}, {0.84f, 0.80f, 0.96f}, {0.99f, 0.92f, 0.70f},
    {0.74f, 0.86f, 0.98f}, {1.00f, 0.84f, 0.72f}, {0.86f, 0.94f, 0.74f}, {0.96f, 0.78f, 0.92f},
};
const Colour kWallColours[mat::kWalls] = {
    {0.98f, 0.91f, 0.86f}, {0.86f, 0.92f, 0.97f}, {0.93f, 0.88f, 0.96f},
    {0.88f, 0.95f, 0.89f}, {0.99f, 0.92f, 0.80f}, {0.98f, 0.87f, 0.88f},
};

const Colour kToyColours[mat::kToys] = {
    {0.96f, 0.55f, 0.62f}, {0.45f, 0.72f, 0.93f}, {0.99f, 0.78f, 0.35f}, {0.55f, 0.82f, 0.60f},
    {0.74f, 0.58f, 0.90f}, {0.99f, 0.62f, 0.42f}, {0.40f, 0.80f, 0.78f}, {0.95f, 0.48f, 0.80f},
    {0.62f, 0.66f, 0.95f}, {0.90f, 0.86f, 0.50f},
};

std::string MatText(const char* shader, Colour c) {
  char text[160];
  std::snprintf(text, sizeof text, "{\"shader\": \"%s\", \"color\": [%.3f, %.3f, %.3f, %.3g]}\n", shader, c.r,
                c.g, c.b, c.a);
  return text;
}

}  // namespace

// Wraps around, so 0 and 8 both give pastel_1. A negative n must not come in: -1 would give
// pastel_0, which AddModels does not write.
std::string mat::Pastel(int n) { return "materials/wardrobes/pastel_" + std::to_string(n % kPastels + 1); }
std::string mat::Toy(int n) { return "materials/wardrobes/toy_" + std::to_string(n % kToys + 1); }
std::string mat::Wall(int n) { return "materials/wardrobes/wall_" + std::to_string(n % kWalls + 1); }

void AddModels(std::map<std::string, std::string>& files) {
  struct Model {
    // A reference is enough here, since the paths are the header's constants and outlive the list.
    const std::string& path;
    const char* comment;
    ObjMesh mesh;
  };
  std::vector<Model> models;
  {
    ObjMesh m;
    AddBox(m, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    models.push_back({mesh::kBox, "A unit cube centred on the origin.", m});
  }
  {
    ObjMesh m;
    AddSphere(m, 8, 16, false, [](Vector3 p) { return Vector3(Soft(p.x), Soft(p.y), Soft(p.z)); });
    models.push_back({mesh::kRounded, "A unit cube with softened edges.", m});
  }
  {
    ObjMesh m;
    AddCylinder(m, 16, false);
    models.push_back({mesh::kRodX, "A rod along x: diameter 1, length 1.", m});
  }
  {
    ObjMesh m;
    AddCylinder(m, 16, true);
    models.push_back({mesh::kPostY, "A post along y: diameter 1, height 1.", m});
  }
  {
    ObjMesh m;
    AddSphere(m, 8, 12, true, [](Vector3 p) { return p; });
    models.push_back({mesh::kBall, "A ball of diameter 1.", m});
  }
  {
    ObjMesh m;
    AddBox(m, {-0.16f, 0.0f, -0.16f}, {0.16f, 0.5f, 0.16f});
    ObjMesh head;
    AddCylinder(head, 12, true, 0.0f, 0.5f);  // apex down
    // The head's indices are shifted past the stem's before its vertices and normals are added;
    // afterwards the sizes would be wrong.
    for (auto& f : head.faces)
      for (auto& [vi, ni] : f) {
        vi += static_cast<int>(m.v.size());
        ni += static_cast<int>(m.n.size());
      }
    // Maps the cone's -0.5 to 0.5 onto -0.5 to 0.4, so it overlaps the stem, which starts at 0,
    // and the whole arrow spans one unit.
    for (Vector3 p : head.v) m.v.push_back(Vector3(p.x, p.y * 0.9f - 0.05f, p.z));
    m.n.insert(m.n.end(), head.n.begin(), head.n.end());
    m.faces.insert(m.faces.end(), head.faces.begin(), head.faces.end());
    models.push_back({mesh::kArrow, "An arrow pointing down, one unit tall.", m});
  }
  {
    ObjMesh m;
    AddPrism(m, {{-0.2f, 0.5f}, {-0.36f, 0.3f}, {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.36f, 0.3f}, {0.2f, 0.5f}},
             0.3f, {0, 0, 0});
    models.push_back({mesh::kGarment, "A garment on its hanger, one unit tall and wide.", m});
  }
  {
    ObjMesh m;
    AddPrism(m, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.15f}, {0.2f, 0.2f}, {-0.5f, 0.5f}}, 0.45f,
             {0, 0, 0});
    models.push_back({mesh::kShoe, "A trainer seen from the side, heel to the left.", m});
  }
  {
    ObjMesh m;
    AddSphere(m, 5, 7, false, [](Vector3 p) { return p; });
    models.push_back({mesh::kLeaves, "A low bush of leaves.", m});
  }
  {
    ObjMesh m;
    AddLathe(m, kFormProfile, 24, kFormSx, kFormSz);
    models.push_back({mesh::kForm, "A dress form from the hips (y 0) to the neck (y 1).", m});
  }
  {
    ObjMesh m;
    // Starts a little below the form's own end and is 5 percent wider, so that neither its wall
    // nor its bottom cap coincides with the form's.
    AddLathe(m, FormBand(-0.02f, 0.2f, 1.05f), 24, kFormSx, kFormSz);
    models.push_back({mesh::kFormBriefs, "Briefs worn on the dress form.", m});
  }
  {
    // A band under the bust and two soft cups in front.
    ObjMesh m;
    AddLathe(m, FormBand(0.6f, 0.66f, 1.05f), 24, kFormSx, kFormSz);
    ObjMesh cup;
    // Half a cup is 0.18 wide, so with centres at -0.17 and 0.17 the two just meet in the middle.
    // The front of the form is towards -z.
    AddSphere(cup, 6, 12, true, [](Vector3 p) { return Vector3(p.x * 0.36f, p.y * 0.3f, p.z * 0.16f); });
    Append(m, cup, {-0.17f, 0.71f, -0.25f});
    Append(m, cup, {0.17f, 0.71f, -0.25f});
    models.push_back({mesh::kFormBra, "A bra worn on the dress form.", m});
  }
  {
    ObjMesh m;
    AddLathe(m, FormBand(0.38f, 0.86f, 1.05f), 24, kFormSx, kFormSz);
    models.push_back({mesh::kFormTop, "A camisole worn on the dress form.", m});
  }
  for (const Model& model : models) files[model.path + ".obj"] = model.mesh.Text(model.comment);

  struct Mat {
    // Held by value, unlike Model's path: Pastel, Toy and Wall return temporaries that a reference
    // would outlive.
    const std::string path;
    const char* shader;
    Colour colour;
  };
  std::vector<Mat> mats = {
      {mat::kWood, "Opaque", {0.80f, 0.60f, 0.42f}},      {mat::kWoodLight, "Opaque", {0.91f, 0.78f, 0.60f}},
      {mat::kWoodDark, "Opaque", {0.62f, 0.43f, 0.30f}},  {mat::kDoor, "Opaque", {0.93f, 0.84f, 0.70f}},
      {mat::kMetal, "Opaque", {0.86f, 0.86f, 0.90f}},     {mat::kBrass, "Opaque", {0.95f, 0.80f, 0.48f}},
      {mat::kFloor, "Opaque", {0.86f, 0.72f, 0.58f}},     {mat::kSkirting, "Opaque", {1.00f, 0.98f, 0.95f}},
      {mat::kArrow, "Unlit", {1.00f, 0.42f, 0.45f}},      {mat::kLeaf, "Opaque", {0.55f, 0.80f, 0.55f}},
      {mat::kPot, "Opaque", {0.93f, 0.62f, 0.50f}},       {mat::kMirror, "Opaque", {0.82f, 0.92f, 0.98f}},
      {mat::kLampShade, "Opaque", {1.00f, 0.93f, 0.78f}}, {mat::kLinen, "Opaque", {0.95f, 0.90f, 0.84f}},
  };
  for (int i = 0; i < mat::kPastels; ++i) mats.push_back({mat::Pastel(i), "Opaque", kPastelColours[i]});
  for (int i = 0; i < mat::kToys; ++i) mats.push_back({mat::Toy(i), "Opaque", kToyColours[i]});
  // Walls are unlit: a soft even backdrop behind the closet.
  for (int i = 0; i < mat::kWalls; ++i) mats.push_back({mat::Wall(i), "Unlit", kWallColours[i]});
  for (const Mat& m : mats) files[m.path + ".mat"] = MatText(m.shader, m.colour);
}

}  // namespace level_gen
