// Helpers shared by the UI tests: building canvases and rectangles, pointer
// events, and comparing world rectangles.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/ui.h"

namespace uitest {

using namespace engine;

inline RectTransform& RectOf(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// A rectangle of `size` anchored at its parent's centre, `pos` from it.
inline GameObject& MakeRect(const std::string& name, Transform* parent, Vector2 size = {100, 100},
                            Vector2 pos = {}) {
  GameObject& go = GameObject::CreateWith<RectTransform>(name, parent);
  RectOf(go).SetSizeDelta(size);
  RectOf(go).SetAnchoredPosition(pos);
  return go;
}

// A root overlay canvas scaled from 1080 x 2160, matching the width.
inline Canvas& MakeCanvas(const std::string& name = "Canvas", float matchWidthOrHeight = 0) {
  GameObject& go = GameObject::CreateWith<RectTransform>(name);
  auto* scaler = go.AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = matchWidthOrHeight;
  go.AddComponent<GraphicRaycaster>();
  Canvas* canvas = go.AddComponent<Canvas>();
  canvas->RefreshGeometry(true);
  return *canvas;
}

inline Image& MakeImage(const std::string& name, Transform* parent, Vector2 size, Vector2 pos = {}) {
  return *MakeRect(name, parent, size, pos).AddComponent<Image>();
}

inline PointerEventData PointerAt(Vector2 screen) {
  PointerEventData d;
  d.pointerId = 0;
  d.position = screen;
  d.pressPosition = screen;
  return d;
}

// The world-space bounding rectangle of a RectTransform (x and y).
inline Rect WorldRect(const RectTransform& rt) {
  Vector3 c[4];
  rt.GetWorldCorners(c);
  float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
  for (const Vector3& p : c) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float eps = 1e-3f) {
  EXPECT_NEAR(actual.xMin(), expected.xMin(), eps);
  EXPECT_NEAR(actual.yMin(), expected.yMin(), eps);
  EXPECT_NEAR(actual.xMax(), expected.xMax(), eps);
  EXPECT_NEAR(actual.yMax(), expected.yMax(), eps);
}

// The objects a raycast reports, in order.
inline std::vector<std::string> HitNames(GraphicRaycaster& raycaster, Vector2 screen) {
  std::vector<RaycastResult> results;
  raycaster.Raycast(PointerAt(screen), results);
  std::vector<std::string> names;
  for (const RaycastResult& r : results) names.push_back(r.gameObject->name());
  return names;
}

}  // namespace uitest
