/*
 * Turns JSON object trees into live objects in three stages: CheckObject validates the format,
 * MakePlan flattens the tree into a TreePlan, and TreeBuilder creates objects from the plan, reads
 * their fields and wakes them. Prefab and SceneAsset run the first two stages once at load and
 * keep the plan beside the JSON it points into; the JSON overload of BuildObjectTrees runs all
 * three on each call. Planning relies on a passed check, since it dereferences values the check
 * guarantees. A process-wide table remembers which file id each built object came from.
 */
#include "engine/prefab.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace engine {

namespace {

// ---------------------------------------------------------------- ids kept from files
// The local ids objects and components had in the file they were built from,
// so that writing them back keeps them. Entries of destroyed objects are
// dropped now and then.
struct IdTable {
  std::unordered_map<uint64_t, std::string> ids;
  // Table size at which Remember next sweeps out dead entries.
  size_t purgeAt = 4096;
};
IdTable& Ids() {
  static IdTable table;
  return table;
}
// Index in the high 32 bits, generation in the low 32: index 2, generation 5 gives
// 0x0000000200000005. Handles that share an index but differ in generation stay separate entries,
// and Remember can unpack the key again to look the object up.
uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

void Remember(const Object& o, const std::string& id) {
  IdTable& t = Ids();
  if (t.ids.size() >= t.purgeAt) {
    for (auto it = t.ids.begin(); it != t.ids.end();) {
      ObjectId oid{static_cast<uint32_t>(it->first >> 32), static_cast<uint32_t>(it->first)};
      if (!detail::LookupObject(oid))
        it = t.ids.erase(it);
      else
        ++it;
    }
    // Twice the survivors, but at least 4096: 3000 survivors give 6000, 1000 give 4096. With a
    // fixed limit, a table full of live entries would be walked on every insertion.
    t.purgeAt = std::max<size_t>(4096, t.ids.size() * 2);
  }
  t.ids[Key(o.id())] = id;
}

}  // namespace

// The pointer aims into the table. A later Remember may erase the entry in a sweep or overwrite
// its string, so copy the text if it has to last.
const std::string* detail::RememberedId(const Object& o) {
  auto& ids = Ids().ids;
  auto it = ids.find(Key(o.id()));
  return it == ids.end() ? nullptr : &it->second;
}

