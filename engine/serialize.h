// Serialised fields. A component lists its fields once, in Serialize():
//
//   void Serialize(Archive& ar) override { ar("size", size); ar("target", target); }
//
// and the same code reads them from a prefab or scene, writes them back (the
// content tools) and copies them when an object is instantiated. Values are
// JSON: numbers, strings, arrays for vectors and colours, objects for nested
// records (any type with a Serialize(Archive&) member), arrays for vectors of
// values, and references to objects or components of the same tree.
// Other types plug in by specialising engine::Serializer<T>.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

using Json = nlohmann::json;

// A field that does not have the shape its type needs.
class SerializeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Maps the objects and components of the tree being read or written to the
// ids that stand for them in the file.
class ReferenceContext {
 public:
  virtual ~ReferenceContext() = default;
  // Writing: the value to store for a reference to `target` (null for none).
  virtual Json IdOf(const Object* target) = 0;
  // Reading: the object a stored id stands for, or nullptr.
  virtual Object* Resolve(const Json& id) = 0;
};

template <class T, class = void>
struct Serializer;  // specialise with static Write(Archive&, Json&, const T&) and Read(Archive&, const Json&, T&)

template <class T, class = void>
struct HasSerializeMember : std::false_type {};
template <class T>
struct HasSerializeMember<T, std::void_t<decltype(std::declval<T&>().Serialize(std::declval<class Archive&>()))>>
    : std::true_type {};

template <class T, class = void>
struct HasSerializer : std::false_type {};
template <class T>
struct HasSerializer<T, std::void_t<decltype(Serializer<T>::Write)>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

class Archive {
 public:
  // `where` names the file and object for error messages.
  Archive(Json& node, bool reading, ReferenceContext* refs, std::string where)
      : node_(&node), reading_(reading), refs_(refs), where_(std::move(where)) {}

  bool reading() const { return reading_; }
  bool writing() const { return !reading_; }
  bool has(const char* key) const { return node_->is_object() && node_->contains(key); }
  Json& node() { return *node_; }
  const std::string& where() const { return where_; }
  ReferenceContext* refs() const { return refs_; }

  template <class T>
  void operator()(const char* key, T& value) {
    if (!reading_) {
      Write((*node_)[key], value);
      return;
    }
    if (!node_->is_object()) return;
    auto it = node_->find(key);
    if (it == node_->end()) return;
    std::string saved = field_;
    field_ = field_.empty() ? key : field_ + "." + key;
    Read(*it, value);
    field_ = saved;
  }

  [[noreturn]] void Fail(const std::string& problem) const {
    throw SerializeError(where_ + (field_.empty() ? "" : ": field '" + field_ + "'") + ": " + problem);
  }

  // Value conversion; public so that Serializer specialisations can recurse.
  template <class T>
  void Write(Json& out, const T& v);
  template <class T>
  void Read(const Json& in, T& v);

 private:
  float Number(const Json& in) const {
    if (!in.is_number()) Fail("expected a number");
    return in.get<float>();
  }
  template <size_t N>
  void Floats(const Json& in, float (&out)[N]) const {
    if (!in.is_array() || in.size() != N) Fail("expected an array of " + std::to_string(N) + " numbers");
    for (size_t i = 0; i < N; ++i) out[i] = Number(in[i]);
  }

  Json* node_;
  bool reading_;
  ReferenceContext* refs_;
  std::string where_;
  std::string field_;
};

template <class T>
void Archive::Write(Json& out, const T& v) {
  if constexpr (HasSerializer<T>::value) {
    Serializer<T>::Write(*this, out, v);
  } else if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T>) {
    out = v;
  } else if constexpr (std::is_enum_v<T>) {
    out = static_cast<std::underlying_type_t<T>>(v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    out = v;
  } else if constexpr (std::is_same_v<T, Vector2>) {
    out = Json::array({v.x, v.y});
  } else if constexpr (std::is_same_v<T, Vector3>) {
    out = Json::array({v.x, v.y, v.z});
  } else if constexpr (std::is_same_v<T, Vector4>) {
    out = Json::array({v.x, v.y, v.z, v.w});
  } else if constexpr (std::is_same_v<T, Vector3Int>) {
    out = Json::array({v.x, v.y, v.z});
  } else if constexpr (std::is_same_v<T, Vector2Int>) {
    out = Json::array({v.x, v.y});
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    Vector3 e = v.eulerAngles();
    out = Json::array({e.x, e.y, e.z});
  } else if constexpr (std::is_same_v<T, Color>) {
    out = Json::array({v.r, v.g, v.b, v.a});
  } else if constexpr (std::is_same_v<T, Rect>) {
    out = Json::array({v.x, v.y, v.width, v.height});
  } else if constexpr (IsRef<T>::value) {
    out = refs_ ? refs_->IdOf(v.get()) : Json();
  } else if constexpr (IsVector<T>::value) {
    out = Json::array();
    for (const auto& e : v) {
      Json item;
      Write(item, e);
      out.push_back(std::move(item));
    }
  } else if constexpr (HasSerializeMember<T>::value) {
    out = Json::object();
    Archive sub(out, false, refs_, where_);
    const_cast<T&>(v).Serialize(sub);
  } else {
    static_assert(sizeof(T) == 0, "no serialisation for this field type");
  }
}

