/*
 * Turns live object trees into JSON and then into the text of prefab and scene files.
 * WriteObjectTrees makes two passes over the same roots: WriteObject serializes each object
 * through a WriteRefs, which turns pointers into references and picks ids for their targets, and
 * AddIds then puts those ids into the JSON. Both passes share one WriteRefs, so ids are unique
 * across all roots. Print gives the JSON its fixed layout, and the Save functions hand the
 * finished text to WriteFile.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/engine.h"
#include "engine/char_conv.h"
#include "engine/log.h"
#include "engine/prefab.h"

namespace engine {

// ---------------------------------------------------------------- writing trees

namespace {

// Objects and components are keyed by address, as found at construction, so the trees must stay
// unchanged until AddIds is done.
class WriteRefs : public ReferenceContext {
 public:
  WriteRefs(const std::vector<const GameObject*>& roots, bool forCopy) : forCopy_(forCopy) {
    std::vector<const GameObject*> order;
    for (const GameObject* r : roots) Collect(*r, order);
    for (const GameObject* g : order) ++nameCount_[g->name()];
    // Ids kept from files, unless two objects of the tree claim the same one.
    for (const GameObject* g : order) {
      // Objects come parents first, so the earliest claimant keeps a remembered id and a later
      // duplicate goes without. Objects and components share used_ because a bare {"ref": id} does
      // not say which of the two it means.
      if (const std::string* id = detail::RememberedId(*g); id && used_.insert(*id).second)
        objectIds_[g] = *id;
      for (auto& c : g->components())
        if (const std::string* id = detail::RememberedId(*c); id && used_.insert(*id).second)
          componentIds_[c.get()] = *id;
    }
  }

  Json IdOf(const Object* target) override {
    if (!target) return nullptr;
    if (!inTree_.count(target)) {
      // Index and generation identify the live object itself, so a copy can keep pointing at it; a
      // file cannot, and gets null.
      if (forCopy_) return Json{{"outside", {target->id().index, target->id().generation}}};
      ++outside;
      return nullptr;
    }
    if (auto* go = dynamic_cast<const GameObject*>(target)) return Json{{"ref", ObjectIdOf(go)}};
    // The cast holds because inTree_ contains only GameObjects and components, and GameObjects
    // have returned above.
    auto* c = static_cast<const Component*>(target);
    if (auto it = componentIds_.find(c); it != componentIds_.end()) return Json{{"ref", it->second}};
    const GameObject& owner = c->gameObject();
    Json r{{"ref", ObjectIdOf(&owner)}};
    // The transform is always named "Transform" here, even when its TypeName is another one such
    // as RectTransform.
    if (c == &owner.transform()) {
      r["component"] = "Transform";
      return r;
    }
    std::string type = c->TypeName();
    // Counts the components of the same type that stand before c. With two BoxColliders the first
    // gives 0, which is left out, and the second gives "index": 1.
    int index = 0;
    for (auto& other : owner.components()) {
      if (other.get() == c) break;
      if (type == other->TypeName()) ++index;
    }
    r["component"] = type;
    if (index > 0) r["index"] = index;
    return r;
  }
  Object* Resolve(const Json&) override { return nullptr; }

  const std::string* ObjectIdIfAny(const GameObject* go) const {
    auto it = objectIds_.find(go);
    return it == objectIds_.end() ? nullptr : &it->second;
  }
  const std::string* ComponentIdIfAny(const Component* c) const {
    auto it = componentIds_.find(c);
    return it == componentIds_.end() ? nullptr : &it->second;
  }

  int outside = 0;

 private:
  // Walks parents before children and numbers the objects across all roots, so the numbers do not
  // start again at the second root.
  void Collect(const GameObject& g, std::vector<const GameObject*>& order) {
    preorder_[&g] = static_cast<int>(order.size());
    order.push_back(&g);
    inTree_.insert(&g);
    for (auto& c : g.components()) inTree_.insert(c.get());
    for (Transform* child : g.transform().children()) Collect(child->gameObject(), order);
  }

  // Makes an id only when something refers to the object, so unreferenced objects without a
  // remembered id stay without one. If objects 1 and 2 are both named "Box", a reference to the
  // second yields "Box#2"; should that be taken, more "#" follow until the id is free. The result
  // is stored, so later references get the same id.
  const std::string& ObjectIdOf(const GameObject* go) {
    if (auto it = objectIds_.find(go); it != objectIds_.end()) return it->second;
    std::string id = go->name();
    if (id.empty() || nameCount_[id] > 1 || used_.count(id)) id += "#" + std::to_string(preorder_[go]);
    while (used_.count(id)) id += "#";
    used_.insert(id);
    return objectIds_[go] = id;
  }

  bool forCopy_;
  std::unordered_set<const Object*> inTree_;
  std::unordered_map<const GameObject*, int> preorder_;
  std::unordered_map<std::string, int> nameCount_;
  std::unordered_set<std::string> used_;
  std::unordered_map<const GameObject*, std::string> objectIds_;
  std::unordered_map<const Component*, std::string> componentIds_;
};

Json WriteObject(const GameObject& go, WriteRefs& refs) {
  Json o = Json::object();
  o["name"] = go.name();
  if (!go.activeSelf()) o["active"] = false;
  if (go.layer() != 0) o["layer"] = go.layer();
  if (go.tag() != "Untagged") o["tag"] = go.tag();
  Json t = Json::object();
  {
    Archive ar(t, false, &refs, "object '" + go.name() + "', transform");
    go.transform().Serialize(ar);
  }
  if (std::string_view(go.transform().TypeName()) != "Transform") t["type"] = go.transform().TypeName();
  o["transform"] = std::move(t);
  const auto& comps = go.components();
  if (comps.size() > 1) {
    Json list = Json::array();
    // Starts at 1 because the transform has been written under its own key. Component i therefore
    // lands at index i - 1 of the list, which AddIds relies on.
    for (size_t i = 1; i < comps.size(); ++i) {
      Component& c = *comps[i];
      Json entry = Json::object();
      entry["type"] = c.TypeName();
      if (!c.enabled()) entry["enabled"] = false;
      Json fields = Json::object();
      Archive ar(fields, false, &refs, "object '" + go.name() + "', " + c.TypeName());
      c.Serialize(ar);
      if (!fields.empty()) entry["fields"] = std::move(fields);
      list.push_back(std::move(entry));
    }
    o["components"] = std::move(list);
  }
  if (go.transform().childCount() > 0) {
    Json kids = Json::array();
    for (Transform* child : go.transform().children()) kids.push_back(WriteObject(child->gameObject(), refs));
    o["children"] = std::move(kids);
  }
  return o;
}

// Ids go in once every reference has been written.
void AddIds(Json& o, const GameObject& go, const WriteRefs& refs) {
  // An object written early may get its id from a reference written much later, so ids cannot be
  // set in WriteObject. This walk must visit components and children in the same order as that
  // one, since it finds their JSON by index.
  if (const std::string* id = refs.ObjectIdIfAny(&go)) o["id"] = *id;
  if (const std::string* id = refs.ComponentIdIfAny(&go.transform())) o["transform"]["id"] = *id;
  const auto& comps = go.components();
  for (size_t i = 1; i < comps.size(); ++i)
    if (const std::string* id = refs.ComponentIdIfAny(comps[i].get())) o["components"][i - 1]["id"] = *id;
  const auto& kids = go.transform().children();
  for (size_t i = 0; i < kids.size(); ++i) AddIds(o["children"][i], kids[i]->gameObject(), refs);
}

// ---------------------------------------------------------------- file text

int KeyRank(const std::string& key) {
  static const char* const kOrder[] = {"name",      "type",   "ref",        "component", "index",
                                       "id",        "active", "enabled",    "layer",     "tag",
                                       "transform", "fields", "components", "children",  "objects"};
  for (int i = 0; i < static_cast<int>(std::size(kOrder)); ++i)
    if (key == kOrder[i]) return i;
  // Unlisted keys share this last rank and Print sorts them by name, so a component's "center"
  // comes before its "size".
  return static_cast<int>(std::size(kOrder));
}

std::string FormatNumber(double d) {
  // JSON has no infinity or NaN, so these become 0, as do tiny remainders such as 0.000003.
  if (!std::isfinite(d) || std::fabs(d) < 1e-5) return "0";
  // Six significant digits: what float arithmetic adds beyond that (an angle
  // read back as 29.9999981) does not change the text.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.6g", d);
  double rounded = std::strtod(buf, nullptr);
  // Whole values are printed without exponent or decimal point: 1234567.0 is rounded to
  // 1.23457e+06 and comes out as 1234570. The limit of 1e15 keeps the digits well within buf.
  if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", rounded);
    return buf;
  }
  auto [end, ec] = engine::to_chars(buf, buf + sizeof buf, rounded);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

bool IsPlain(const Json& j) { return !j.is_object() && !j.is_array(); }

// The opening bracket goes where the caller stands; indent is the column of the closing one, and
// nested entries sit two further in.
void Print(const Json& j, int indent, std::string& out) {
  auto pad = [&](int n) { out.append(static_cast<size_t>(n), ' '); };
  switch (j.type()) {
    case Json::value_t::object: {
      if (j.empty()) {
        out += "{}";
        return;
      }
      std::vector<const std::string*> keys;
      for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(&it.key());
      std::stable_sort(keys.begin(), keys.end(), [](const std::string* a, const std::string* b) {
        int ra = KeyRank(*a), rb = KeyRank(*b);
        return ra != rb ? ra < rb : *a < *b;
      });
      out += "{\n";
      for (size_t i = 0; i < keys.size(); ++i) {
        pad(indent + 2);
        out += Json(*keys[i]).dump();
        out += ": ";
        Print(j.at(*keys[i]), indent + 2, out);
        out += i + 1 < keys.size() ? ",\n" : "\n";
      }
      pad(indent);
      out += "}";
      return;
    }
    case Json::value_t::array: {
      if (j.empty()) {
        out += "[]";
        return;
      }
      // One nested array or object is enough to put every element on its own line; [0, 1, 0] stays
      // on one.
      if (std::all_of(j.begin(), j.end(), IsPlain)) {
        out += "[";
        for (size_t i = 0; i < j.size(); ++i) {
          if (i) out += ", ";
          Print(j[i], indent, out);
        }
        out += "]";
        return;
      }
      out += "[\n";
      for (size_t i = 0; i < j.size(); ++i) {
        pad(indent + 2);
        Print(j[i], indent + 2, out);
        out += i + 1 < j.size() ? ",\n" : "\n";
      }
      pad(indent);
      out += "]";
      return;
    }
    // Only floating-point values are rounded; integers take the default branch and keep all their
    // digits.
    case Json::value_t::number_float:
      out += FormatNumber(j.get<double>());
      return;
    default:
      out += j.dump();
  }
}

bool WriteFile(const std::filesystem::path& file, const std::string& text, const char* what) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Binary mode keeps line ends as "\n" on every platform. Failing to create the directories is
  // not reported by itself; it shows when the file cannot be opened.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out << text;
  if (!out) {
    Debug::LogError(std::string(what) + ": cannot write " + file.string());
    return false;
  }
  return true;
}

void WarnOutside(int outside, const std::string& what) {
  if (outside > 0)
    Debug::LogWarning(what + ": " + std::to_string(outside) +
                      " reference(s) to objects outside the saved objects were written as none");
}

}  // namespace

std::vector<Json> WriteObjectTrees(const std::vector<const GameObject*>& roots, bool forCopy,
                                   int* outsideRefs) {
  WriteRefs refs(roots, forCopy);
  std::vector<Json> out;
  out.reserve(roots.size());
  for (const GameObject* r : roots) out.push_back(WriteObject(*r, refs));
  // Starts only after every root is written, because a reference in the last tree can give an id
  // to an object in the first.
  for (size_t i = 0; i < roots.size(); ++i) AddIds(out[i], *roots[i], refs);
  if (outsideRefs) *outsideRefs = refs.outside;
  return out;
}

std::string FormatTreeJson(const Json& json) {
  std::string out;
  Print(json, 0, out);
  out += "\n";
  return out;
}

std::string PrefabText(const GameObject& root) {
  int outside = 0;
  std::vector<Json> trees = WriteObjectTrees({&root}, false, &outside);
  std::string name = trees[0]["name"].get<std::string>();
  static constexpr std::string_view kClone = "(Clone)";
  // "Box(Clone)" becomes "Box", while an object named just "(Clone)" keeps its name rather than
  // ending up with an empty one.
  if (name.size() > kClone.size() && name.ends_with(kClone))
    trees[0]["name"] = name.substr(0, name.size() - kClone.size());
  WarnOutside(outside, "SavePrefab '" + root.name() + "'");
  return FormatTreeJson(trees[0]);
}

bool SavePrefab(const GameObject& root, const std::filesystem::path& file) {
  // The text is complete before WriteFile opens and truncates the file.
  return WriteFile(file, PrefabText(root), "SavePrefab");
}

std::string SceneText(const std::string& name, const std::vector<const GameObject*>& roots) {
  int outside = 0;
  // All roots go through one call, so references from one root object to another stay references
  // instead of counting as outside.
  std::vector<Json> trees = WriteObjectTrees(roots, false, &outside);
  WarnOutside(outside, "SaveScene '" + name + "'");
  Json scene = Json::object();
  scene["name"] = name;
  scene["objects"] = Json::array();
  for (Json& t : trees) scene["objects"].push_back(std::move(t));
  return FormatTreeJson(scene);
}

bool SaveScene(const std::string& name, const std::vector<const GameObject*>& roots,
               const std::filesystem::path& file) {
  return WriteFile(file, SceneText(name, roots), "SaveScene");
}

}  // namespace engine