namespace {

// ---------------------------------------------------------------- checking the format

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool OneOf(const std::string& key, std::initializer_list<const char*> keys) {
  for (const char* k : keys)
    if (key == k) return true;
  return false;
}

// Objects, transforms and components share one id space, because the same set is passed through
// the whole check: an object and a component both called "box" are refused. AddNode depends on
// this, as a repeated id would overwrite the earlier target in the plan. A missing id is fine, an
// empty one is not.
void CheckId(const Json& o, const std::string& where, std::unordered_set<std::string>& ids) {
  auto it = o.find("id");
  if (it == o.end()) return;
  if (!it->is_string() || it->get_ref<const std::string&>().empty())
    throw FormatError(where + ": 'id' must be a non-empty string");
  if (!ids.insert(it->get<std::string>()).second)
    throw FormatError(where + ": the id '" + it->get<std::string>() + "' is used twice");
}

// Walks depth first and throws at the first problem, so one message is reported per check. The
// text in self places errors found before the name is known; later ones use the path, such as
// 'House/Door' for a child Door of House.
void CheckObject(const Json& o, const std::string& parentPath, std::unordered_set<std::string>& ids) {
  std::string self = parentPath.empty() ? "the root object" : "a child of '" + parentPath + "'";
  if (!o.is_object()) throw FormatError(self + ": expected a JSON object");
  std::string name = "GameObject";
  if (auto n = o.find("name"); n != o.end()) {
    if (!n->is_string()) throw FormatError(self + ": 'name' must be a string");
    name = n->get<std::string>();
  }
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  std::string where = "object '" + path + "'";
  for (auto& [key, value] : o.items()) {
    if (!OneOf(key, {"name", "id", "active", "layer", "tag", "transform", "components", "children"}))
      throw FormatError(where + ": unknown key '" + key + "'");
  }
  CheckId(o, where, ids);
  if (auto a = o.find("active"); a != o.end() && !a->is_boolean())
    throw FormatError(where + ": 'active' must be true or false");
  if (auto l = o.find("layer"); l != o.end() && (!l->is_number_integer() || *l < 0 || *l > 31))
    throw FormatError(where + ": 'layer' must be a whole number from 0 to 31");
  if (auto t = o.find("tag"); t != o.end() && !t->is_string())
    throw FormatError(where + ": 'tag' must be a string");
  // Keys inside the transform are not compared with a list, since the transform type's own fields
  // sit directly beside type and id. A component keeps its fields in a separate object, so its
  // keys can be checked strictly.
  if (auto t = o.find("transform"); t != o.end()) {
    if (!t->is_object()) throw FormatError(where + ": 'transform' must be an object");
    if (auto ty = t->find("type"); ty != t->end() && !ty->is_string())
      throw FormatError(where + ": the transform 'type' must be a string");
    CheckId(*t, where + ", transform", ids);
  }
  if (auto cs = o.find("components"); cs != o.end()) {
    if (!cs->is_array()) throw FormatError(where + ": 'components' must be an array");
    for (const Json& c : *cs) {
      if (!c.is_object()) throw FormatError(where + ": each component must be an object");
      auto ty = c.find("type");
      // AddNode dereferences the type without a null test, so this check has to come before any
      // planning.
      if (ty == c.end() || !ty->is_string() || ty->get_ref<const std::string&>().empty())
        throw FormatError(where + ": a component has no 'type'");
      std::string cw = where + ", " + ty->get<std::string>();
      for (auto& [key, value] : c.items())
        if (!OneOf(key, {"type", "id", "enabled", "fields"}))
          throw FormatError(cw + ": unknown key '" + key + "'");
      CheckId(c, cw, ids);
      if (auto e = c.find("enabled"); e != c.end() && !e->is_boolean())
        throw FormatError(cw + ": 'enabled' must be true or false");
      if (auto f = c.find("fields"); f != c.end() && !f->is_object())
        throw FormatError(cw + ": 'fields' must be an object");
    }
  }
  if (auto ch = o.find("children"); ch != o.end()) {
    if (!ch->is_array()) throw FormatError(where + ": 'children' must be an array");
    for (const Json& c : *ch) CheckObject(c, path, ids);
  }
}

}  // namespace

// The exception stays inside: callers get its text, or an empty string for success. Each call
// starts a new id set, so uniqueness holds within one tree.
std::string CheckObjectTree(const Json& object) {
  std::unordered_set<std::string> ids;
  try {
    CheckObject(object, "", ids);
  } catch (const FormatError& e) {
    return e.what();
  }
  return {};
}

// ---------------------------------------------------------------- assets

namespace {
// Declared ahead because the asset classes call it before TreePlan is defined further down.
std::shared_ptr<const detail::TreePlan> MakePlan(const std::vector<const Json*>& roots, std::string source);
}  // namespace

std::shared_ptr<Prefab> Prefab::Parse(std::string_view text, std::string assetPath, std::string& error) {
  std::optional<Json> json = ParseJsonText(text, error);
  if (!json) return nullptr;
  return FromJson(std::move(*json), std::move(assetPath), error);
}

std::shared_ptr<Prefab> Prefab::FromJson(Json root, std::string assetPath, std::string& error) {
  error = CheckObjectTree(root);
  if (!error.empty()) return nullptr;
  auto p = std::make_shared<Prefab>();
  // The JSON has to be in its final place before MakePlan runs, because the plan keeps pointers
  // into root_. Changing root_ afterwards could leave them dangling. The name and source() also
  // read root_ and assetPath_, so both are set first.
  p->root_ = std::move(root);
  p->assetPath_ = std::move(assetPath);
  p->SetName(p->rootName());
  p->plan_ = MakePlan({&p->root_}, p->source());
  return p;
}

std::string Prefab::rootName() const {
  // A newly made Prefab holds a null root_ until FromJson fills it, and value() throws on anything
  // but an object; hence the test.
  return root_.is_object() ? root_.value("name", "GameObject") : "GameObject";
}

std::string Prefab::source() const {
  // A path of "Prefabs/red" gives "Prefabs/red.prefab"; without a path, a root named Box gives
  // "prefab 'Box'".
  return assetPath_.empty() ? "prefab '" + rootName() + "'" : assetPath_ + ".prefab";
}

std::shared_ptr<SceneAsset> SceneAsset::Parse(std::string_view text, std::string assetPath,
                                              std::string& error) {
  std::optional<Json> json = ParseJsonText(text, error);
  if (!json) return nullptr;
  return FromJson(std::move(*json), std::move(assetPath), error);
}

