/*
 * Makes copies by filling in a TreeBuild and passing it with a source to BuildObjectTrees. A
 * prefab supplies its plan, while a live object is first written out to JSON and built back from
 * that, so both kinds of copy go through Build and report failure the same way. The public
 * overloads mostly just choose the parent and the pose.
 */
#include "engine/instantiate.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefab.h"

namespace engine {

namespace {

template <class Source>
GameObject* Build(const Source& source, TreeBuild build) {
  std::string error;
  std::vector<GameObject*> made = BuildObjectTrees(source, build, error);
  if (made.empty()) {
    // An empty result without an error text means the source held nothing to build, so the message
    // falls back to the source's name.
    Debug::LogError("Instantiate: " + (error.empty() ? build.source + ": nothing to build" : error));
    return nullptr;
  }
  return made[0];
}

GameObject* FromPrefab(const Prefab& prefab, TreeBuild build) {
  build.cloneNames = true;
  build.source = prefab.source();
  return Build(prefab.plan(), std::move(build));
}

GameObject* FromLive(const GameObject& original, TreeBuild build) {
  std::vector<Json> trees = WriteObjectTrees({&original}, true);
  build.cloneNames = true;
  build.allowOutsideRefs = true;
  build.source = "copy of '" + original.name() + "'";
  // Build gets a pointer into trees, which is a local and so outlives the call.
  return Build(std::vector<const Json*>{&trees[0]}, std::move(build));
}

// Shared by both shared_ptr overloads, so that a null prefab is reported rather than dereferenced.
GameObject* NullPrefab() {
  Debug::LogError("Instantiate: the prefab is null");
  return nullptr;
}

}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays) {
  TreeBuild b;
  b.parent = parent;
  b.worldPositionStays = worldPositionStays;
  return FromPrefab(prefab, std::move(b));
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
  TreeBuild b;
  b.parent = parent;
  b.position = position;
  b.rotation = rotation;
  return FromPrefab(prefab, std::move(b));
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent, bool worldPositionStays) {
  return prefab ? Instantiate(*prefab, parent, worldPositionStays) : NullPrefab();
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent) {
  return prefab ? Instantiate(*prefab, position, rotation, parent) : NullPrefab();
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  TreeBuild b;
  b.parent = parent;
  // Here the copy is given the original's world pose. With a parent and worldPositionStays false,
  // position and rotation stay unset, which leaves the local pose written in the tree.
  if (!parent || worldPositionStays) {
    b.position = original.transform().position();
    b.rotation = original.transform().rotation();
  }
  return FromLive(original, std::move(b));
}

GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
  TreeBuild b;
  b.parent = parent;
  b.position = position;
  b.rotation = rotation;
  return FromLive(original, std::move(b));
}

Component* InstantiateComponent(const Component& original, Transform* parent, bool worldPositionStays) {
  const auto& comps = original.gameObject().components();
  // The position in the list identifies the matching component: an original at index 2 gives the
  // copy's component at index 2.
  size_t index = 0;
  while (index < comps.size() && comps[index].get() != &original) ++index;
  GameObject* copy = Instantiate(original.gameObject(), parent, worldPositionStays);
  if (!copy || index >= copy->components().size()) return nullptr;
  return copy->components()[index].get();
}

}  // namespace engine
