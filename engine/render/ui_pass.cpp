#include "engine/render/ui_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::render {
namespace {

PixelRect Intersect(PixelRect a, PixelRect b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

const Canvas* EnabledCanvasOn(const GameObject& go) {
  for (Canvas* c : go.GetComponents<Canvas>())
    if (c->enabled()) return c;
  return nullptr;
}

// Whether the graphics of a sorting group (a root canvas or a nested one
// that sorts itself) draw in this camera (nullptr: the overlay).
bool DrawsIn(const Canvas& group, const Camera* camera) {
  const Canvas* root = group.rootCanvas();
  switch (root->renderMode) {
    case RenderMode::ScreenSpaceOverlay:
      return camera == nullptr;
    case RenderMode::ScreenSpaceCamera: {
      const Camera* own = root->screenCamera();
      return own ? own == camera : camera == nullptr;
    }
    case RenderMode::WorldSpace:
      return camera && (camera->cullingMask & (1u << (root->gameObject().layer() & 31)));
  }
  return false;
}

}  // namespace

Vector2 UiPass::Projection::ToPixels(Vector3 p) const {
  Vector4 c = viewProjection * Vector4(p.x, p.y, p.z, 1);
  float w = std::fabs(c.w) > 1e-6f ? c.w : 1e-6f;
  return {viewport.x + (c.x / w * 0.5f + 0.5f) * viewport.width,
          viewport.y + (c.y / w * 0.5f + 0.5f) * viewport.height};
}

UiPass::UiPass(const std::string& fontPath)
    : font_(Font::Load(fontPath)), atlas_(std::make_unique<GlyphAtlas>(font_)) {
  Fonts::SetMetrics(font_);
}

UiPass::~UiPass() {
  if (Fonts::metrics() == font_.get()) Fonts::SetMetrics(nullptr);
}

void UiPass::Build(const Camera* camera, const Projection& projection) {
  std::vector<const Canvas*> groups;
  for (const Canvas* c : Canvas::All())
    if (c->isActiveAndEnabled() && (c->overrideSorting || c->isRootCanvas()) && DrawsIn(*c, camera))
      groups.push_back(c);
  std::stable_sort(groups.begin(), groups.end(), [](const Canvas* a, const Canvas* b) {
    return a->effectiveSortingOrder() < b->effectiveSortingOrder();
  });
  for (int attempt = 0; attempt < 2; ++attempt) {
    batcher_.Clear();
    for (const Canvas* c : groups) BuildCanvas(*c, projection);
    if (!atlas_->full()) break;
    // Too many glyphs at once: start the atlas afresh with this frame's.
    atlas_->Clear();
  }
}

void UiPass::BuildCanvas(const Canvas& canvas, const Projection& projection) {
  Walk(canvas.transform(), canvas, Clip(), projection);
}

void UiPass::Walk(const Transform& t, const Canvas& group, Clip clip, const Projection& projection) {
  const GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  if (&t != &group.transform())
    if (const Canvas* nested = EnabledCanvasOn(go); nested && nested->overrideSorting) return;
  // Rectangle masks clip their own graphics too; masks only what is below them.
  auto narrow = [&](Clip& c, const RectTransform& rt, Rect local) {
    Vector3 corners[4] = {{local.xMin(), local.yMin(), 0},
                          {local.xMin(), local.yMax(), 0},
                          {local.xMax(), local.yMax(), 0},
                          {local.xMax(), local.yMin(), 0}};
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
      Vector2 p = projection.ToPixels(rt.TransformPoint(corners[i]));
      x0 = i ? std::min(x0, p.x) : p.x;
      y0 = i ? std::min(y0, p.y) : p.y;
      x1 = i ? std::max(x1, p.x) : p.x;
      y1 = i ? std::max(y1, p.y) : p.y;
    }
    int ix0 = static_cast<int>(std::lround(x0)), iy0 = static_cast<int>(std::lround(y0));
    PixelRect r{ix0, iy0, std::max(0, static_cast<int>(std::lround(x1)) - ix0),
                std::max(0, static_cast<int>(std::lround(y1)) - iy0)};
    c.rect = c.on ? Intersect(c.rect, r) : r;
    c.on = true;
  };
  const auto* rt = dynamic_cast<const RectTransform*>(&t);
  if (rt)
    for (RectMask2D* m : go.GetComponents<RectMask2D>())
      if (m->enabled()) narrow(clip, *rt, m->paddedRect());
  AddGraphicsOf(t, group, clip, projection);
  if (rt)
    for (Mask* m : go.GetComponents<Mask>())
      if (m->enabled()) narrow(clip, *rt, rt->rect());
  for (const Transform* child : t.children()) Walk(*child, group, clip, projection);
}

void UiPass::AddGraphicsOf(const Transform& t, const Canvas&, const Clip& clip,
                           const Projection& projection) {
  const std::vector<Graphic*>* graphics = Graphic::EnabledOn(t.gameObject());
  if (!graphics || graphics->empty()) return;
  if (clip.on && (clip.rect.width <= 0 || clip.rect.height <= 0)) return;
  for (Mask* m : t.gameObject().GetComponents<Mask>())
    if (m->enabled() && !m->showMaskGraphic) return;
  const auto* rt = dynamic_cast<const RectTransform*>(&t);
  if (!rt) return;
  const PixelRect* scissor = clip.on ? &clip.rect : nullptr;
  const Matrix4x4& m = rt->localToWorldMatrix();
  for (const Graphic* g : *graphics) {
    shape_.Clear();
    if (const auto* text = dynamic_cast<const Text*>(g)) {
      Color tint = text->rendererColor();
      tint.a *= CanvasGroup::GetGroupAlpha(t);
      if (tint.a <= 0) continue;
      Vector2 o = projection.ToPixels(rt->TransformPoint({0, 0, 0}));
      Vector2 x = projection.ToPixels(rt->TransformPoint({1, 0, 0}));
      Vector2 y = projection.ToPixels(rt->TransformPoint({0, 1, 0}));
      float ppu = std::max((x - o).magnitude(), (y - o).magnitude());
      TextShape(*text, *atlas_, Mathf::Clamp(ppu, 0.05f, 64.0f), shape_);
      batcher_.Add(shape_, m, tint, atlas_->texture().get(), scissor);
      continue;
    }
    Color color = g->drawColor();
    if (color.a <= 0) continue;
    if (const auto* image = dynamic_cast<const Image*>(g)) {
      ImageShape(*image, rt->rect(), shape_);
      const Sprite* sprite = image->sprite().get();
      batcher_.Add(shape_, m, color, sprite ? sprite->texture().get() : nullptr, scissor);
    } else if (const auto* raw = dynamic_cast<const RawImage*>(g)) {
      RawImageShape(*raw, rt->rect(), shape_);
      batcher_.Add(shape_, m, color, raw->texture().get(), scissor);
    }
  }
}

void UiPass::DrawOverlay(RenderContext& ctx, int width, int height) {
  Projection p{QuadDrawer::PixelProjection(width, height), {0, 0, width, height}};
  Build(nullptr, p);
  if (batcher_.batches().empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  drawer_.Draw(ctx, batcher_, p.viewProjection, p.viewport);
  glDisable(GL_SCISSOR_TEST);
}

void UiPass::DrawInCamera(RenderContext& ctx, const Camera& camera) {
  Projection p{ctx.viewProjection, {ctx.viewportX, ctx.viewportY, ctx.viewportWidth, ctx.viewportHeight}};
  Build(&camera, p);
  if (batcher_.batches().empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  drawer_.Draw(ctx, batcher_, p.viewProjection, p.viewport);
}

}  // namespace engine::render
