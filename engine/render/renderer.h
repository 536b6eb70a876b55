// The scene renderer: draws every enabled camera (lowest depth first) with
// its culling mask, viewport rect and target texture, then the overlay
// passes (the UI). Mesh renderers are lit by one soft directional light plus
// ambient; opaque materials draw first, transparent ones after them sorted
// back to front with alpha blending. Needs a current GLES 3 context.
//
// Extra drawing (sprites, particles, the UI) plugs in as a RenderPass: its
// DrawInCamera runs inside each camera after the opaque and transparent
// meshes, its DrawOverlay once per frame over everything.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/render/gl.h"

namespace engine {
class Camera;
class Texture;
class Texture2D;
class RenderTexture;
class Engine;
}  // namespace engine

namespace engine::render {

class Renderer;

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int cameras = 0;
};

// The soft key light; direction is where the light travels (world space).
struct Lighting {
  Vector3 direction = Vector3(0.35f, -0.8f, 0.45f).normalized();
  Color lightColor{1.0f, 0.98f, 0.95f, 1.0f};
  float intensity = 0.6f;
  Color ambient{0.55f, 0.55f, 0.6f, 1.0f};
};

// What a pass gets while it draws.
class RenderContext {
 public:
  // The camera being drawn (null in overlays) and its matrices.
  const Camera* camera = nullptr;
  Matrix4x4 view;
  Matrix4x4 projection;
  Matrix4x4 viewProjection;
  // Size in pixels of the target being drawn (screen or render texture) and
  // the viewport within it.
  int targetWidth = 0, targetHeight = 0;
  int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
  Lighting lighting;

  gl::TextureCache& textures() { return *textures_; }
  // The GL texture to sample for an engine texture: a Texture2D's upload
  // (magenta checker when unusable), a RenderTexture's colour attachment,
  // the white texture for none.
  GLuint TextureFor(const engine::Texture& texture) { return textures_->Get(&texture); }
  // Counts toward the frame's statistics.
  void CountDraw(int triangles) {
    stats_->drawCalls++;
    stats_->triangles += triangles;
  }

 private:
  friend class Renderer;
  gl::TextureCache* textures_ = nullptr;
  FrameStats* stats_ = nullptr;
};

class RenderPass {
 public:
  virtual ~RenderPass() = default;
  // Inside each camera, after its meshes, with its viewport and depth buffer bound.
  virtual void DrawInCamera(RenderContext& /*context*/, const Camera& /*camera*/) {}
  // Once per frame after every camera, on the default target (width x height).
  virtual void DrawOverlay(RenderContext& /*context*/, int /*width*/, int /*height*/) {}
};

class Renderer {
 public:
  // Needs a current GLES 3 context; nullptr with one log line when GL is unusable.
  static std::unique_ptr<Renderer> Create();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws a frame of width x height pixels into the default target: the
  // framebuffer bound when the renderer was made (0 for a window, the FBO of
  // a headless context) unless SetDefaultFramebuffer changed it.
  void RenderFrame(int width, int height);
  // The bottom row first, as Texture2D keeps it; nullptr on failure.
  std::shared_ptr<Texture2D> ReadPixels(int width, int height);
  FrameStats stats() const { return stats_; }
  // Copies what a camera drew into `target` to target.contents; false when
  // nothing was drawn into it yet or reading failed.
  bool ReadBack(RenderTexture& target);
  // Read every camera's target texture back into its contents after drawing
  // (costs a GPU round trip per target; off by default).
  bool readBackTargets = false;

  void AddPass(std::unique_ptr<RenderPass> pass);
  Lighting& lighting() { return lighting_; }
  gl::TextureCache& textures() { return textures_; }
  // The framebuffer treated as the screen (a headless context's FBO).
  void SetDefaultFramebuffer(GLuint fbo) { defaultFramebuffer_ = fbo; }

  // Makes `engine` draw through this renderer at step 9 of each frame, at
  // the screen size; the renderer must outlive the hook (Detach removes it).
  void AttachTo(Engine& engine);
  static void Detach(Engine& engine);
  // The renderer attached last (not owned), or nullptr after Detach.
  static Renderer* Attached();

 private:
  Renderer();
  bool Init();
  void DrawCamera(const Camera& camera, int screenWidth, int screenHeight);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  gl::TextureCache textures_;
  std::vector<std::unique_ptr<RenderPass>> passes_;
  Lighting lighting_;
  FrameStats stats_;
  GLuint defaultFramebuffer_ = 0;
};

// Renders a frame at w x h and writes it to a PNG; false with one log line on failure.
bool SaveScreenshot(Renderer& renderer, int width, int height, const std::string& pngPath);

}  // namespace engine::render
