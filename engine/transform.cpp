/*
 * Stores each node's pose relative to its parent and derives the world pose on demand. Local
 * writes go through MarkDirty, which flags the node and its whole subtree; the next world read
 * rebuilds the cached matrix and rotation, bringing the ancestors up to date first. World setters
 * convert into the parent's space and store a local value. Sibling order lives in the parent's
 * child list or, for nodes without a parent, in the engine's root list, and SetParent moves a node
 * between them.
 */
#include "engine/transform.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/serialize.h"

namespace engine {

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

// Leaves the node in no list and without a parent; SetParent attaches it again straight after.
// CurrentOrNull lets a root detach when no engine exists.
void Transform::DetachFromParent() {
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_->OnChildrenChanged();
    parent_ = nullptr;
  } else if (Engine* e = Engine::CurrentOrNull()) {
    e->RemoveRoot(this);
  }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (Transform* t = newParent; t; t = t->parent_)
    if (t == this) return;  // would make a cycle
  // The world pose depends on the old ancestors, so it is captured before any link changes.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  Engine& e = Engine::Current();
  if (newParent) {
    newParent->children_.push_back(this);
    newParent->OnChildrenChanged();
    gameObject().dontDestroyOnLoad_ = false;
  } else {
    e.AddRoot(this);
  }
  if (worldPositionStays) {
    if (newParent) {
      localPosition_ = newParent->InverseTransformPoint(wp);
      localRotation_ = (Quaternion::Inverse(newParent->rotation()) * wr).normalized();
      Vector3 ps = newParent->lossyScale();
      // World scale 2 under a parent scale of 4 becomes local 0.5; a parent axis near zero keeps
      // the world value instead of dividing.
      auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
      localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  // Needed even when the local pose is kept, since the ancestors behind the cached world pose have
  // changed.
  MarkDirty();
  bool parentActive = newParent ? newParent->gameObject().activeInHierarchy() : true;
  if (parentActive != gameObject().activeInHierarchy() || (gameObject().activeSelf() && parentActive))
    gameObject().RefreshActive(parentActive);
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  std::vector<Transform*> roots;
  if (parent_) {
    list = &parent_->children_;
  } else {
    roots = Engine::Current().roots();
    list = &roots;
  }
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? -1 : static_cast<int>(it - list->begin());
}

// The index counts positions after the node has been taken out: moving a to 1 in [a, b, c] gives
// [b, a, c]. Out-of-range values are clamped to the ends.
void Transform::SetSiblingIndex(int index) {
  std::vector<Transform*>& list = parent_ ? parent_->children_ : Engine::Current().roots();
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  if (parent_) parent_->OnChildrenChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

// Takes one name per step, first match in child order. An empty path returns this node, and one
// failed step returns null for the whole path.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* ch : cur->children_)
      if (ch->gameObject().name() == part) {
        next = ch;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* ch : children_) {
    if (ch->gameObject().name() == name) return ch;
    if (Transform* t = ch->FindDeep(name)) return t;
  }
  return nullptr;
}

// Doesn't stop at nodes already dirty, so OnTransformChanged reaches every descendant on each
// change.
void Transform::MarkDirty() {
  // Recursion rather than a work list: hierarchies are shallow and this runs
  // on every pose write, so it must not allocate.
  dirty_ = true;
  OnTransformChanged();
  for (Transform* c : children_) c->MarkDirty();
}

// Recursion stops at the first clean ancestor. A const read may write the mutable cache, so
// simultaneous reads from several threads need outside locking.
const Matrix4x4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
      world_ = parent_->localToWorldMatrix() * local;
      worldRotation_ = (parent_->rotation() * localRotation_).normalized();
    } else {
      world_ = local;
      worldRotation_ = localRotation_;
    }
    dirty_ = false;
  }
  return world_;
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q.normalized();
  MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkDirty();
}

Vector3 Transform::position() const {
  const Matrix4x4& m = localToWorldMatrix();
  return {m.m[0][3], m.m[1][3], m.m[2][3]};
}

void Transform::SetPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkDirty();
}

Quaternion Transform::rotation() const {
  // Called for its side effect: it refreshes worldRotation_ when dirty.
  localToWorldMatrix();
  return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
  localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
  MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

// Multiplies scales axis by axis and ignores rotation, so it is approximate when a rotated child
// sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
  return s;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  // Undo translation, rotation and scale step by step; exact for the usual
  // non-skewed hierarchies and far cheaper than a matrix inverse.
  Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector3 d = Quaternion::Inverse(localRotation_) * (local - localPosition_);
  // With position 1 and scale 2, point 5 maps to 2; an axis of zero scale yields 0 rather than
  // infinity.
  auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
  return {div(d.x, localScale_.x), div(d.y, localScale_.y), div(d.z, localScale_.z)};
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulers, bool worldSpace) {
  Quaternion r = Quaternion::Euler(eulers);
  // Multiplying on the left turns about world axes, on the right about the node's own axes.
  if (worldSpace) SetRotation(r * rotation());
  else SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 dir = worldPoint - position();
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::Serialize(Archive& ar) {
  Vector3 p = localPosition_, s = localScale_;
  Vector3 e = localRotation_.eulerAngles();
  Quaternion q = localRotation_;
  ar("position", p);
  ar("scale", s);
  if (ar.reading()) {
    // Without a stored rotation the quaternion is kept as it is, with no round trip through Euler
    // angles.
    if (ar.has("rotation")) {
      ar("rotation", e);
      q = Quaternion::Euler(e);
    }
    localPosition_ = p;
    localScale_ = s;
    localRotation_ = q;
    MarkDirty();
  } else {
    ar("rotation", e);
  }
}

}  // namespace engine
