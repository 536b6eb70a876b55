/*
 * Keeps mesh data consistent as it changes, and reads OBJ text into a mesh. Normals and texture
 * coordinates run parallel to the vertices, and each submesh is a list of vertex indices, three
 * per triangle. ParseObj goes line by line, turns each distinct combination of position, texture
 * coordinate and normal into one vertex, and builds the mesh only after the last line, so a
 * malformed line yields an error text and no mesh. Vertices and submeshes are filled in before
 * normals are computed, since that step reads both.
 */
#include "engine/mesh.h"
#include "engine/char_conv.h"

#include <charconv>
#include <unordered_map>

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  RecalculateBounds();
}

// Names and index lists are resized together so that they stay the same length. Shrinking drops
// the triangles of the removed submeshes; growing adds empty, unnamed ones.
void Mesh::SetSubMeshCount(int count) {
  count = std::max(count, 0);
  submeshes_.resize(static_cast<size_t>(count));
  subMeshNames_.resize(static_cast<size_t>(count));
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
  // The result is a reference, so an out-of-range submesh needs a lasting empty list to refer to.
  static const std::vector<int> none;
  if (submesh < 0 || submesh >= subMeshCount()) return none;
  return submeshes_[static_cast<size_t>(submesh)];
}

void Mesh::SetTriangles(std::vector<int> triangles, int submesh) {
  if (submesh < 0) return;
  // Asking for submesh 3 of a mesh that has one creates 1 and 2 as well, both empty.
  if (submesh >= subMeshCount()) SetSubMeshCount(submesh + 1);
  submeshes_[static_cast<size_t>(submesh)] = std::move(triangles);
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> all;
  for (auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
  return all;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    // Without vertices there is no first point to start from, so the bounds go back to their
    // default.
    bounds_ = Bounds();
    return;
  }
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const Vector3& v : vertices_) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  // Centre and size: corners at x = -1 and x = 3 give centre 1 and size 4.
  bounds_ = Bounds((lo + hi) * 0.5f, hi - lo);
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size(), Vector3::zero());
  // Each triangle adds its face vector to its three corners, so a shared vertex ends up with a
  // blend of its faces. One or two indices left over at the end of a list are ignored.
  for (auto& tris : submeshes_)
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      int a = tris[i], b = tris[i + 1], c = tris[i + 2];
      // A triangle naming a vertex that doesn't exist is left out, as it would index outside the
      // arrays.
      if (std::min({a, b, c}) < 0 || std::max({a, b, c}) >= vertexCount()) continue;
      // Unnormalised: longer for larger faces, so bigger faces weigh more.
      Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      n[a] = n[a] + face;
      n[b] = n[b] + face;
      n[c] = n[c] + face;
    }
  // A vertex that no face uses, or whose faces cancel out, has no direction to normalise and gets
  // straight up instead.
  for (Vector3& v : n) v = v.sqrMagnitude() > 0 ? v.normalized() : Vector3::up();
  normals_ = std::move(n);
}

std::shared_ptr<Mesh> Mesh::Clone() const {
  auto m = std::make_shared<Mesh>();
  m->vertices_ = vertices_;
  m->normals_ = normals_;
  m->uv_ = uv_;
  m->submeshes_ = submeshes_;
  m->subMeshNames_ = subMeshNames_;
  // Copied along with the vertices, so the clone needs no recalculation. The vectors are copied
  // too, and later edits to either mesh don't reach the other.
  m->bounds_ = bounds_;
  m->assetPath_ = assetPath_;
  m->SetName(name());
  return m;
}

// ---------------------------------------------------------------- OBJ reader

