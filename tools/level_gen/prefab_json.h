// Small helpers that write the engine's prefab JSON (see engine/prefab.h).
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/serialize.h"

namespace level_gen {

using engine::Json;
using engine::Vector3;

inline Json Vec(Vector3 v) { return Json::array({v.x, v.y, v.z}); }

// Euler angles as the prefab writer gives them back: each in [0, 360).
inline Vector3 Degrees360(Vector3 e) {
  auto wrap = [](float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
  };
  return {wrap(e.x), wrap(e.y), wrap(e.z)};
}

inline Json Transform(Vector3 pos, Vector3 rot = {0, 0, 0}, Vector3 scale = {1, 1, 1}) {
  return Json{{"position", Vec(pos)}, {"rotation", Vec(Degrees360(rot))}, {"scale", Vec(scale)}};
}

// An object; `id` empty: none.
inline Json Node(const std::string& name, const std::string& id, Json transform, int layer = 0) {
  Json o{{"name", name}};
  if (!id.empty()) o["id"] = id;
  if (layer != 0) o["layer"] = layer;
  o["transform"] = std::move(transform);
  return o;
}

inline void AddComponent(Json& node, const std::string& type, Json fields) {
  node["components"].push_back(Json{{"type", type}, {"fields", std::move(fields)}});
}

inline void AddChild(Json& node, Json child) { node["children"].push_back(std::move(child)); }

inline Json Ref(const std::string& id, const std::string& component = "") {
  Json r{{"ref", id}};
  if (!component.empty()) r["component"] = component;
  return r;
}

inline Json BoxColliderFields(Vector3 centre, Vector3 size) {
  return Json{{"center", Vec(centre)}, {"isTrigger", false}, {"size", Vec(size)}};
}

// A drawn piece: a mesh with one material, no collider.
inline Json Piece(const std::string& name, const std::string& mesh, const std::string& material, Vector3 pos,
                  Vector3 scale, Vector3 rot = {0, 0, 0}, int layer = 0, const std::string& id = "") {
  Json o = Node(name, id, Transform(pos, rot, scale), layer);
  AddComponent(o, "MeshFilter", Json{{"mesh", mesh}});
  AddComponent(o, "MeshRenderer", Json{{"materials", Json::array({material})}});
  return o;
}

}  // namespace level_gen
