// Draws the live particles of every particle system inside each camera that
// sees its layer, as camera-facing quads (billboards) of the particle's size
// and colour, textured with the system's texture or a soft round dot.
// Systems draw farthest first, each with its own blending (alpha or
// additive), against the depth buffer without writing it.
//
// Systems that sit under a screen-space canvas (overlay, or camera) are
// left to the UI pass, which draws them among the canvas's graphics.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/quad_drawer.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_geometry.h"

namespace engine {
class Canvas;
class ParticleSystem;
class Texture2D;
}  // namespace engine

namespace engine::render {

// The soft white dot particles show without a texture of their own.
std::shared_ptr<Texture2D> MakeParticleDot();

// Appends one quad per live particle of `system`, facing along `right` and
// `up` (unit world axes), each particle's world size times `sizeScale`,
// its colour's alpha times `alpha`.
void AddParticleQuads(const ParticleSystem& system, Vector3 right, Vector3 up, float sizeScale, float alpha,
                      const Texture* texture, UiBatcher& out);

class ParticlePass : public RenderPass {
 public:
  ParticlePass();
  void DrawInCamera(RenderContext& context, const Camera& camera) override;
  // The systems one camera draws, farthest first.
  static std::vector<const ParticleSystem*> Visible(const Camera& camera);
  // The canvas a system draws with: the nearest enabled canvas at or above
  // it when that canvas's root is a screen-space canvas, else nullptr (the
  // system draws in the cameras).
  static const Canvas* ScreenCanvasOf(const ParticleSystem& system);
  // Appends the billboards of one system as the camera sees them.
  void AddBillboards(const ParticleSystem& system, const Camera& camera, UiBatcher& out) const;
  const std::shared_ptr<Texture2D>& dot() const { return dot_; }

 private:
  std::shared_ptr<Texture2D> dot_;
  UiBatcher batcher_;
  QuadDrawer drawer_;
};

}  // namespace engine::render