namespace {

struct Corner {
  int v, t, n;  // zero-based; -1 when absent
  friend bool operator==(const Corner&, const Corner&) = default;
};
struct CornerHash {
  size_t operator()(const Corner& c) const {
    // Shifted by 40 and 20 bits so that the three indices mostly land in different bits. Very
    // large indices can overlap, which costs only a collision, since equality compares all three.
    return std::hash<uint64_t>()((static_cast<uint64_t>(static_cast<uint32_t>(c.v)) << 40) ^
                                 (static_cast<uint64_t>(static_cast<uint32_t>(c.t)) << 20) ^
                                 static_cast<uint32_t>(c.n));
  }
};

std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

bool ParseFloat(std::string_view s, float& out) {
  // A leading plus is removed because from_chars accepts only a minus sign.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  auto [ptr, ec] = engine::from_chars(s.data(), s.data() + s.size(), out);
  // The whole token must be used up, so "1.5x" is an error and not 1.5.
  return ec == std::errc() && ptr == s.data() + s.size();
}

// One index of a face corner; count is how many items of that kind exist so far.
bool ParseIndex(std::string_view s, size_t count, int& out) {
  long long i = 0;
  auto [ptr, ec] = engine::from_chars(s.data(), s.data() + s.size(), i);
  if (ec != std::errc() || ptr != s.data() + s.size() || i == 0) return false;
  // Positive indices count from 1, negative ones back from the newest item. With 8 items, "8" and
  // "-1" both give 7, while "9" and "-9" fall outside and fail.
  long long zeroBased = i > 0 ? i - 1 : static_cast<long long>(count) + i;
  if (zeroBased < 0 || zeroBased >= static_cast<long long>(count)) return false;
  out = static_cast<int>(zeroBased);
  return true;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::ParseObj(std::string_view text, std::string& error) {
  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uvs;
  std::unordered_map<Corner, int, CornerHash> corners;
  std::vector<Corner> order;  // unique corners, in order of first use
  std::vector<std::vector<int>> submeshes(1);
  std::vector<std::string> names(1);

  auto fail = [&](size_t line, const std::string& what) {
    error = "line " + std::to_string(line) + ": " + what;
    return nullptr;
  };

  size_t lineNo = 0;
  size_t pos = 0;
  // The <= also covers text that doesn't end in a newline; after the last line pos is one past the
  // size, which ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    auto tok = Tokens(line);
    if (tok.empty()) continue;
    std::string_view kind = tok[0];
    if (kind == "v" || kind == "vn") {
      if (tok.size() < 4) return fail(lineNo, "'" + std::string(kind) + "' needs three numbers");
      Vector3 v;
      if (!ParseFloat(tok[1], v.x) || !ParseFloat(tok[2], v.y) || !ParseFloat(tok[3], v.z))
        return fail(lineNo, "'" + std::string(kind) + "' needs three numbers");
      (kind == "v" ? positions : normals).push_back(v);
    } else if (kind == "vt") {
      Vector2 t;
      if (tok.size() < 3 || !ParseFloat(tok[1], t.x) || !ParseFloat(tok[2], t.y))
        return fail(lineNo, "'vt' needs two numbers");
      uvs.push_back(t);
    } else if (kind == "f") {
      if (tok.size() < 4) return fail(lineNo, "a face needs at least three corners");
      std::vector<int> face;
      for (size_t k = 1; k < tok.size(); ++k) {
        std::string_view c = tok[k];
        Corner corner{-1, -1, -1};
        size_t s1 = c.find('/');
        std::string_view vs = c.substr(0, s1), ts, ns;
        if (s1 != std::string_view::npos) {
          size_t s2 = c.find('/', s1 + 1);
          // "3/4" has only a texture part. In "3//2" the slashes touch, so the texture part is
          // empty and stays -1 while the normal is read.
          ts = c.substr(s1 + 1, s2 == std::string_view::npos ? std::string_view::npos : s2 - s1 - 1);
          if (s2 != std::string_view::npos) ns = c.substr(s2 + 1);
        }
        // Checked against what has been read so far, so a face can't refer to positions that come
        // later in the text.
        if (!ParseIndex(vs, positions.size(), corner.v))
          return fail(lineNo, "corner '" + std::string(c) + "' names no vertex");
        if (!ts.empty() && !ParseIndex(ts, uvs.size(), corner.t))
          return fail(lineNo, "corner '" + std::string(c) + "' names no texture coordinate");
        if (!ns.empty() && !ParseIndex(ns, normals.size(), corner.n))
          return fail(lineNo, "corner '" + std::string(c) + "' names no normal");
        // A corner seen before returns its existing vertex; a new one takes the next number. One
        // position used with two different texture coordinates therefore becomes two vertices.
        auto [it, added] = corners.emplace(corner, static_cast<int>(order.size()));
        if (added) order.push_back(corner);
        face.push_back(it->second);
      }
      // Splits the polygon into a fan around its first corner: corners 0 1 2 3 give triangles 0 1
      // 2 and 0 2 3. This suits convex faces.
      for (size_t k = 1; k + 1 < face.size(); ++k) {
        submeshes.back().push_back(face[0]);
        submeshes.back().push_back(face[k]);
        submeshes.back().push_back(face[k + 1]);
      }
    } else if (kind == "usemtl" || kind == "g" || kind == "o") {
      std::string name = tok.size() > 1 ? std::string(tok[1]) : std::string();
      // A new submesh starts only once the current one has triangles, so "o", "g" and "usemtl"
      // lines in a row share one submesh.
      if (!submeshes.back().empty()) {
        submeshes.emplace_back();
        names.push_back(name);
      } else if (kind == "usemtl" || names.back().empty()) {
        names.back() = name;  // a material name wins over a group name
      }
    }
    // Anything else ("s", "mtllib", "l", ...) does not change the mesh.
  }
  // A name after the last face opened a submesh that got no triangles. The first is kept even when
  // empty, so the result has at least one.
  if (submeshes.size() > 1 && submeshes.back().empty()) {
    submeshes.pop_back();
    names.pop_back();
  }

  auto mesh = std::make_shared<Mesh>();
  std::vector<Vector3> v(order.size()), n;
  std::vector<Vector2> t;
  bool anyNormal = false, anyUv = false;
  for (const Corner& c : order) {
    anyNormal = anyNormal || c.n >= 0;
    anyUv = anyUv || c.t >= 0;
  }
  // Sized for all vertices as soon as one corner has a normal; corners without one keep zero. When
  // none has, the array stays empty and normals are computed below. Texture coordinates work
  // alike, but are left empty when absent.
  if (anyNormal) n.assign(order.size(), Vector3::zero());
  if (anyUv) t.assign(order.size(), Vector2::zero());
  for (size_t i = 0; i < order.size(); ++i) {
    v[i] = positions[static_cast<size_t>(order[i].v)];
    if (anyNormal && order[i].n >= 0) n[i] = normals[static_cast<size_t>(order[i].n)];
    if (anyUv && order[i].t >= 0) t[i] = uvs[static_cast<size_t>(order[i].t)];
  }
  mesh->SetVertices(std::move(v));
  mesh->uv_ = std::move(t);
  mesh->submeshes_ = std::move(submeshes);
  mesh->subMeshNames_ = std::move(names);
  if (anyNormal)
    mesh->normals_ = std::move(n);
  else
    mesh->RecalculateNormals();
  return mesh;
}

}  // namespace engine
