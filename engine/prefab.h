// Object trees stored as JSON: prefabs (.prefab files, one root object) and
// scenes (.scene files, {"name": "GameScene", "objects": [object, ...]}).
//
// An object:
//   {
//     "name": "Wardrobe",                 default "GameObject"
//     "id": "wardrobe",                   optional: what references call it
//     "active": false,                    default true
//     "layer": 8,                         default 0
//     "tag": "Player",                    default "Untagged"
//     "transform": {                      optional
//       "type": "RectTransform",          default "Transform"
//       "id": "wardrobeTransform",        optional
//       "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]
//                                         and the transform type's other fields
//     },
//     "components": [
//       { "type": "BoxCollider",          a registered component type
//         "id": "box",                    optional
//         "enabled": false,               default true
//         "fields": { "size": [1, 2, 1] } what the component's Serialize reads
//       }
//     ],
//     "children": [ object, ... ]
//   }
// Ids are unique within a file. Unknown keys are errors, so typos show.
//
// A field that refers to an object or component of the same file holds:
//   {"ref": "wardrobe"}                   the object or component with that id
//                                         (an object id gives its GameObject)
//   {"ref": "wardrobe", "component": "BoxCollider"}
//                                         that object's first BoxCollider
//                                         ("Transform" names its transform)
//   {"ref": "wardrobe", "component": "BoxCollider", "index": 1}
//                                         its second BoxCollider
//   null                                  none
// Fields holding assets hold their content path ("Materials/red") or null.
//
// Building a tree creates every object and component first, then reads all
// fields (so references may point forwards), then calls OnAfterDeserialize on
// every component, and only then wakes the tree, parents first; inactive
// objects stay asleep until activated. When anything fails (an unknown type,
// a malformed field) nothing of the tree is left and nothing has woken.
//
// Writing gives the same format: keys in a fixed order, two-space indent,
// arrays of plain values on one line, numbers with six significant digits, a
// trailing newline. Ids from the file are kept; objects that are referenced
// but have none get their name (or name#n when the name is not unique).
// Writing what was read back gives the same text.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/serialize.h"

namespace engine {

class GameObject;
class Transform;
namespace detail {
struct TreePlan;  // a tree file read into building order (prefab.cpp)
// The id an object or component had in the file it was built from, if any.
const std::string* RememberedId(const Object& o);
}  // namespace detail

// A prefab: one object tree, parsed and checked once when loaded.
class Prefab : public Object {
 public:
  // Nullptr with `error` when the text is not JSON or not an object tree.
  static std::shared_ptr<Prefab> Parse(std::string_view text, std::string assetPath, std::string& error);
  static std::shared_ptr<Prefab> FromJson(Json root, std::string assetPath, std::string& error);

  const Json& root() const { return root_; }
  // The root object's name as the file gives it.
  std::string rootName() const;
  // Content path without extension ("Prefabs/Level/level1"); empty when made in memory.
  const std::string& assetPath() const { return assetPath_; }
  // How messages name it: the file, or the root name for in-memory prefabs.
  std::string source() const;
  const detail::TreePlan& plan() const { return *plan_; }

 private:
  Json root_;
  std::string assetPath_;
  std::shared_ptr<const detail::TreePlan> plan_;
};

// A scene file: root objects sharing one set of ids.
class SceneAsset : public Object {
 public:
  static std::shared_ptr<SceneAsset> Parse(std::string_view text, std::string assetPath, std::string& error);
  static std::shared_ptr<SceneAsset> FromJson(Json scene, std::string assetPath, std::string& error);

  const Json& objects() const { return scene_["objects"]; }
  // The "name" the file gives, or "" when it gives none.
  std::string declaredName() const {
    auto it = scene_.find("name");
    return it != scene_.end() && it->is_string() ? it->get<std::string>() : std::string();
  }
  const std::string& assetPath() const { return assetPath_; }
  const detail::TreePlan& plan() const { return *plan_; }

 private:
  Json scene_;
  std::string assetPath_;
  std::shared_ptr<const detail::TreePlan> plan_;
};

// Checks an object (and its children) against the format; "" when fine.
std::string CheckObjectTree(const Json& object);

struct TreeBuild {
  Transform* parent = nullptr;
  bool worldPositionStays = false;
  std::optional<Vector3> position;     // world, applied to each root after parenting
  std::optional<Quaternion> rotation;  // world
  bool cloneNames = false;             // root names get "(Clone)"
  // Lets {"outside": [index, generation]} refer to live objects outside the
  // tree; only for copies of live objects.
  bool allowOutsideRefs = false;
  std::string source;  // names the file or original in messages (JSON builds)
};

// Builds each object as a root (under build.parent) and wakes them. Empty
// with `error` (one line naming build.source and the problem) on failure.
std::vector<GameObject*> BuildObjectTrees(const std::vector<const Json*>& objects, const TreeBuild& build,
                                          std::string& error);
// The same from a loaded prefab's or scene's plan (its file names it in messages).
std::vector<GameObject*> BuildObjectTrees(const detail::TreePlan& plan, const TreeBuild& build,
                                          std::string& error);

// The JSON of live trees that share one set of ids. With `forCopy`,
// references to objects outside the trees are kept as {"outside": ...};
// otherwise they are written as null and counted in `outsideRefs`.
std::vector<Json> WriteObjectTrees(const std::vector<const GameObject*>& roots, bool forCopy,
                                   int* outsideRefs = nullptr);
// Formats JSON in the file style described above.
std::string FormatTreeJson(const Json& json);

// The prefab file text of a live tree. A trailing "(Clone)" of the root name
// is left out, so that saving an instantiated prefab gives back its file.
std::string PrefabText(const GameObject& root);
// Writes PrefabText to `file`; false (logged) when it cannot be written.
bool SavePrefab(const GameObject& root, const std::filesystem::path& file);
std::string SceneText(const std::string& name, const std::vector<const GameObject*>& roots);
bool SaveScene(const std::string& name, const std::vector<const GameObject*>& roots,
               const std::filesystem::path& file);

}  // namespace engine
