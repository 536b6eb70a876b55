/*
 * Turns canvases into batched triangles and draws them, either over the finished frame or inside a
 * camera. Build picks and sorts the sorting groups; BuildCanvas walks one group's transform tree,
 * where graphics and particles are staged as items in world space, and Flush reorders those items
 * into the batcher that the draw methods read. The staging buffer and item list are members reused
 * from canvas to canvas, so BuildCanvas resets them and sets the canvas matrix before the walk.
 * Clip rectangles are worked out in target pixels during the walk, so Build needs the projection
 * that the drawing will use.
 */
#include "engine/render/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/particle_system.h"
#include "engine/render/particle_pass.h"
#include "engine/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::render {
namespace {

// Rectangles that do not meet give a size of 0, never a negative one: spans 0..10 and 20..30 give
// x0 = 20, x1 = 10 and a width of max(0, -10) = 0. The walk relies on this to skip graphics that
// are clipped away.
PixelRect Intersect(PixelRect a, PixelRect b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Component type names are compared by text: the same name may sit at
// different addresses in different libraries.
bool Is(const char* type, const char* name) { return type == name || std::strcmp(type, name) == 0; }

// Whether the graphics of a sorting group (a root canvas or a nested one
// that sorts itself) draw in this camera (nullptr: the overlay).
bool DrawsIn(const Canvas& group, const Camera* camera) {
  // The root's mode decides for nested groups too; a nested canvas's own mode is not looked at.
  const Canvas* root = group.rootCanvas();
  switch (root->renderMode) {
    case RenderMode::ScreenSpaceOverlay:
      return camera == nullptr;
    case RenderMode::ScreenSpaceCamera: {
      const Camera* own = root->screenCamera();
      return own ? own == camera : camera == nullptr;
    }
    case RenderMode::WorldSpace:
      // The layer is the root object's. Masking it with 31 keeps the shift inside the 32 bits.
      return camera && (camera->cullingMask & (1u << (root->gameObject().layer() & 31)));
  }
  return false;
}

}  // namespace

// Divides by w to get -1..1, maps that to 0..1 and then onto the viewport: with x = 0 and width =
// 800, a divided x of 0.5 becomes 0.75 and lands on pixel 600.
Vector2 UiPass::Projection::ToPixels(Vector3 p) const {
  Vector4 c = viewProjection * Vector4(p.x, p.y, p.z, 1);
  // Keeps the division finite for a point whose w is practically zero.
  float w = std::fabs(c.w) > 1e-6f ? c.w : 1e-6f;
  return {viewport.x + (c.x / w * 0.5f + 0.5f) * viewport.width,
          viewport.y + (c.y / w * 0.5f + 0.5f) * viewport.height};
}

UiPass::UiPass(const std::string& fontPath)
    : font_(Font::Load(fontPath)), atlas_(std::make_unique<GlyphAtlas>(font_)) {
  Fonts::SetMetrics(font_);
}

UiPass::~UiPass() {
  // A pass made later may have installed its own font, which must stay in place.
  if (Fonts::metrics() == font_.get()) Fonts::SetMetrics(nullptr);
}

void UiPass::Build(const Camera* camera, const Projection& projection) {
  std::vector<const Canvas*> groups;
  for (const Canvas* c : Canvas::All())
    if (c->isActiveAndEnabled() && (c->overrideSorting || c->isRootCanvas()) && DrawsIn(*c, camera))
      groups.push_back(c);
  // Stable, so groups of equal order keep the order in which Canvas::All lists them.
  std::stable_sort(groups.begin(), groups.end(), [](const Canvas* a, const Canvas* b) {
    return a->effectiveSortingOrder() < b->effectiveSortingOrder();
  });
  // Gathered once per build, so the walk compares objects only with systems that have something to
  // draw. The pointers are raw and are collected afresh by the next build.
  liveSystems_.clear();
  for (const ParticleSystem* ps : ParticleSystem::All())
    if (!ps->particles().empty() && ps->isActiveAndEnabled()) liveSystems_.push_back(ps);
  for (int attempt = 0; attempt < 2; ++attempt) {
    // A second attempt starts from an empty batcher, because text batched before the atlas was
    // cleared refers to glyph places that are gone.
    batcher_.Clear();
    for (const Canvas* c : groups) BuildCanvas(*c, projection);
    if (!atlas_->full()) break;
    // Too many glyphs at once: start the atlas afresh with this frame's.
    atlas_->Clear();
  }
}

void UiPass::BuildCanvas(const Canvas& canvas, const Projection& projection) {
  staging_.Clear();
  items_.clear();
  // StageFrom measures item bounds with this matrix, so it has to be set before the walk.
  canvasFromWorld_ = canvas.transform().worldToLocalMatrix();
  particlesHere_ = !liveSystems_.empty() && canvas.rootCanvas()->isScreenSpace();
  Walk(canvas.transform(), canvas, Clip(), projection);
  Flush();
}

// Takes the geometry that the caller left in shape_. The clip is not given to staging_ but kept in
// the item, and reaches the batcher only in Flush.
void UiPass::Stage(const Matrix4x4& m, Color color, const Texture* texture, const Clip& clip) {
  if (shape_.indices.empty()) return;
  auto firstVertex = static_cast<uint32_t>(staging_.vertices().size());
  auto firstIndex = static_cast<uint32_t>(staging_.indices().size());
  staging_.Add(shape_, m, color, texture, nullptr);
  StageFrom(firstVertex, firstIndex, texture, clip, false);
}

void UiPass::StageFrom(uint32_t firstVertex, uint32_t firstIndex, const Texture* texture, const Clip& clip,
                       bool additive) {
  Item item{texture,     clip,
            firstVertex, static_cast<uint32_t>(staging_.vertices().size()) - firstVertex,
            firstIndex,  static_cast<uint32_t>(staging_.indices().size()) - firstIndex,
            Rect(),      0,
            additive};
  if (item.indexCount == 0) return;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (uint32_t k = 0; k < item.vertexCount; ++k) {
    const UiVertex& v = staging_.vertices()[item.firstVertex + k];
    // Staged vertices are in world space. Going back to the canvas's plane lets overlaps be tested
    // as flat rectangles even when the canvas is tilted; z is dropped.
    Vector3 p = canvasFromWorld_.MultiplyPoint3x4({v.x, v.y, v.z});
    // The first vertex seeds the box, as starting from zero would stretch it to the canvas origin.
    x0 = k ? std::min(x0, p.x) : p.x;
    y0 = k ? std::min(y0, p.y) : p.y;
    x1 = k ? std::max(x1, p.x) : p.x;
    y1 = k ? std::max(y1, p.y) : p.y;
  }
  item.bounds = Rect::MinMaxRect(x0, y0, x1, y1);
  items_.push_back(item);
}

void UiPass::Flush() {
  // A graphic's depth: above every earlier one it overlaps, one level higher
  // when that one draws with other state. Drawing by depth, then by state,
  // keeps every overlap in hierarchy order.
  auto sameState = [](const Item& a, const Item& b) {
    // Without clipping the rectangle has no meaning, so two unclipped items match whatever theirs
    // hold.
    return a.texture == b.texture && a.additive == b.additive && a.clip.on == b.clip.on &&
           (!a.clip.on || a.clip.rect == b.clip.rect);
  };
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    for (size_t j = 0; j < i; ++j) {
      const Item& below = items_[j];
      if (!item.bounds.Overlaps(below.bounds)) continue;
      // Earlier depths are final by now. Say A is an image, B a text over A, and C an image with
      // A's texture that overlaps neither: A and C get 0, B gets 1, and C is drawn right after A
      // in one state.
      item.depth = std::max(item.depth, below.depth + (sameState(item, below) ? 0 : 1));
    }
  }
  // Within a depth, states in the order they first appear.
  order_.resize(items_.size());
  // The rank is the index of the first item with the same state: states X, Y, X give 0, 1, 0.
  std::vector<int> stateRank(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) {
    order_[i] = i;
    stateRank[i] = static_cast<int>(i);
    for (size_t j = 0; j < i; ++j)
      if (sameState(items_[i], items_[j])) {
        stateRank[i] = stateRank[j];
        break;
      }
  }
  // Overlapping items of one state share depth and rank, so only the stability of this sort keeps
  // the later one on top.
  std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
    if (items_[a].depth != items_[b].depth) return items_[a].depth < items_[b].depth;
    return stateRank[a] < stateRank[b];
  });
  for (size_t i : order_) {
    const Item& item = items_[i];
    batcher_.Append(staging_, item.firstVertex, item.vertexCount, item.firstIndex, item.indexCount,
                    item.texture, item.clip.on ? &item.clip.rect : nullptr, item.additive);
  }
}

