// GPU copies of engine meshes: one interleaved vertex buffer (position,
// normal, uv) and one index buffer per mesh, with a range per submesh.
// Attribute locations: 0 position, 1 normal, 2 uv.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/gl.h"

namespace engine {
class Mesh;
}

namespace engine::render {

struct GpuMesh {
  struct Range {
    GLsizei first = 0;  // index offset
    GLsizei count = 0;  // indices
  };
  gl::VertexArray vao;
  gl::Buffer vertices, indices;
  std::vector<Range> submeshes;
  int vertexCount = 0;
};

class MeshCache {
 public:
  // The upload of `mesh`, made on first use and again when its vertex or
  // index data changed; nullptr for a mesh with nothing to draw.
  const GpuMesh* Get(const Mesh& mesh);
  // Forgets meshes not asked for since the last call.
  void Trim();
  size_t size() const { return entries_.size(); }

 private:
  struct Signature {
    const void* vertices = nullptr;
    const void* normals = nullptr;
    const void* uvs = nullptr;
    size_t vertexCount = 0, indexCount = 0;
    friend bool operator==(const Signature&, const Signature&) = default;
  };
  struct Entry {
    GpuMesh gpu;
    Signature signature;
    bool empty = false;
    bool used = true;
  };
  static Signature SignatureOf(const Mesh& mesh);
  static void Upload(const Mesh& mesh, Entry& entry);
  std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace engine::render
