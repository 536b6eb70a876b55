// What draws a mesh: Renderer (materials and bounds), MeshFilter (the mesh)
// and MeshRenderer. Fields: MeshFilter "mesh" (content path), Renderer
// "materials" (array of content paths, one per submesh).
#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Material;
class Mesh;

class Renderer : public Component {
  TN_COMPONENT(Renderer)
 public:
  // The materials as assigned (shared with everything else that uses them).
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);

  // This renderer's own copy of its first material, made on first access so
  // that changing it changes no other renderer.
  std::shared_ptr<Material> material();
  // Assigns a material as this renderer's own (no copy is made of it later).
  void SetMaterial(std::shared_ptr<Material> m);
  // Own copies of every material.
  std::vector<std::shared_ptr<Material>> materials();
  void SetMaterials(std::vector<std::shared_ptr<Material>> m);

  // World-space box around what it draws (empty at the object's position
  // when there is nothing).
  Bounds bounds() const;
  // The same box in the object's local space.
  virtual Bounds localBounds() const { return Bounds(); }

  void Serialize(Archive& archive) override;

 private:
  std::shared_ptr<Material> OwnCopy(size_t index);
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;  // materials_[i] is this renderer's own
};

class MeshFilter : public Component {
  TN_COMPONENT(MeshFilter)
 public:
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> m);
  // This filter's own copy of the mesh, made on first access.
  std::shared_ptr<Mesh> mesh();
  // Assigns a mesh as this filter's own.
  void SetMesh(std::shared_ptr<Mesh> m);

  // The content path the file named when it loads no mesh ("" otherwise):
  // the renderer draws a stand-in box there, and the path is written back.
  const std::string& missingMeshPath() const { return missingMeshPath_; }

  void Serialize(Archive& archive) override;

 private:
  std::shared_ptr<Mesh> mesh_;
  bool owned_ = false;
  std::string missingMeshPath_;
};

class MeshRenderer : public Renderer {
  TN_COMPONENT(MeshRenderer)
 public:
  // The bounds of the mesh of the object's MeshFilter.
  Bounds localBounds() const override;
};

void RegisterRenderComponents();

}  // namespace engine
