/*
 * Collects the sprites one camera can see into world-space quads, then draws them with that
 * camera's matrix and viewport. Build filters, sorts and batches on the CPU, and DrawInCamera sets
 * the depth state around the result. The batcher is refilled for each camera, so its contents are
 * valid only until the next Build.
 */
#include "engine/render/sprite_pass.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "engine/transform.h"

namespace engine::render {

void SpritePass::Build(const Camera& camera) {
  batcher_.Clear();
  struct Item {
    const SpriteRenderer* sprite;
    float distance;
  };
  std::vector<Item> items;
  Vector3 eye = camera.transform().position(), forward = camera.transform().forward();
  for (const SpriteRenderer* s : SpriteRenderer::All()) {
    if (!s->sprite || !s->isActiveAndEnabled() || s->color.a <= 0) continue;
    if (!(camera.cullingMask & (1u << (s->gameObject().layer() & 31)))) continue;
    // Depth along the view direction, not straight-line distance; it is negative behind the
    // camera.
    items.push_back({s, Vector3::Dot(s->transform().position() - eye, forward)});
  }
  // Stable, so sprites with equal order and depth keep their order from All().
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.sprite->sortingOrder != b.sprite->sortingOrder)
      return a.sprite->sortingOrder < b.sprite->sortingOrder;
    return a.distance > b.distance;
  });
  for (const Item& item : items) {
    Vector3 corners[4];
    item.sprite->GetWorldCorners(corners);
    batcher_.AddQuad(corners, item.sprite->uvRect(), item.sprite->color,
                     item.sprite->sprite->texture().get());
  }
}

void SpritePass::DrawInCamera(RenderContext& ctx, const Camera& camera) {
  Build(camera);
  if (batcher_.batches().empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  drawer_.Draw(ctx, batcher_, ctx.viewProjection,
               {ctx.viewportX, ctx.viewportY, ctx.viewportWidth, ctx.viewportHeight});
}

}  // namespace engine::render
