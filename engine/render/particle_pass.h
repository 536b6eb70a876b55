// Draws the live particles of every particle system inside each camera that
// sees its layer, as camera-facing quads (billboards) of the particle's size
// and colour, textured with the system's texture or a soft round dot.
// Systems draw farthest first, each with its own blending (alpha or
// additive), against the depth buffer without writing it.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/quad_drawer.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_geometry.h"

namespace engine {
class ParticleSystem;
class Texture2D;
}  // namespace engine

namespace engine::render {

class ParticlePass : public RenderPass {
 public:
  ParticlePass();
  void DrawInCamera(RenderContext& context, const Camera& camera) override;
  // The systems one camera draws, farthest first.
  static std::vector<const ParticleSystem*> Visible(const Camera& camera);
  // Appends the billboards of one system as the camera sees them.
  void AddBillboards(const ParticleSystem& system, const Camera& camera, UiBatcher& out) const;
  const std::shared_ptr<Texture2D>& dot() const { return dot_; }

 private:
  std::shared_ptr<Texture2D> dot_;
  UiBatcher batcher_;
  QuadDrawer drawer_;
};

}  // namespace engine::render
