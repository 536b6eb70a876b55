// Helpers for the UI, text and sprite drawing tests: the renderer fixture
// with the sprite, particle and UI passes, and builders for canvases and
// graphics in screen pixels.
#pragma once

#include <string>

#include "engine/render/passes.h"
#include "engine/ui/ui.h"
#include "render_fixture.h"

namespace rendertest {

inline RectTransform& RectOf(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// An overlay canvas at scale 1: canvas units are screen pixels.
inline Canvas& MakeOverlayCanvas(const std::string& name = "Canvas") {
  GameObject& go = GameObject::CreateWith<RectTransform>(name);
  Canvas* canvas = go.AddComponent<Canvas>();
  canvas->RefreshGeometry(true);
  return *canvas;
}

// A rectangle whose lower-left corner is `rect.x, rect.y` from the parent's
// lower-left corner.
inline GameObject& MakeRectAt(const std::string& name, Transform& parent, Rect rect) {
  GameObject& go = GameObject::CreateWith<RectTransform>(name, &parent);
  RectOf(go).SetPlacement({0, 0}, {0, 0}, {0, 0}, {rect.x, rect.y}, {rect.width, rect.height});
  return go;
}

inline Image& MakeImageAt(const std::string& name, Transform& parent, Rect rect, Color color) {
  auto* image = MakeRectAt(name, parent, rect).AddComponent<Image>();
  image->SetColor(color);
  return *image;
}

class UiRenderFixture : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    render::AddDefaultPasses(*renderer);
  }
  // Counts pixels of `frame` inside (or outside) a rectangle that match.
  template <class Pred>
  static int Count(const Texture2D& frame, Rect r, bool inside, Pred pred) {
    int n = 0;
    for (int y = 0; y < frame.height(); ++y)
      for (int x = 0; x < frame.width(); ++x)
        if (r.Contains({x + 0.5f, y + 0.5f}) == inside && pred(frame.GetPixel32(x, y))) ++n;
    return n;
  }
};

}  // namespace rendertest
