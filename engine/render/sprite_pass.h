// Draws SpriteRenderers inside each camera that sees their layer: one
// textured quad each, after the meshes, with alpha blending against the
// camera's depth buffer (without writing depth). Lower sorting orders draw
// first; within one order the farthest sprite first.
#pragma once

#include "engine/render/quad_drawer.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_geometry.h"

namespace engine::render {

class SpritePass : public RenderPass {
 public:
  void DrawInCamera(RenderContext& context, const Camera& camera) override;
  // The quads for one camera, in draw order, into batcher(); no GL needed.
  void Build(const Camera& camera);
  const UiBatcher& batcher() const { return batcher_; }

 private:
  UiBatcher batcher_;
  QuadDrawer drawer_;
};

}  // namespace engine::render