// Stages an object before its children and siblings in order, which gives Flush the hierarchy
// order it preserves. The clip is passed by value, so narrowing it here affects this subtree and
// not the siblings.
void UiPass::Walk(const Transform& t, const Canvas& group, Clip clip, const Projection& projection) {
  const GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  // Rectangle masks clip their own graphics too; masks only what is below
  // them. Canvases and masks are recognised by their exact type here: this
  // runs for every object of every canvas each frame.
  const auto* rt = Is(t.TypeName(), RectTransform::kTypeName) ? static_cast<const RectTransform*>(&t)
                                                              : dynamic_cast<const RectTransform*>(&t);
  const Mask* mask = nullptr;
  for (const auto& component : go.components()) {
    const char* type = component->TypeName();
    if (Is(type, Canvas::kTypeName)) {
      const auto* nested = static_cast<const Canvas*>(component.get());
      // Such a canvas is a group of its own in Build, and walking into it would draw its graphics
      // twice. The first test exempts the canvas this walk started from.
      if (&t != &group.transform() && nested->enabled() && nested->overrideSorting) return;
    } else if (Is(type, RectMask2D::kTypeName) && rt && component->enabled()) {
      Narrow(clip, *rt, static_cast<const RectMask2D*>(component.get())->paddedRect(), projection);
    } else if (Is(type, Mask::kTypeName) && component->enabled()) {
      mask = static_cast<const Mask*>(component.get());
    }
  }
  if (rt && !(mask && !mask->showMaskGraphic)) AddGraphicsOf(*rt, clip, projection);
  if (particlesHere_) AddParticlesOf(go, group, clip);
  // Comes after the object's own graphics and particles, so that they stay unclipped by its mask.
  // The clip is the transform's rectangle, whatever shape the mask graphic has.
  if (rt && mask) Narrow(clip, *rt, rt->rect(), projection);
  for (const Transform* child : t.children()) Walk(*child, group, clip, projection);
}

