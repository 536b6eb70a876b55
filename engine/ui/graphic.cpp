/*
 * Holds the state shared by drawable UI components and answers questions about their canvas, draw
 * order, clipping and raycast vetoes. These answers are computed on each call by walking up the
 * parents, so they follow changes in the hierarchy without being told. Enabled graphics are listed
 * per object in a registry that OnEnable and OnDisable keep up to date with raw pointers. Visual
 * changes bump a revision counter, while layout changes go to the layout rebuilder.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <unordered_map>

#include "engine/game_object.h"
#include "engine/serialize.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// World-space bounding rectangle of a local rectangle of `t`.
Rect WorldBounds(const Transform& t, const Rect& local) {
  // All four corners are transformed because a rotated rectangle can have its extremes at any of
  // them.
  const Matrix4x4& m = t.localToWorldMatrix();
  Vector3 corners[4] = {{local.xMin(), local.yMin(), 0},
                        {local.xMin(), local.yMax(), 0},
                        {local.xMax(), local.yMax(), 0},
                        {local.xMax(), local.yMin(), 0}};
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int i = 0; i < 4; ++i) {
    Vector3 w = m.MultiplyPoint3x4(corners[i]);
    // The first corner replaces the initial zeros, which would otherwise pull the bounds towards
    // the world origin.
    x0 = i ? std::min(x0, w.x) : w.x;
    y0 = i ? std::min(y0, w.y) : w.y;
    x1 = i ? std::max(x1, w.x) : w.x;
    y1 = i ? std::max(y1, w.y) : w.y;
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Rectangles that do not meet give a maximum below the minimum: x ranges 0..10 and 20..30 yield 20
// and 10. IsClipped reads such a result as nothing visible.
Rect Intersect(const Rect& a, const Rect& b) {
  return Rect::MinMaxRect(std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin()),
                          std::min(a.xMax(), b.xMax()), std::min(a.yMax(), b.yMax()));
}

// Calls fn(worldRect) for every clipping rectangle that applies to `self`:
// rectangle masks at or above it and masks strictly above it, up to its
// root or sorting canvas.
template <class Fn>
void ForEachClip(const Transform& self, Fn&& fn) {
  for (const Transform* t = &self; t; t = t->parent()) {
    const GameObject& go = t->gameObject();
    for (RectMask2D* m : go.GetComponents<RectMask2D>())
      if (m->isActiveAndEnabled()) fn(WorldBounds(*t, m->paddedRect()));
    // A Mask clips what lies below it but not the graphic on its own object, unlike a RectMask2D.
    if (t != &self)
      for (Mask* m : go.GetComponents<Mask>())
        if (m->isActiveAndEnabled())
          if (RectTransform* rt = m->rectTransform()) fn(WorldBounds(*t, rt->rect()));
    // Tested after the masks, so those on the canvas object itself still clip.
    bool stop = false;
    for (Canvas* c : go.GetComponents<Canvas>())
      if (c->enabled() && (c->overrideSorting || c->isRootCanvas())) stop = true;
    if (stop) break;
  }
}

// Enabled graphics by object: the raycaster and the draw order look graphics
// up here instead of casting every component of every object.
std::unordered_map<const GameObject*, std::vector<Graphic*>>& Registry() {
  static std::unordered_map<const GameObject*, std::vector<Graphic*>> registry;
  return registry;
}

}  // namespace

RectTransform* Graphic::rectTransform() const {
  // The separate flag lets a failed cast be remembered too, since nullptr alone would look like a
  // lookup not yet made.
  if (!rectKnown_) {
    rect_ = dynamic_cast<RectTransform*>(&transform());
    rectKnown_ = true;
  }
  return rect_;
}

const std::vector<Graphic*>* Graphic::EnabledOn(const GameObject& go) {
  auto it = Registry().find(&go);
  return it == Registry().end() ? nullptr : &it->second;
}

Canvas* Graphic::canvas() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    for (Canvas* c : t->gameObject().GetComponents<Canvas>())
      if (c->enabled()) return c;
  return nullptr;
}

void Graphic::SetColor(Color c) {
  color_ = c;
  SetVerticesDirty();
}

void Graphic::CrossFadeColor(Color target, float, bool, bool useAlpha) {
  // Without useAlpha the present alpha stays, so a colour tint does not undo an earlier
  // CrossFadeAlpha.
  rendererColor_ = useAlpha ? target : Color(target.r, target.g, target.b, rendererColor_.a);
  SetVerticesDirty();
}

void Graphic::CrossFadeAlpha(float alpha, float, bool) {
  rendererColor_.a = alpha;
  SetVerticesDirty();
}

Color Graphic::drawColor() const {
  // The factors multiply: a colour alpha of 0.8, a renderer alpha of 0.5 and a group alpha of 0.5
  // draw at 0.2.
  return {color_.r * rendererColor_.r, color_.g * rendererColor_.g, color_.b * rendererColor_.b,
          color_.a * rendererColor_.a * CanvasGroup::GetGroupAlpha(transform())};
}

int Graphic::depth() const {
  if (!isActiveAndEnabled()) return -1;
  Canvas* c = canvas();
  if (!c) return -1;
  // Builds the root canvas's whole draw order and searches it on each call, so avoid calling this
  // once per graphic in a loop.
  std::vector<Graphic*> order = c->rootCanvas()->GetGraphicsInDrawOrder();
  auto it = std::find(order.begin(), order.end(), this);
  return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
  if (!isActiveAndEnabled()) return false;
  bool ignoreParentGroups = false;
  bool continueTraversal = true;
  // The flag is read when the loop advances, so the remaining components on an overriding canvas's
  // object still get their say before the walk ends.
  for (const Transform* t = &transform(); t; t = continueTraversal ? t->parent() : nullptr) {
    for (auto& comp : t->gameObject().components()) {
      if (auto* c = dynamic_cast<Canvas*>(comp.get()); c && c->enabled() && c->overrideSorting)
        continueTraversal = false;
      auto* filter = dynamic_cast<ICanvasRaycastFilter*>(comp.get());
      if (!filter) continue;
      if (auto* group = dynamic_cast<CanvasGroup*>(comp.get())) {
        if (!group->enabled() || ignoreParentGroups) continue;
        // Set before the group's own test below, which still runs: the group silences the ones met
        // after it, not itself.
        if (group->ignoreParentGroups) ignoreParentGroups = true;
      }
      if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    }
  }
  return true;
}

bool Graphic::hasClipRect() const {
  bool any = false;
  ForEachClip(transform(), [&](const Rect&) { any = true; });
  return any;
}

Rect Graphic::clipRect() const {
  bool first = true;
  Rect clip;
  ForEachClip(transform(), [&](const Rect& r) {
    // The first rectangle is taken whole, because intersecting with the default one would distort
    // the result. With no clips the default Rect is returned, so callers check hasClipRect first.
    clip = first ? r : Intersect(clip, r);
    first = false;
  });
  return clip;
}

bool Graphic::IsClipped() const {
  if (!hasClipRect()) return false;
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  Rect clip = clipRect();
  if (clip.width <= 0 || clip.height <= 0) return true;
  return !WorldBounds(*rt, rt->rect()).Overlaps(clip);
}

void Graphic::SetLayoutDirty() {
  // Not yet woken (being read from a prefab): the wake marks the layout.
  if (!awoken()) return;
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void Graphic::OnEnable() {
  Registry()[&gameObject()].push_back(this);
  SetLayoutDirty();
  SetVerticesDirty();
}

void Graphic::OnDisable() {
  auto it = Registry().find(&gameObject());
  if (it != Registry().end()) {
    std::erase(it->second, this);
    // Removing the empty list keeps EnabledOn's promise of nullptr when no graphic is enabled.
    if (it->second.empty()) Registry().erase(it);
  }
  SetLayoutDirty();
  SetVerticesDirty();
}

// The renderer colour is transition state and is not saved.
void Graphic::Serialize(Archive& ar) {
  ar("color", color_);
  ar("raycastTarget", raycastTarget);
  ar("raycastPadding", raycastPadding);
}

}  // namespace engine
