/*
 * Stores a shader name and named colors, floats and textures, and builds materials from JSON. The
 * setters and the property copy raise revision_, even when the new value equals the old one.
 * FromJson instead writes the fields of a fresh material directly and throws on input it rejects,
 * so a caller gets a complete material or none. Textures are held by shared pointer, so copies
 * refer to the same texture objects.
 */
#include "engine/material.h"

#include "engine/texture.h"

namespace engine {

// _Color exists from the start, so HasProperty finds it on a new material and a file without a
// color gets white.
Material::Material() { colors_["_Color"] = Color::white(); }
Material::Material(std::string shader) : Material() { shader_ = std::move(shader); }

bool Material::HasProperty(std::string_view name) const {
  return colors_.find(name) != colors_.end() || floats_.find(name) != floats_.end() ||
         textures_.find(name) != textures_.end();
}

// A missing color reads as black, the same as a stored black; HasProperty tells them apart.
Color Material::GetColor(std::string_view name) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? Color::black() : it->second;
}

void Material::SetColor(std::string_view name, Color c) {
  auto it = colors_.find(name);
  if (it == colors_.end())
    colors_.emplace(std::string(name), c);
  else
    it->second = c;
  ++revision_;
}

float Material::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view name, float v) {
  auto it = floats_.find(name);
  if (it == floats_.end())
    floats_.emplace(std::string(name), v);
  else
    it->second = v;
  ++revision_;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
  auto it = textures_.find(name);
  if (it == textures_.end())
    textures_.emplace(std::string(name), std::move(t));
  else
    it->second = std::move(t);
  ++revision_;
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
  shader_ = other.shader_;
  colors_ = other.colors_;
  floats_ = other.floats_;
  textures_ = other.textures_;
  renderQueue = other.renderQueue;
  // Counts on from this material's own revision; the other's is not copied.
  ++revision_;
}

std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>();
  m->CopyPropertiesFromMaterial(*this);
  // The property copy leaves out the name and asset path, so they are set here.
  m->SetName(name());
  m->assetPath_ = assetPath_;
  return m;
}

namespace {
// Material files are small records; a throwaway Archive gives the same value
// parsing (and messages) as component fields.
template <class T>
T ReadValue(const Json& in, const std::string& key) {
  Json unused;
  Archive ar(unused, true, nullptr, "'" + key + "'");
  T value{};
  ar.Read(in, value);
  return value;
}

const Json& Section(const Json& json, const char* key) {
  // Static, so the returned reference stays valid; a caller looping over a missing section runs
  // zero times.
  static const Json empty = Json::object();
  auto it = json.find(key);
  if (it == json.end()) return empty;
  if (!it->is_object()) throw SerializeError(std::string("'") + key + "' must be an object");
  return *it;
}
}  // namespace

std::shared_ptr<Material> Material::FromJson(const Json& json, const TextureResolver& texture) {
  if (!json.is_object()) throw SerializeError("expected a JSON object");
  static const char* const kKeys[] = {"shader", "color",    "mainTexture", "floats",
                                      "colors", "textures", "renderQueue"};
  // Checked before any value is read, so a misspelt key is reported instead of ignored.
  for (auto& [key, value] : json.items()) {
    bool known = false;
    for (const char* k : kKeys) known = known || key == k;
    if (!known) throw SerializeError("unknown key '" + key + "'");
  }
  auto m = std::make_shared<Material>();
  auto loadTexture = [&](const Json& path, const std::string& key) -> std::shared_ptr<Texture> {
    if (path.is_null()) return nullptr;
    if (!path.is_string()) throw SerializeError("'" + key + "': expected a content path");
    std::string p = path.get<std::string>();
    // An empty path or no resolver gives null; the entry is still stored, so HasProperty answers
    // true for it.
    return p.empty() || !texture ? nullptr : texture(p);
  };
  if (json.contains("shader")) m->shader_ = ReadValue<std::string>(json["shader"], "shader");
  if (json.contains("renderQueue")) m->renderQueue = ReadValue<int>(json["renderQueue"], "renderQueue");
  if (json.contains("color")) m->colors_["_Color"] = ReadValue<Color>(json["color"], "color");
  // Read after "color", so a "_Color" entry here wins: with color white and colors holding a red
  // _Color, the material ends red. A "_MainTex" under textures overrides mainTexture in the same
  // way.
  for (auto& [name, value] : Section(json, "colors").items())
    m->colors_[name] = ReadValue<Color>(value, name);
  for (auto& [name, value] : Section(json, "floats").items())
    m->floats_[name] = ReadValue<float>(value, name);
  if (json.contains("mainTexture"))
    m->textures_["_MainTex"] = loadTexture(json["mainTexture"], "mainTexture");
  for (auto& [name, value] : Section(json, "textures").items()) m->textures_[name] = loadTexture(value, name);
  return m;
}

}  // namespace engine
