/*
 * Decides which layout roots need a rebuild and runs the layout passes over them. Explicit marks
 * and changed driver hashes end up in one shared list of roots, which RebuildDirty filters, orders
 * by depth and rebuilds one at a time. Within a rebuild, the enabled layout elements of an object
 * are reduced to one number per size by priority, and controllers turn those numbers into
 * rectangles. Marks that arrive while a rebuild runs are dropped, so controllers can move
 * rectangles without queueing more work.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <climits>

#include "engine/game_object.h"
#include "engine/serialize.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

struct RebuilderState {
  std::vector<LayoutDriver*> drivers;  // enabled drivers; each removes itself when disabled
  // Kept free of duplicates by MarkLayoutForRebuild. Entries may die or go inactive while they
  // wait, so RebuildDirty checks them before use.
  std::vector<Ref<RectTransform>> dirtyRoots;
  bool rebuilding = false;
};
RebuilderState& State() {
  static RebuilderState state;
  return state;
}

template <class I>
bool HasEnabled(const GameObject& go) {
  for (auto& c : go.components())
    if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

template <class I>
std::vector<I*> Enabled(const GameObject& go) {
  std::vector<I*> out;
  for (auto& c : go.components())
    if (auto* i = dynamic_cast<I*>(c.get()); i && c->isActiveAndEnabled()) out.push_back(i);
  return out;
}

// The highest priority wins; on equal priority the larger value does. With 80 reported at priority
// 0, a LayoutElement at priority 1 set to 50 gives 50, but left at -1 it gives 80. The fallback is
// returned when no enabled element has an opinion.
float GetLayoutProperty(const RectTransform& rect, float (ILayoutElement::*getter)() const, float fallback) {
  float result = fallback;
  int maxPriority = INT_MIN;
  for (auto& c : rect.gameObject().components()) {
    auto* e = dynamic_cast<ILayoutElement*>(c.get());
    if (!e || !c->isActiveAndEnabled()) continue;
    int priority = e->layoutPriority();
    if (priority < maxPriority) continue;
    float value = (e->*getter)();
    // Skipped before maxPriority is raised, so an element without an opinion does not hide those
    // of lower priority.
    if (value < 0) continue;
    if (priority > maxPriority) {
      result = value;
      maxPriority = priority;
    } else if (value > result) {
      result = value;
    }
  }
  return result;
}

// Sizes are gathered bottom up: a group's sizes depend on its children's.
// Other elements (images, texts) size themselves, so only groups recurse.
void PerformLayoutCalculation(RectTransform& rect, int axis) {
  std::vector<ILayoutElement*> elements;
  bool group = false;
  for (auto& c : rect.gameObject().components()) {
    if (auto* e = dynamic_cast<ILayoutElement*>(c.get()); e && c->isActiveAndEnabled()) elements.push_back(e);
    // Unlike the element list, this also counts a disabled group, so the sizes below it are still
    // gathered.
    group = group || dynamic_cast<ILayoutGroup*>(c.get());
  }
  if (group)
    for (int i = 0; i < rect.childCount(); ++i)
      if (auto* child = dynamic_cast<RectTransform*>(rect.GetChild(i)))
        PerformLayoutCalculation(*child, axis);
  for (ILayoutElement* e : elements) {
    if (axis == 0)
      e->CalculateLayoutInputHorizontal();
    else
      e->CalculateLayoutInputVertical();
  }
}

// Rectangles are set top down: children are placed inside their parent's.
void PerformLayoutControl(RectTransform& rect, int axis) {
  std::vector<ILayoutController*> controllers = Enabled<ILayoutController>(rect.gameObject());
  // The descent ends at an object without an enabled controller. A layout further down is marked
  // and rebuilt as a root of its own.
  if (controllers.empty()) return;
  auto run = [axis](ILayoutController* c) {
    if (axis == 0)
      c->SetLayoutHorizontal();
    else
      c->SetLayoutVertical();
  };
  // Self controllers may resize this object, so they run before the groups that divide its space
  // among the children.
  for (ILayoutController* c : controllers)
    if (dynamic_cast<ILayoutSelfController*>(c)) run(c);
  for (ILayoutController* c : controllers)
    if (!dynamic_cast<ILayoutSelfController*>(c)) run(c);
  for (int i = 0; i < rect.childCount(); ++i)
    if (auto* child = dynamic_cast<RectTransform*>(rect.GetChild(i))) PerformLayoutControl(*child, axis);
}

// The number of ancestors: 0 without a parent, 2 for a grandchild of the scene's top.
int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

// ---------------------------------------------------------------- LayoutUtility

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0);
}

// An object with minimum 100 and preferred 60 gets 100, so callers can rely on preferred not being
// below minimum.
float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  float min = GetMinSize(rect, axis);
  float preferred = GetLayoutProperty(
      rect, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0);
  return std::max(min, preferred);
}

// Negative reports are skipped and the fallback is 0, so the result is not negative even when
// elements report -1.
float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight,
                           0);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
  for (auto& c : rect.gameObject().components())
    if (auto* i = dynamic_cast<ILayoutIgnorer*>(c.get()); i && c->isActiveAndEnabled() && i->ignoreLayout())
      return true;
  return false;
}

// ---------------------------------------------------------------- LayoutRebuilder

bool LayoutRebuilder::isRebuilding() { return State().rebuilding; }

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  RebuilderState& s = State();
  // Controllers change rectangles during a rebuild; marking then would schedule the same layout
  // again.
  if (s.rebuilding) return;
  RectTransform* root = &rect;
  for (auto* p = dynamic_cast<RectTransform*>(rect.parent()); p;
       p = dynamic_cast<RectTransform*>(p->parent())) {
    // Climbs while the direct parent has an enabled group. For group A holding group B holding a
    // text, a mark on the text reaches A; a plain object between A and B stops it at B.
    if (!HasEnabled<ILayoutGroup>(p->gameObject())) break;
    root = p;
  }
  // Neither a parent group nor a controller of its own: no layout depends on this rectangle.
  if (root == &rect && !HasEnabled<ILayoutController>(rect.gameObject())) return;
  for (const Ref<RectTransform>& r : s.dirtyRoots)
    if (r.get() == root) return;
  s.dirtyRoots.emplace_back(root);
}

void LayoutRebuilder::Rebuild(RectTransform& root) {
  RebuilderState& s = State();
  s.rebuilding = true;
  // Clears the flag on leaving the function, even by an exception. A flag left set would block
  // later marks and rebuilds.
  struct Reset {
    ~Reset() { State().rebuilding = false; }
  } reset;
  // The horizontal axis is finished before the vertical one starts, because heights may depend on
  // final widths, as a grid's row count does.
  PerformLayoutCalculation(root, 0);
  PerformLayoutControl(root, 0);
  PerformLayoutCalculation(root, 1);
  PerformLayoutControl(root, 1);
  // Setting rectangles changes the very inputs the drivers hash. Storing the hashes afterwards
  // keeps the next RebuildDirty from taking this rebuild's own results for a change.
  for (LayoutDriver* d : s.drivers)
    if (RectTransform* rt = d->rectTransform(); rt && rt->IsChildOf(root)) d->lastHash_ = d->InputHash();
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  if (State().rebuilding) return;
  Rebuild(root);
}

void LayoutRebuilder::RebuildDirty() {
  RebuilderState& s = State();
  if (s.rebuilding) return;
  // Walks a copy, so the loop stays valid if the watched list changes meanwhile.
  std::vector<LayoutDriver*> drivers = s.drivers;
  for (LayoutDriver* d : drivers)
    if (d->InputHash() != d->lastHash_)
      if (RectTransform* rt = d->rectTransform()) MarkLayoutForRebuild(*rt);
  if (s.dirtyRoots.empty()) return;
  std::vector<std::pair<int, RectTransform*>> roots;
  // Dead and inactive roots are dropped, not kept for later; a driver marks its layout again in
  // OnEnable.
  for (const Ref<RectTransform>& r : s.dirtyRoots)
    if (RectTransform* rt = r.get(); rt && !rt->isDestroying() && rt->gameObject().activeInHierarchy())
      roots.emplace_back(Depth(*rt), rt);
  s.dirtyRoots.clear();
  // Outer roots first, so that nested roots see their final rectangles.
  std::stable_sort(roots.begin(), roots.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [depth, rt] : roots) Rebuild(*rt);
}

void LayoutRebuilder::Watch(LayoutDriver* driver) { State().drivers.push_back(driver); }

void LayoutRebuilder::Unwatch(LayoutDriver* driver) {
  auto& d = State().drivers;
  d.erase(std::remove(d.begin(), d.end(), driver), d.end());
}

// ---------------------------------------------------------------- LayoutDriver

RectTransform* LayoutDriver::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

void LayoutDriver::SetDirty() {
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void LayoutDriver::OnEnable() {
  LayoutRebuilder::Watch(this);
  SetDirty();
}

// Unwatched first, so the list holds no pointer to a disabled driver. The mark then lets a
// surrounding group lay out without it.
void LayoutDriver::OnDisable() {
  LayoutRebuilder::Unwatch(this);
  SetDirty();
}

// ---------------------------------------------------------------- LayoutElement

void LayoutElement::SetDirty() {
  // A LayoutElement is not watched through a hash as drivers are, so its changes reach the layout
  // through this mark.
  if (auto* rt = dynamic_cast<RectTransform*>(&transform())) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void LayoutElement::OnEnable() { SetDirty(); }
void LayoutElement::OnDisable() { SetDirty(); }

// Setting the value a field already has marks nothing, so callers may set sizes repeatedly without
// causing rebuilds.
#define TN_LAYOUT_SETTER(Name, field, Type) \
  void LayoutElement::Set##Name(Type v) {   \
    if (field == v) return;                 \
    field = v;                              \
    SetDirty();                             \
  }
TN_LAYOUT_SETTER(IgnoreLayout, ignoreLayout_, bool)
TN_LAYOUT_SETTER(MinWidth, minWidth_, float)
TN_LAYOUT_SETTER(MinHeight, minHeight_, float)
TN_LAYOUT_SETTER(PreferredWidth, preferredWidth_, float)
TN_LAYOUT_SETTER(PreferredHeight, preferredHeight_, float)
TN_LAYOUT_SETTER(FlexibleWidth, flexibleWidth_, float)
TN_LAYOUT_SETTER(FlexibleHeight, flexibleHeight_, float)
TN_LAYOUT_SETTER(LayoutPriority, layoutPriority_, int)
#undef TN_LAYOUT_SETTER

void LayoutElement::Serialize(Archive& ar) {
  ar("ignoreLayout", ignoreLayout_);
  ar("minWidth", minWidth_);
  ar("minHeight", minHeight_);
  ar("preferredWidth", preferredWidth_);
  ar("preferredHeight", preferredHeight_);
  ar("flexibleWidth", flexibleWidth_);
  ar("flexibleHeight", flexibleHeight_);
  ar("layoutPriority", layoutPriority_);
}

}  // namespace engine
