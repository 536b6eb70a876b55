// Automatic layout: elements report minimum, preferred and flexible sizes;
// controllers (layout groups, size fitters) set rectangles from them.
//
// A rebuild runs in four passes over a layout root: horizontal sizes are
// gathered children first, then horizontal rectangles are set parents first,
// then the same for the vertical axis. Roots are rebuilt when marked dirty
// (children added, removed, shown, hidden or resized) and when a controller
// sees that its inputs changed; the first canvas does this in its late update.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/component.h"

namespace engine {

class RectTransform;

// Something that has layout sizes. Negative values mean "no opinion".
struct ILayoutElement {
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return 0; }
  virtual float preferredWidth() const { return 0; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return 0; }
  virtual float preferredHeight() const { return 0; }
  virtual float flexibleHeight() const { return -1; }
  // Among the elements of one object, the highest priority with an opinion wins.
  virtual int layoutPriority() const { return 0; }
};

// Sets rectangles during a rebuild.
struct ILayoutController {
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};
// Controls its children's rectangles.
struct ILayoutGroup : ILayoutController {};
// Controls its own rectangle; runs before the object's groups.
struct ILayoutSelfController : ILayoutController {};
// An element that may ask its parent group to leave it alone.
struct ILayoutIgnorer {
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

// Overrides the sizes other elements on its object report.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
  TN_COMPONENT(LayoutElement)
 public:
  bool ignoreLayout() const override { return ignoreLayout_; }
  void SetIgnoreLayout(bool v);
  float minWidth() const override { return minWidth_; }
  float minHeight() const override { return minHeight_; }
  float preferredWidth() const override { return preferredWidth_; }
  float preferredHeight() const override { return preferredHeight_; }
  float flexibleWidth() const override { return flexibleWidth_; }
  float flexibleHeight() const override { return flexibleHeight_; }
  int layoutPriority() const override { return layoutPriority_; }
  void SetMinWidth(float v);
  void SetMinHeight(float v);
  void SetPreferredWidth(float v);
  void SetPreferredHeight(float v);
  void SetFlexibleWidth(float v);
  void SetFlexibleHeight(float v);
  void SetLayoutPriority(int v);

  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& archive) override;

 private:
  void SetDirty();
  bool ignoreLayout_ = false;
  float minWidth_ = -1, minHeight_ = -1;
  float preferredWidth_ = -1, preferredHeight_ = -1;
  float flexibleWidth_ = -1, flexibleHeight_ = -1;
  int layoutPriority_ = 1;
};

// The sizes an object's enabled layout elements report, axis 0 horizontal.
namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, int axis);
// At least the minimum size.
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
inline float GetMinWidth(const RectTransform& r) { return GetMinSize(r, 0); }
inline float GetMinHeight(const RectTransform& r) { return GetMinSize(r, 1); }
inline float GetPreferredWidth(const RectTransform& r) { return GetPreferredSize(r, 0); }
inline float GetPreferredHeight(const RectTransform& r) { return GetPreferredSize(r, 1); }
inline float GetFlexibleWidth(const RectTransform& r) { return GetFlexibleSize(r, 0); }
inline float GetFlexibleHeight(const RectTransform& r) { return GetFlexibleSize(r, 1); }
// Whether an enabled ILayoutIgnorer on the object asks to be left out.
bool IgnoresLayout(const RectTransform& rect);
}  // namespace LayoutUtility

// Base of the components that drive rectangles (groups and fitters). Enabled
// drivers are watched: when the hash of their inputs changes they are marked
// for rebuild.
class LayoutDriver : public Component {
 public:
  RectTransform* rectTransform() const;
  // Marks this driver's layout for rebuild.
  void SetDirty();
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Everything the driven rectangles depend on (settings, child sizes...).
  virtual size_t InputHash() const = 0;

 private:
  friend class LayoutRebuilder;
  size_t lastHash_ = 0;
};

class LayoutRebuilder {
 public:
  // Rebuilds the layout below (and of) `root` now.
  static void ForceRebuildLayoutImmediate(RectTransform& root);
  // Marks the layout that `rect` belongs to: the topmost chain of layout
  // groups above it, or itself when it has a controller of its own.
  static void MarkLayoutForRebuild(RectTransform& rect);
  // Rebuilds every marked root and every root whose drivers' inputs changed.
  static void RebuildDirty();
  static bool isRebuilding();

 private:
  friend class LayoutDriver;
  static void Rebuild(RectTransform& root);
  static void Watch(LayoutDriver* driver);
  static void Unwatch(LayoutDriver* driver);
};

// Hash helper for InputHash implementations (floats by their bits).
template <class T>
size_t HashCombine(size_t seed, const T& v) {
  size_t h;
  if constexpr (std::is_same_v<T, float>) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    h = bits;
  } else {
    h = std::hash<T>{}(v);
  }
  return seed ^ (h + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

}  // namespace engine