template <class T>
void Archive::Read(const Json& in, T& v) {
  if constexpr (HasSerializer<T>::value) {
    Serializer<T>::Read(*this, in, v);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (in.is_boolean()) v = in.get<bool>();
    else if (in.is_number()) v = in.get<double>() != 0;
    else Fail("expected true or false");
  } else if constexpr (std::is_integral_v<T>) {
    if (!in.is_number()) Fail("expected a whole number");
    if (in.is_number_float()) {
      double d = in.get<double>();
      if (d != static_cast<double>(static_cast<long long>(d))) Fail("expected a whole number");
    }
    v = static_cast<T>(in.get<long long>());
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!in.is_number()) Fail("expected a number");
    v = in.get<T>();
  } else if constexpr (std::is_enum_v<T>) {
    if (!in.is_number_integer()) Fail("expected an enumeration number");
    v = static_cast<T>(in.get<long long>());
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!in.is_string()) Fail("expected a string");
    v = in.get<std::string>();
  } else if constexpr (std::is_same_v<T, Vector2>) {
    float f[2];
    Floats(in, f);
    v = {f[0], f[1]};
  } else if constexpr (std::is_same_v<T, Vector3>) {
    float f[3];
    Floats(in, f);
    v = {f[0], f[1], f[2]};
  } else if constexpr (std::is_same_v<T, Vector4>) {
    float f[4];
    Floats(in, f);
    v = {f[0], f[1], f[2], f[3]};
  } else if constexpr (std::is_same_v<T, Vector3Int> || std::is_same_v<T, Vector2Int>) {
    constexpr size_t n = std::is_same_v<T, Vector3Int> ? 3 : 2;
    if (!in.is_array() || in.size() != n) Fail("expected an array of " + std::to_string(n) + " whole numbers");
    int vals[3] = {0, 0, 0};
    for (size_t i = 0; i < n; ++i) {
      if (!in[i].is_number_integer()) Fail("expected whole numbers");
      vals[i] = in[i].get<int>();
    }
    if constexpr (n == 3) v = {vals[0], vals[1], vals[2]};
    else v = {vals[0], vals[1]};
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    if (in.is_array() && in.size() == 4) {
      float f[4];
      Floats(in, f);
      v = Quaternion{f[0], f[1], f[2], f[3]}.normalized();
    } else {
      float f[3];
      Floats(in, f);
      v = Quaternion::Euler(f[0], f[1], f[2]);
    }
  } else if constexpr (std::is_same_v<T, Color>) {
    if (in.is_string()) {
      if (!Color::TryParseHtmlString(in.get<std::string>(), v)) Fail("expected a colour like \"#RRGGBBAA\"");
    } else if (in.is_array() && in.size() == 3) {
      float f[3];
      Floats(in, f);
      v = {f[0], f[1], f[2], 1.0f};
    } else {
      float f[4];
      Floats(in, f);
      v = {f[0], f[1], f[2], f[3]};
    }
  } else if constexpr (std::is_same_v<T, Rect>) {
    float f[4];
    Floats(in, f);
    v = {f[0], f[1], f[2], f[3]};
  } else if constexpr (IsRef<T>::value) {
    using Target = std::remove_pointer_t<decltype(v.get())>;
    if (in.is_null()) {
      v = nullptr;
      return;
    }
    Object* o = refs_ ? refs_->Resolve(in) : nullptr;
    if (!o) Fail("reference " + in.dump() + " names nothing in this tree");
    auto* t = dynamic_cast<Target*>(o);
    if (!t) Fail("reference " + in.dump() + " is not of the field's type");
    v = t;
  } else if constexpr (IsVector<T>::value) {
    if (!in.is_array()) Fail("expected an array");
    v.clear();
    v.reserve(in.size());
    for (const auto& item : in) {
      typename T::value_type e{};
      Read(item, e);
      v.push_back(std::move(e));
    }
  } else if constexpr (HasSerializeMember<T>::value) {
    if (!in.is_object()) Fail("expected an object");
    Archive sub(const_cast<Json&>(in), true, refs_, where_);
    sub.field_ = field_;
    v.Serialize(sub);
  } else {
    static_assert(sizeof(T) == 0, "no serialisation for this field type");
  }
}

}  // namespace engine