std::shared_ptr<SceneAsset> SceneAsset::FromJson(Json scene, std::string assetPath, std::string& error) {
  error.clear();
  try {
    if (!scene.is_object()) throw FormatError("a scene must be a JSON object");
    for (auto& [key, value] : scene.items())
      if (key != "name" && key != "objects") throw FormatError("unknown key '" + key + "'");
    if (auto n = scene.find("name"); n != scene.end() && !n->is_string())
      throw FormatError("'name' must be a string");
    // A scene without objects is valid and gets an empty array. objects() indexes a const Json,
    // which requires the key to exist.
    if (!scene.contains("objects")) scene["objects"] = Json::array();
    if (!scene["objects"].is_array()) throw FormatError("'objects' must be an array");
    // One set for all roots, so an id is unique across the scene and a reference may cross from
    // one root to another.
    std::unordered_set<std::string> ids;
    for (const Json& o : scene["objects"]) CheckObject(o, "", ids);
  } catch (const FormatError& e) {
    error = e.what();
    return nullptr;
  }
  auto s = std::make_shared<SceneAsset>();
  s->scene_ = std::move(scene);
  s->assetPath_ = std::move(assetPath);
  // The pointers are taken from s->scene_ after the move, not from the parameter, because the plan
  // goes on using them as long as the asset lives.
  std::vector<const Json*> roots;
  for (const Json& o : s->scene_["objects"]) roots.push_back(&o);
  s->plan_ = MakePlan(roots, s->assetPath_.empty() ? "scene" : s->assetPath_ + ".scene");
  return s;
}

// ---------------------------------------------------------------- building trees

namespace detail {

// A tree file read once into the order objects are made in, with every
// message text ready, so that building copies touches the JSON only for the
// component fields.
struct TreePlan {
  static constexpr size_t kRoot = SIZE_MAX;
  // The pointers here and in Node aim into the source JSON, which must outlive the plan and stay
  // unchanged.
  struct Component {
    const std::string* type;
    const Json* fields;  // nullptr: none
    const std::string* id;
    bool enabled;
    std::string where;
  };
  struct Node {
    std::string name;
    size_t parent;  // index of the parent node, kRoot for roots
    bool active;
    int layer;
    const std::string* tag;            // nullptr: untagged
    const std::string* transformType;  // nullptr: Transform
    const Json* transform;             // the transform object, nullptr: none
    const std::string* id;
    const std::string* transformId;
    // The node's components are the contiguous run of componentCount entries in the plan's
    // components, starting at firstComponent.
    size_t firstComponent, componentCount;
    std::string where, transformWhere;
  };
  // What an id names: a node's object (component == kObject), its transform
  // (kTransform) or one of its components.
  static constexpr size_t kObject = SIZE_MAX, kTransform = SIZE_MAX - 1;
  // For a component, the number counts within its node, not within the whole plan: with
  // firstComponent 3, the node's second component is stored as 1 and found at 3 + 1 = 4.
  struct Target {
    size_t node, component;
  };
  std::string source;
  std::vector<Node> nodes;  // parents before their children, in file order
  std::vector<Component> components;
  // The keys are views of id strings in the JSON, so they share its lifetime.
  std::unordered_map<std::string_view, Target> ids;
};

}  // namespace detail

