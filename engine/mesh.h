// Triangle meshes: vertex positions, normals and texture coordinates, and one
// triangle list per submesh (each submesh is drawn with its own material).
// Loaded from Wavefront OBJ files: "v", "vt", "vn" and "f" lines (polygons are
// split into fans of triangles; indices may be negative, counting back),
// "usemtl", "g" and "o" start a new submesh once the current one has faces.
// Other statements ("s", "mtllib", ...) are ignored. Coordinates are taken as
// they stand, without any change of handedness.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Mesh : public Object {
 public:
  const std::vector<Vector3>& vertices() const { return vertices_; }
  // Also recalculates the bounds.
  void SetVertices(std::vector<Vector3> v);
  const std::vector<Vector3>& normals() const { return normals_; }
  void SetNormals(std::vector<Vector3> n) { normals_ = std::move(n); }
  const std::vector<Vector2>& uv() const { return uv_; }
  void SetUVs(std::vector<Vector2> uv) { uv_ = std::move(uv); }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
  void SetSubMeshCount(int count);
  // Vertex indices, three per triangle.
  const std::vector<int>& GetTriangles(int submesh) const;
  void SetTriangles(std::vector<int> triangles, int submesh = 0);
  // Every submesh's triangles, one after the other.
  std::vector<int> triangles() const;
  // Names from "usemtl"/"g" lines, one per submesh ("" when unnamed).
  const std::vector<std::string>& subMeshNames() const { return subMeshNames_; }

  Bounds bounds() const { return bounds_; }
  void RecalculateBounds();
  // Smooth normals: the area-weighted average of the faces around each vertex.
  void RecalculateNormals();

  std::shared_ptr<Mesh> Clone() const;

  // Content path without extension ("Models/towel"); empty when made at run time.
  const std::string& assetPath() const { return assetPath_; }
  void SetAssetPath(std::string path) { assetPath_ = std::move(path); }

  // Parses OBJ text; nullptr with `error` ("line 12: ...") when malformed.
  static std::shared_ptr<Mesh> ParseObj(std::string_view text, std::string& error);

 private:
  std::vector<Vector3> vertices_, normals_;
  std::vector<Vector2> uv_;
  std::vector<std::vector<int>> submeshes_;
  std::vector<std::string> subMeshNames_;
  Bounds bounds_;
  std::string assetPath_;
};

}  // namespace engine