// The scissor test knows only upright rectangles, so a rotated one clips to the box around its
// four projected corners.
void UiPass::Narrow(Clip& c, const RectTransform& rt, Rect local, const Projection& projection) {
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
  // Rounds the edges and not the size, so that neighbours sharing an edge meet on the same pixel:
  // 10.4 to 20.6 becomes 10 to 21, a width of 11.
  int ix0 = static_cast<int>(std::lround(x0)), iy0 = static_cast<int>(std::lround(y0));
  PixelRect r{ix0, iy0, std::max(0, static_cast<int>(std::lround(x1)) - ix0),
              std::max(0, static_cast<int>(std::lround(y1)) - iy0)};
  c.rect = c.on ? Intersect(c.rect, r) : r;
  c.on = true;
}

void UiPass::AddGraphicsOf(const RectTransform& rt, const Clip& clip, const Projection& projection) {
  const std::vector<Graphic*>* graphics = Graphic::EnabledOn(rt.gameObject());
  if (!graphics || graphics->empty()) return;
  if (clip.on && (clip.rect.width <= 0 || clip.rect.height <= 0)) return;
  const Matrix4x4& m = rt.localToWorldMatrix();
  for (const Graphic* g : *graphics) {
    // The scratch shape is shared by the graphics of the pass; leftovers would be staged again
    // with this one.
    shape_.Clear();
    const char* type = g->TypeName();
    const Text* text = Is(type, Text::kTypeName) ? static_cast<const Text*>(g) : nullptr;
    const Image* image = Is(type, Image::kTypeName) ? static_cast<const Image*>(g) : nullptr;
    const RawImage* raw = Is(type, RawImage::kTypeName) ? static_cast<const RawImage*>(g) : nullptr;
    if (!text && !image && !raw) {
      // Types derived from the built-in graphics.
      text = dynamic_cast<const Text*>(g);
      image = text ? nullptr : dynamic_cast<const Image*>(g);
      raw = text || image ? nullptr : dynamic_cast<const RawImage*>(g);
    }
    if (text) {
      Color tint = text->rendererColor();
      tint.a *= CanvasGroup::GetGroupAlpha(rt);
      if (tint.a <= 0) continue;
      Vector2 o = projection.ToPixels(rt.TransformPoint({0, 0, 0}));
      Vector2 x = projection.ToPixels(rt.TransformPoint({1, 0, 0}));
      Vector2 y = projection.ToPixels(rt.TransformPoint({0, 1, 0}));
      // Pixels covered by one local unit, on the larger axis: steps of 2 pixels along x and 3
      // along y give 3. The text shape thus follows its size on the target.
      float ppu = std::max((x - o).magnitude(), (y - o).magnitude());
      TextShape(*text, *atlas_, Mathf::Clamp(ppu, 0.05f, 64.0f), shape_);
      Stage(m, tint, atlas_->texture().get(), clip);
      continue;
    }
    Color color = g->drawColor();
    if (color.a <= 0) continue;
    if (image) {
      ImageShape(*image, rt.rect(), shape_);
      const Sprite* sprite = image->sprite().get();
      Stage(m, color, sprite ? sprite->texture().get() : nullptr, clip);
    } else if (raw) {
      RawImageShape(*raw, rt.rect(), shape_);
      Stage(m, color, raw->texture().get(), clip);
    }
  }
}