namespace {

using detail::TreePlan;

// Reports what the format check cannot see, such as a type name that is not registered.
// TreeBuilder::Run catches it and returns its text as the error.
class BuildFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

const std::string* StringAt(const Json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

// Appends the object, then its children, so a parent's index is below theirs. For a root A with
// two components and a child B with one, A becomes node 0 with components 0 and 1, and B becomes
// node 1 with firstComponent 2.
void AddNode(TreePlan& plan, const Json& o, size_t parent, const std::string& parentPath) {
  size_t self = plan.nodes.size();
  TreePlan::Node n;
  n.name = o.value("name", "GameObject");
  std::string path = parentPath.empty() ? n.name : parentPath + "/" + n.name;
  n.parent = parent;
  n.active = o.value("active", true);
  n.layer = o.value("layer", 0);
  n.tag = StringAt(o, "tag");
  n.id = StringAt(o, "id");
  n.transform = nullptr;
  n.transformType = nullptr;
  n.transformId = nullptr;
  n.where = plan.source + ": object '" + path + "'";
  if (auto t = o.find("transform"); t != o.end()) {
    n.transform = &*t;
    n.transformType = StringAt(*t, "type");
    // Naming the default type is treated like naming none, so MakeTransform builds it directly
    // without the registry.
    if (n.transformType && *n.transformType == "Transform") n.transformType = nullptr;
    n.transformId = StringAt(*t, "id");
    n.transformWhere = n.where + ", transform";
  }
  if (n.id) plan.ids[*n.id] = {self, TreePlan::kObject};
  if (n.transformId) plan.ids[*n.transformId] = {self, TreePlan::kTransform};
  n.firstComponent = plan.components.size();
  n.componentCount = 0;
  if (auto cs = o.find("components"); cs != o.end())
    for (const Json& c : *cs) {
      TreePlan::Component pc;
      pc.type = StringAt(c, "type");
      auto f = c.find("fields");
      pc.fields = f == c.end() ? nullptr : &*f;
      pc.id = StringAt(c, "id");
      pc.enabled = c.value("enabled", true);
      pc.where = n.where + ", " + *pc.type;
      // The count is read before it is incremented below, which makes it the component's
      // zero-based place in this node.
      if (pc.id) plan.ids[*pc.id] = {self, n.componentCount};
      plan.components.push_back(std::move(pc));
      ++n.componentCount;
    }
  // The node is stored before the recursion so that its index equals self, which the children
  // record as parent. Only the index is handed down, since the vector may reallocate while they
  // are added. The components were added earlier, which keeps their run unbroken.
  plan.nodes.push_back(std::move(n));
  if (auto ch = o.find("children"); ch != o.end())
    for (const Json& child : *ch) AddNode(plan, child, self, path);
}

// Objects in the format CheckObjectTree accepts.
std::shared_ptr<const TreePlan> MakePlan(const std::vector<const Json*>& roots, std::string source) {
  auto plan = std::make_shared<TreePlan>();
  plan->source = std::move(source);
  for (const Json* r : roots) AddNode(*plan, *r, TreePlan::kRoot, "");
  return plan;
}

// Turns reference values into live pointers while fields are read. It sees the builder's vectors
// by reference, so it may be asked only after Create has filled them. A reference that is
// malformed or matches nothing gives nullptr, not an error.
class ReadRefs : public ReferenceContext {
 public:
  ReadRefs(const TreePlan& plan, const std::vector<GameObject*>& objects,
           const std::vector<Component*>& components, bool allowOutside)
      : plan_(plan), objects_(objects), components_(components), allowOutside_(allowOutside) {}

  Json IdOf(const Object*) override { return nullptr; }
  Object* Resolve(const Json& v) override {
    if (!v.is_object()) return nullptr;
    // When allowed, "outside" wins over "ref" and goes by live handle, not by file id. When not
    // allowed, the key is ignored.
    if (allowOutside_)
      if (auto o = v.find("outside"); o != v.end()) {
        if (!o->is_array() || o->size() != 2 || !(*o)[0].is_number_unsigned() ||
            !(*o)[1].is_number_unsigned())
          return nullptr;
        return detail::LookupObject({(*o)[0].get<uint32_t>(), (*o)[1].get<uint32_t>()});
      }
    auto r = v.find("ref");
    if (r == v.end() || !r->is_string()) return nullptr;
    auto it = plan_.ids.find(r->get_ref<const std::string&>());
    if (it == plan_.ids.end()) return nullptr;
    const TreePlan::Target& t = it->second;
    // With a "component" key the id only selects the GameObject: even an id that names a collider
    // leads to a search over all components of that collider's object.
    GameObject* go = objects_[t.node];
    auto c = v.find("component");
    if (c == v.end()) {
      if (t.component == TreePlan::kObject) return go;
      if (t.component == TreePlan::kTransform) return &go->transform();
      return components_[plan_.nodes[t.node].firstComponent + t.component];
    }
    if (!c->is_string()) return nullptr;
    long long index = 0;
    if (auto i = v.find("index"); i != v.end()) {
      if (!i->is_number_integer() || *i < 0) return nullptr;
      index = i->get<long long>();
    }
    const std::string& type = c->get_ref<const std::string&>();
    // Answers with the object's transform whatever its actual type, so a RectTransform is found
    // under this name too. There is one per object, so any index but 0 finds nothing.
    if (type == "Transform") return index == 0 ? &go->transform() : nullptr;
    for (auto& comp : go->components())
      if (type == comp->TypeName() && index-- == 0) return comp.get();
    return nullptr;
  }

 private:
  const TreePlan& plan_;
  const std::vector<GameObject*>& objects_;
  const std::vector<Component*>& components_;
  bool allowOutside_;
};

// Serves a single Run, since the vectors fill up and are not cleared. The plan and the build
// options are held by reference and must outlive it.
class TreeBuilder {
 public:
  TreeBuilder(const TreePlan& plan, const TreeBuild& build)
      : plan_(plan), build_(build), refs_(plan, objects_, components_, build.allowOutsideRefs) {}

  std::vector<GameObject*> Run(std::string& error) {
    // A plan without nodes succeeds with an empty result and leaves error alone, so callers tell
    // failure by the error text, not by the empty vector.
    if (plan_.nodes.empty()) return {};
    Engine& e = Engine::Current();
    std::unique_ptr<Transform> first;
    try {
      // The first transform is made before waking is suspended: if its type is bad there is no
      // root yet, and the recovery further down needs roots_[0].
      first = MakeTransform(plan_.nodes[0]);
    } catch (const std::exception& ex) {
      error = ex.what();
      return {};
    }
    e.SuspendWake();
    try {
      // Everything is created before any field is read, so that a reference to an object later in
      // the file already has a target.
      Create(std::move(first));
      ReadFields();
    } catch (const std::exception& ex) {
      error = ex.what();
      // Nothing has woken: take the tree apart quietly.
      for (GameObject* root : roots_) root->SetActive(false);
      // Balances SuspendWake on the failure path. The roots are switched off first because
      // inactive objects stay asleep, which keeps half-built ones from waking here.
      e.ResumeWake(*roots_[0]);
      for (GameObject* root : roots_) e.DestroyImmediate(root);
      return {};
    }
    // Runs after the fields are read, so a position or rotation in the build options replaces the
    // one from the file.
    for (GameObject* root : roots_) {
      if (build_.parent) root->transform().SetParent(build_.parent, build_.worldPositionStays);
      if (build_.position) root->transform().SetPosition(*build_.position);
      if (build_.rotation) root->transform().SetRotation(*build_.rotation);
    }
    for (GameObject* go : objects_)
      for (auto& c : go->components()) {
        Component* comp = c.get();
        Engine::Guard("OnAfterDeserialize", comp, [comp] { comp->OnAfterDeserialize(); });
      }
    // Reached only on success, so a failed build leaves no ids in the table.
    RememberIds();
    e.ResumeWake(*roots_[0]);
    // The call above ended the suspension begun before Create and took the first root. ResumeWake
    // takes one object, so each further root gets a pair of its own, which keeps the calls
    // balanced and wakes roots in file order.
    for (size_t i = 1; i < roots_.size(); ++i) {
      e.SuspendWake();
      e.ResumeWake(*roots_[i]);
    }
    return roots_;
  }

 private:
  static std::unique_ptr<Transform> MakeTransform(const TreePlan::Node& n) {
    if (!n.transformType) return std::make_unique<Transform>();
    std::unique_ptr<Component> c = ComponentRegistry::Create(*n.transformType);
    if (!c) throw BuildFailure(n.where + ": unknown transform type '" + *n.transformType + "'");
    auto* raw = dynamic_cast<Transform*>(c.get());
    if (!raw) throw BuildFailure(n.where + ": '" + *n.transformType + "' is not a transform type");
    // Ownership passes from c to the returned pointer only after the cast has succeeded; on the
    // throws above, c still deletes the object.
    c.release();
    return std::unique_ptr<Transform>(raw);
  }

  void Create(std::unique_ptr<Transform> first) {
    objects_.reserve(plan_.nodes.size());
    components_.reserve(plan_.components.size());
    for (size_t i = 0; i < plan_.nodes.size(); ++i) {
      const TreePlan::Node& n = plan_.nodes[i];
      std::unique_ptr<Transform> t = i == 0 ? std::move(first) : MakeTransform(n);
      bool root = n.parent == TreePlan::kRoot;
      // The parent has a lower node index, so it is already in objects_.
      Transform* parent = root ? nullptr : &objects_[n.parent]->transform();
      GameObject& go = GameObject::CreateWithTransform(
          root && build_.cloneNames ? n.name + "(Clone)" : n.name, std::move(t), parent);
      objects_.push_back(&go);
      if (root) roots_.push_back(&go);
      if (!n.active) go.SetActive(false);
      if (n.layer != 0) go.SetLayer(n.layer);
      if (n.tag) go.SetTag(*n.tag);
      for (size_t k = 0; k < n.componentCount; ++k) {
        const TreePlan::Component& pc = plan_.components[n.firstComponent + k];
        std::unique_ptr<Component> c = ComponentRegistry::Create(*pc.type);
        if (!c) throw BuildFailure(n.where + ": unknown component type '" + *pc.type + "'");
        // The object received its transform when it was created, so a second one in the component
        // list is refused.
        if (dynamic_cast<Transform*>(c.get()))
          throw BuildFailure(n.where + ": '" + *pc.type +
                             "' is a transform type; give it as the object's \"transform\"");
        Component* comp = go.Attach(std::move(c), false);
        if (!pc.enabled) comp->SetEnabled(false);
        // Components are created in plan order, so this vector and plan_.components share indices;
        // ReadFields, RememberIds and ReadRefs count on that.
        components_.push_back(comp);
      }
    }
  }

  void ReadFields() {
    const std::string* where = nullptr;
    try {
      for (size_t i = 0; i < plan_.nodes.size(); ++i) {
        const TreePlan::Node& n = plan_.nodes[i];
        if (n.transform) {
          where = &n.transformWhere;
          // The cast only meets the constructor's non-const parameter. The plan's JSON serves
          // later builds as well, so a Serialize that changed it while reading would alter every
          // later copy.
          Archive ar(const_cast<Json&>(*n.transform), true, &refs_, n.transformWhere);
          objects_[i]->transform().Serialize(ar);
        }
        for (size_t k = 0; k < n.componentCount; ++k) {
          const TreePlan::Component& pc = plan_.components[n.firstComponent + k];
          // Without "fields" Serialize is not called, and the component keeps the values it was
          // constructed with.
          if (!pc.fields) continue;
          where = &pc.where;
          Archive ar(const_cast<Json&>(*pc.fields), true, &refs_, pc.where);
          components_[n.firstComponent + k]->Serialize(ar);
        }
      }
    } catch (const SerializeError&) {
      // Passed on without the prefix added below, as the Archive was already given the place text.
      throw;
    } catch (const std::exception& ex) {
      throw BuildFailure((where ? *where : plan_.source) + ": " + ex.what());
    }
  }

  // Ids are stored per live object, so several copies of one prefab each carry the same file ids.
  void RememberIds() {
    for (size_t i = 0; i < plan_.nodes.size(); ++i) {
      const TreePlan::Node& n = plan_.nodes[i];
      if (n.id) Remember(*objects_[i], *n.id);
      if (n.transformId) Remember(objects_[i]->transform(), *n.transformId);
      for (size_t k = 0; k < n.componentCount; ++k)
        if (const std::string* id = plan_.components[n.firstComponent + k].id)
          Remember(*components_[n.firstComponent + k], *id);
    }
  }

  const TreePlan& plan_;
  const TreeBuild& build_;
  std::vector<GameObject*> objects_;    // one per plan node
  std::vector<Component*> components_;  // one per plan component
  std::vector<GameObject*> roots_;
  ReadRefs refs_;
};

}  // namespace

std::vector<GameObject*> BuildObjectTrees(const std::vector<const Json*>& objects, const TreeBuild& build,
                                          std::string& error) {
  std::unordered_set<std::string> ids;
  try {
    // The set is shared by all the trees, so the same id in two of them is an error and nothing is
    // built.
    for (const Json* o : objects) CheckObject(*o, "", ids);
  } catch (const FormatError& e) {
    error = build.source + ": " + e.what();
    return {};
  }
  // The plan lasts for this call only, but it points into the caller's JSON, which must stay
  // unchanged until the build returns.
  auto plan = MakePlan(objects, build.source);
  return BuildObjectTrees(*plan, build, error);
}

std::vector<GameObject*> BuildObjectTrees(const detail::TreePlan& plan, const TreeBuild& build,
                                          std::string& error) {
  // Clears an earlier message, so that a non-empty error afterwards belongs to this build.
  error.clear();
  TreeBuilder builder(plan, build);
  return builder.Run(error);
}

}  // namespace engine
