/*
 * Holds the materials and mesh an object draws with, cloning them only when a caller asks for a
 * private copy. An owned flag beside each pointer records whether it is private: the shared
 * setters clear it, and the private accessors clone once and set it. materials_ and owned_ must
 * stay the same length, because OwnCopy indexes both. Loading goes through the shared setters, so
 * what a file names starts out shared.
 */
#include "engine/renderer.h"

#include "engine/asset_serializers.h"
#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/mesh.h"

namespace engine {

// ---------------------------------------------------------------- Renderer

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty()) {
    materials_.push_back(nullptr);
    owned_.push_back(false);
  }
  materials_[0] = std::move(m);
  owned_[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
  materials_ = std::move(m);
  owned_.assign(materials_.size(), false);
}

// Clones a slot on the first call and returns that same clone afterwards. An index past the end or
// an empty slot gives null.
std::shared_ptr<Material> Renderer::OwnCopy(size_t index) {
  if (index >= materials_.size() || !materials_[index]) return nullptr;
  if (!owned_[index]) {
    auto copy = materials_[index]->Clone();
    copy->SetName(materials_[index]->name() + " (Instance)");
    materials_[index] = std::move(copy);
    owned_[index] = true;
  }
  return materials_[index];
}

std::shared_ptr<Material> Renderer::material() { return OwnCopy(0); }

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  SetSharedMaterial(std::move(m));
  // Must follow the shared setter, which clears the flag.
  owned_[0] = true;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i) OwnCopy(i);
  return materials_;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> m) {
  materials_ = std::move(m);
  owned_.assign(materials_.size(), true);
}

Bounds Renderer::bounds() const {
  Bounds local = localBounds();
  const Matrix4x4& m = transform().localToWorldMatrix();
  Vector3 lo = local.min(), hi = local.max();
  // Seeded with the first corner, since a default box would pull in the world origin.
  Bounds world(m.MultiplyPoint3x4(lo), Vector3::zero());
  // The bits of corner choose the high or low side per axis: 5 is binary 101, so high x, low y,
  // high z. Transforming the eight corners keeps a rotated box enclosed.
  for (int corner = 1; corner < 8; ++corner)
    world.Encapsulate(
        m.MultiplyPoint3x4({corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z}));
  return world;
}

void Renderer::Serialize(Archive& ar) {
  std::vector<std::shared_ptr<Material>> m = materials_;
  ar("materials", m);
  if (ar.reading()) SetSharedMaterials(std::move(m));
}

// ---------------------------------------------------------------- MeshFilter

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> m) {
  mesh_ = std::move(m);
  owned_ = false;
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
  if (mesh_ && !owned_) {
    mesh_ = mesh_->Clone();
    owned_ = true;
  }
  return mesh_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> m) {
  mesh_ = std::move(m);
  owned_ = true;
}

void MeshFilter::Serialize(Archive& ar) {
  std::shared_ptr<Mesh> m = mesh_;
  if (ar.writing() && !m && !missingMeshPath_.empty()) {
    // Keep the path the file named, so that saving does not drop it.
    ar("mesh", missingMeshPath_);
    return;
  }
  ar("mesh", m);
  if (!ar.reading()) return;
  const auto& node = ar.node();
  auto it = node.find("mesh");
  // Has to run before m is moved away below, because it tests whether a mesh was loaded.
  missingMeshPath_ = !m && it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
  SetSharedMesh(std::move(m));
}

// ---------------------------------------------------------------- MeshRenderer

Bounds MeshRenderer::localBounds() const {
  auto* filter = GetComponent<MeshFilter>();
  return filter && filter->sharedMesh() ? filter->sharedMesh()->bounds() : Bounds();
}

void RegisterRenderComponents() {
  ComponentRegistry::Register<MeshFilter>();
  ComponentRegistry::Register<MeshRenderer>();
}

}  // namespace engine
