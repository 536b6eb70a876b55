/*
 * Turns engine meshes into GPU buffers and keeps them from frame to frame, one entry per mesh id.
 * Get compares a signature of the mesh with the one stored at the last upload and calls Upload
 * when they differ; Upload fills the entry that Get then points to. Trim works by the mark Get
 * leaves on an entry: a pointer from Get outlives the next Trim, but not a second one with no Get
 * in between.
 */
#include "engine/render/mesh_gpu.h"

#include "engine/mesh.h"

namespace engine::render {

MeshCache::Signature MeshCache::SignatureOf(const Mesh& mesh) {
  Signature s;
  s.vertices = mesh.vertices().data();
  s.normals = mesh.normals().data();
  s.uvs = mesh.uv().data();
  s.vertexCount = mesh.vertices().size();
  for (int i = 0; i < mesh.subMeshCount(); ++i) s.indexCount += mesh.GetTriangles(i).size();
  return s;
}

const GpuMesh* MeshCache::Get(const Mesh& mesh) {
  // Index in the high half, generation in the low one: index 5, generation 2 gives 0x500000002, so
  // ids that differ in either part get separate entries.
  uint64_t key = (uint64_t{mesh.id().index} << 32) | mesh.id().generation;
  // An unordered_map keeps its elements in place as it grows, so pointers handed out for other
  // meshes survive this insertion.
  auto [it, fresh] = entries_.try_emplace(key);
  Entry& e = it->second;
  e.used = true;
  Signature s = SignatureOf(mesh);
  if (fresh || !(s == e.signature)) {
    e.signature = s;
    Upload(mesh, e);
  }
  return e.empty ? nullptr : &e.gpu;
}

void MeshCache::Upload(const Mesh& mesh, Entry& e) {
  const auto& positions = mesh.vertices();
  size_t n = positions.size();
  e.empty = n == 0 || e.signature.indexCount == 0;
  if (e.empty) return;
  // Normals come from the faces when the mesh has none of its own.
  std::vector<Vector3> computed;
  const std::vector<Vector3>* normals = &mesh.normals();
  if (normals->size() != n) {
    // The mesh is const, so the normals are computed on a clone; `computed` outlives the clone,
    // which keeps `normals` valid below.
    auto copy = mesh.Clone();
    copy->RecalculateNormals();
    computed = copy->normals();
    normals = &computed;
  }
  const auto& uvs = mesh.uv();
  std::vector<float> interleaved;
  interleaved.reserve(n * 8);
  for (size_t i = 0; i < n; ++i) {
    Vector3 p = positions[i], nm = i < normals->size() ? (*normals)[i] : Vector3::up();
    Vector2 uv = i < uvs.size() ? uvs[i] : Vector2();
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, nm.x, nm.y, nm.z, uv.x, uv.y});
  }
  std::vector<uint32_t> indices;
  indices.reserve(e.signature.indexCount);
  e.gpu.submeshes.clear();
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    // Submeshes of 36 and 6 valid indices become the ranges (0, 36) and (36, 6) of the one shared
    // index buffer.
    GpuMesh::Range r{static_cast<GLsizei>(indices.size()), 0};
    for (int index : mesh.GetTriangles(s))
      if (index >= 0 && static_cast<size_t>(index) < n) indices.push_back(static_cast<uint32_t>(index));
    // Keep whole triangles only (an out-of-range index drops its triangle's tail).
    indices.resize(r.first + (indices.size() - r.first) / 3 * 3);
    r.count = static_cast<GLsizei>(indices.size()) - r.first;
    e.gpu.submeshes.push_back(r);
  }
  // The vertex array comes first because it records the index buffer binding, and
  // glVertexAttribPointer records the vertex buffer bound at that moment.
  if (!e.gpu.vao) e.gpu.vao = gl::VertexArray::Create();
  e.gpu.vao.Bind();
  if (!e.gpu.vertices) e.gpu.vertices = gl::Buffer(GL_ARRAY_BUFFER, nullptr, 0);
  e.gpu.vertices.Upload(interleaved.data(), interleaved.size() * sizeof(float), GL_STATIC_DRAW);
  if (!e.gpu.indices) e.gpu.indices = gl::Buffer(GL_ELEMENT_ARRAY_BUFFER, nullptr, 0);
  e.gpu.indices.Upload(indices.data(), indices.size() * sizeof(uint32_t), GL_STATIC_DRAW);
  constexpr GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  e.gpu.vertexCount = static_cast<int>(n);
}

void MeshCache::Trim() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used) {
      it = entries_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace engine::render
