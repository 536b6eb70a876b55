/*
 * Builds scene objects, hands them to the running engine and keeps their active state in step down
 * the tree. A new object is stored and registered as a root before it is parented, and its
 * transform is woken last. SetActive and SetEnabled both lead to the engine's wake and disable
 * calls, so callbacks can run inside them and change the tree being walked.
 */
#include "engine/game_object.h"

#include "engine/engine.h"
#include "engine/routine.h"

namespace engine {

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform) {
  name_ = std::move(name);
  transform_ = transform.get();
  transform->gameObject_ = this;
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
  return CreateWithTransform(std::move(name), std::make_unique<Transform>(), parent);
}

GameObject& GameObject::CreateWithTransform(std::string name, std::unique_ptr<Transform> transform,
                                            Transform* parent) {
  Engine& e = Engine::Current();
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name), std::move(transform)));
  // Taken before the move below; it stays good because only the owning pointer moves, not the
  // object.
  GameObject& go = *owned;
  e.AddObject(std::move(owned));
  e.AddRoot(go.transform_);
  if (parent) go.transform_->SetParent(parent, false);
  // Set before waking, so that what runs then sees the final state; under an inactive parent the
  // object starts inactive too.
  go.activeInHierarchy_ = parent ? parent->gameObject().activeInHierarchy() : true;
  e.WakeAndEnable(go.transform_);
  return go;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  Engine& e = Engine::Current();
  std::string_view first = nameOrPath;
  std::string_view rest;
  bool isPath = false;
  // "a/b/c" splits into first "a", matched against root names, and rest "b/c", looked up below
  // that root.
  if (auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
    isPath = true;
    first = nameOrPath.substr(0, slash);
    rest = nameOrPath.substr(slash + 1);
  }
  for (GameObject* root : e.RootObjects()) {
    if (isPath) {
      if (root->name() != first) continue;
      Transform* t = root->transform().Find(rest);
      if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
      continue;
    }
    std::vector<Transform*> stack{&root->transform()};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      // Skips the whole subtree, since nothing under an inactive object is active in the
      // hierarchy.
      if (!t->gameObject().activeInHierarchy()) continue;
      if (t->gameObject().name() == nameOrPath) return &t->gameObject();
      // Pushed in reverse so the first child is popped first, giving depth-first order with
      // parents before children.
      for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
  }
  return nullptr;
}

Component* GameObject::Attach(std::unique_ptr<Component> component, bool wake) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  Engine& e = Engine::Current();
  e.RegisterBehaviour(c);
  if (wake) e.WakeAndEnable(c);
  return c;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  Transform* p = transform_->parent();
  RefreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
  Engine& e = Engine::Current();
  bool now = parentActive && activeSelf_;
  bool was = activeInHierarchy_;
  activeInHierarchy_ = now;
  if (now) {
    // By index, because a callback that adds a component may reallocate the vector; the size is
    // read again each round, so the newcomer is visited too.
    for (size_t i = 0; i < components_.size(); ++i) e.WakeAndEnable(components_[i].get());
  } else if (was) {
    for (size_t i = 0; i < components_.size(); ++i) e.Disable(components_[i].get(), true);
  }
  // Copy: callbacks may reparent children.
  std::vector<Transform*> kids = transform_->children();
  for (Transform* child : kids) child->gameObject().RefreshActive(activeInHierarchy_);
}

// ---------------------------------------------------------------- Component

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  Engine& e = Engine::Current();
  if (value) e.WakeAndEnable(this);
  else e.Disable(this, false);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy() && enabledCalled_; }

}  // namespace engine
