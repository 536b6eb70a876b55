// Draws what a UiBatcher built: textured, vertex-coloured triangles with
// alpha (or additive) blending, one draw call per batch. Shared by the UI,
// sprite and particle passes. Needs a current GLES 3 context when drawing.
#pragma once

#include "engine/render/gl.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_geometry.h"

namespace engine::render {

class QuadDrawer {
 public:
  enum class Blend { Alpha, Additive };
  // `viewport` bounds every batch's clip rectangle; batches whose clip is
  // empty are skipped. Batches marked additive add whatever `blend` says.
  // The scissor test is left on, set to the viewport.
  void Draw(RenderContext& context, const UiBatcher& batcher, const Matrix4x4& mvp, PixelRect viewport,
            Blend blend = Blend::Alpha);
  // The projection that maps pixel coordinates (origin bottom-left) of a
  // width x height target to clip space.
  static Matrix4x4 PixelProjection(int width, int height);

 private:
  bool Init();
  gl::Program program_;
  gl::VertexArray vao_;
  gl::Buffer vertices_, indices_;
  bool tried_ = false;
};

}  // namespace engine::render
