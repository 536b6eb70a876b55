// Materials: a shader name and named colour, float and texture properties.
// The main colour is "_Color" and the main texture "_MainTex", as in the
// usual engines. File form (.mat, JSON):
//
//   { "shader": "Standard",
//     "color": [1, 1, 1, 1],                  or "#RRGGBBAA"; sets "_Color"
//     "mainTexture": "Textures/wood",         content path; sets "_MainTex"
//     "floats":   { "_Glossiness": 0.5 },
//     "colors":   { "_EmissionColor": [0, 0, 0, 1] },
//     "textures": { "_BumpMap": "Textures/wood_n" },
//     "renderQueue": 3000 }
//
// Every key is optional. A texture path that names nothing leaves that
// property empty (logged by the loader).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/serialize.h"

namespace engine {

class Texture;

class Material : public Object {
 public:
  Material();
  explicit Material(std::string shader);

  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }

  // The main colour ("_Color").
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  // The main texture ("_MainTex").
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  bool HasProperty(std::string_view name) const;
  // Unset colours read as black, unset floats as 0, unset textures as none.
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, Color c);
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float v);
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t);
  // Copies every property (and the shader) of `other`.
  void CopyPropertiesFromMaterial(const Material& other);

  int renderQueue = -1;  // -1: the shader's own
  // Bumped on every property change, so a renderer knows to refresh.
  uint64_t revision() const { return revision_; }

  // A new material with the same shader and properties (same name and path).
  std::shared_ptr<Material> Clone() const;

  // Content path without extension ("Materials/red"); empty when made at run time.
  const std::string& assetPath() const { return assetPath_; }
  void SetAssetPath(std::string path) { assetPath_ = std::move(path); }

  // Reads the file form above; `texture` resolves texture paths. Throws
  // SerializeError on a malformed key.
  using TextureResolver = std::function<std::shared_ptr<Texture>(const std::string& path)>;
  static std::shared_ptr<Material> FromJson(const Json& json, const TextureResolver& texture);

 private:
  std::string shader_ = "Standard";
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  uint64_t revision_ = 0;
  std::string assetPath_;
};

}  // namespace engine
