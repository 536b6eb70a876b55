// The UI pass: draws every canvas's graphics (images, raw images, texts).
// Overlay canvases (and camera canvases without a camera) draw over the
// finished frame in DrawOverlay; camera canvases draw inside their camera,
// world canvases inside every camera that sees their layer. Canvases sort by
// sorting order; within one, graphics draw in hierarchy order (later
// siblings on top). Rectangle masks and masks clip through the scissor test;
// canvas groups fade what is below them. Graphics that share a texture and a
// clip rectangle go out in one draw call: within a canvas, a graphic moves
// ahead of others that it does not overlap so that more of them can share.
//
// Particle systems under a screen-space canvas draw here too, where their
// object sits among the canvas's graphics: each live particle is a quad in
// the canvas's plane at its world position (canvas units times the scale
// factor: screen pixels for an overlay), of its world size (sizes of
// world-simulated particles count in canvas units), faded by canvas groups
// and clipped by masks like any graphic, with the system's own blending.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/quad_drawer.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_geometry.h"

namespace engine {
class Canvas;
class GameObject;
class ParticleSystem;
class Texture2D;
class RectTransform;
class Transform;
}  // namespace engine

namespace engine::render {

class UiPass : public RenderPass {
 public:
  // Loads the font (DejaVu Sans by default) and makes UI text lay out with
  // its glyph widths while the pass exists.
  explicit UiPass(const std::string& fontPath = Font::DefaultPath());
  ~UiPass() override;

  void DrawInCamera(RenderContext& context, const Camera& camera) override;
  void DrawOverlay(RenderContext& context, int width, int height) override;

  // Maps world points to target pixels, for clip rectangles.
  struct Projection {
    Matrix4x4 viewProjection;  // world to clip space
    PixelRect viewport;
    Vector2 ToPixels(Vector3 world) const;
  };
  // Builds the triangles of the canvases that draw in the overlay (camera
  // null) or in a camera, into batcher(); no GL is needed.
  void Build(const Camera* camera, const Projection& projection);
  const UiBatcher& batcher() const { return batcher_; }
  const Font& font() const { return *font_; }
  GlyphAtlas& atlas() { return *atlas_; }

 private:
  struct Clip {
    bool on = false;
    PixelRect rect;
  };
  void BuildCanvas(const Canvas& canvas, const Projection& projection);
  void Walk(const Transform& t, const Canvas& group, Clip clip, const Projection& projection);
  void AddGraphicsOf(const RectTransform& rt, const Clip& clip, const Projection& projection);
  void AddParticlesOf(const GameObject& go, const Canvas& group, const Clip& clip);
  // Narrows a clip to a local rectangle of `rt` as it shows on the target.
  static void Narrow(Clip& clip, const RectTransform& rt, Rect local, const Projection& projection);
  void Stage(const Matrix4x4& localToWorld, Color color, const Texture* texture, const Clip& clip);
  // Stages what was added to staging_ from these offsets on as one item.
  void StageFrom(uint32_t firstVertex, uint32_t firstIndex, const Texture* texture, const Clip& clip,
                 bool additive);
  // Moves the staged graphics of one canvas into the batcher, grouped.
  void Flush();

  // One graphic's triangles, staged before they are grouped.
  struct Item {
    const Texture* texture;
    Clip clip;
    uint32_t firstVertex, vertexCount, firstIndex, indexCount;
    Rect bounds;  // in the canvas's plane
    int depth;
    bool additive;
  };

  std::shared_ptr<Font> font_;
  std::unique_ptr<GlyphAtlas> atlas_;
  UiBatcher batcher_, staging_;
  std::vector<Item> items_;
  std::vector<size_t> order_;
  Matrix4x4 canvasFromWorld_;
  // The particle systems with live particles this frame, and whether the
  // canvas being built draws particles.
  std::vector<const ParticleSystem*> liveSystems_;
  bool particlesHere_ = false;
  std::shared_ptr<Texture2D> dot_;  // made when first needed
  LocalShape shape_;
  QuadDrawer drawer_;
};

}  // namespace engine::render
