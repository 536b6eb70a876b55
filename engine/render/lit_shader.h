// The material shader: one soft directional light (wrapped, so shaded sides
// never go dark) plus ambient, no shadows; "_Color" times the optional main
// texture. Shaders named "Unlit/..." (and sprite or UI shaders) skip the light.
//
// A material draws transparent (blended, after the opaque ones) when its
// render queue is 2500 or more, or, with the shader's own queue, when the
// shader name says Transparent, Fade, Sprite or UI, or "_Mode" is 2 or 3
// (fade, transparent).
#pragma once

#include "engine/render/gl.h"

namespace engine {
class Material;
}

namespace engine::render {

class RenderContext;

bool IsTransparent(const Material& material);
bool IsUnlit(const Material& material);

class LitShader {
 public:
  bool Build();
  // Binds the program with the camera's matrices and light.
  void Begin(const RenderContext& context);
  // `opaque` writes alpha 1 so that render textures stay solid where objects are.
  void SetMaterial(const Material& material, gl::TextureCache& textures, bool opaque);
  void SetObject(const Matrix4x4& model, const float normalMatrix[9]);

 private:
  gl::Program program_;
  GLint model_ = -1, normal_ = -1, viewProjection_ = -1, color_ = -1, texture_ = -1, lightDir_ = -1,
        lightColor_ = -1, ambient_ = -1, lit_ = -1, opaque_ = -1;
};

}  // namespace engine::render