void UiPass::AddParticlesOf(const GameObject& go, const Canvas& group, const Clip& clip) {
  if (clip.on && (clip.rect.width <= 0 || clip.rect.height <= 0)) return;
  for (const ParticleSystem* ps : liveSystems_) {
    if (&ps->gameObject() != &go) continue;
    float alpha = CanvasGroup::GetGroupAlpha(go.transform());
    if (alpha <= 0) continue;
    // Quads lie in the plane of the canvas; particles simulated in the
    // world have sizes in canvas units.
    const Transform& plane = group.rootCanvas()->transform();
    float sizeScale = 1;
    if (ps->main.simulationSpace == ParticleSystemSimulationSpace::World) {
      // Canvas units become world units through the largest axis of the root's scale: a scale of
      // (2, 2, 1) doubles the particle size.
      Vector3 s = plane.lossyScale();
      sizeScale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    }
    const Texture* texture = ps->renderer.texture.get();
    if (!texture) {
      // Systems without a texture share this one dot, so their items can match in state.
      if (!dot_) dot_ = MakeParticleDot();
      texture = dot_.get();
    }
    // The quads go straight into staging_, so the offsets must be taken before they are added.
    auto firstVertex = static_cast<uint32_t>(staging_.vertices().size());
    auto firstIndex = static_cast<uint32_t>(staging_.indices().size());
    AddParticleQuads(*ps, plane.right().normalized(), plane.up().normalized(), sizeScale, alpha, texture,
                     staging_);
    StageFrom(firstVertex, firstIndex, texture, clip, ps->renderer.additive);
  }
}

void UiPass::DrawOverlay(RenderContext& ctx, int width, int height) {
  Projection p{QuadDrawer::PixelProjection(width, height), {0, 0, width, height}};
  Build(nullptr, p);
  // Returns before any GL state is changed.
  if (batcher_.batches().empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  drawer_.Draw(ctx, batcher_, p.viewProjection, p.viewport);
  // Keeps the last clip rectangle from cutting whatever is drawn next.
  glDisable(GL_SCISSOR_TEST);
}

void UiPass::DrawInCamera(RenderContext& ctx, const Camera& camera) {
  Projection p{ctx.viewProjection, {ctx.viewportX, ctx.viewportY, ctx.viewportWidth, ctx.viewportHeight}};
  Build(&camera, p);
  if (batcher_.batches().empty()) return;
  // Scene geometry in front hides the canvas, but depth is not written, so graphics in one plane
  // cannot reject each other through rounding.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  drawer_.Draw(ctx, batcher_, p.viewProjection, p.viewport);
}

}  // namespace engine::render
