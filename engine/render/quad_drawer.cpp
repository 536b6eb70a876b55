/*
 * Draws the batches of a UiBatcher with one small textured shader. The GL objects are made on the
 * first Draw that has something to show; after that each Draw uploads the batcher's vertices and
 * indices whole, then walks the batches and changes blending, scissor or texture where a batch
 * differs from the one before. Depth state is left to the caller.
 */
#include "engine/render/quad_drawer.h"

#include <algorithm>
#include <cstddef>

#include "engine/texture.h"

namespace engine::render {
namespace {
// The #version directive must open the source, hence no line break after the parenthesis. The
// locations match the attribute numbers in Init.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// {0, 0, 100, 50} and {80, 20, 100, 100} give {80, 20, 20, 30}; rectangles that do not meet give a
// zero width or height, which Draw skips.
PixelRect Intersect(PixelRect a, PixelRect b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}  // namespace

Matrix4x4 QuadDrawer::PixelProjection(int width, int height) {
  Matrix4x4 p;
  // At width 200, x = 50 maps to 0.01 * 50 - 1 = -0.5. The floor of 1 avoids dividing by zero for
  // an empty target.
  p.m[0][0] = 2.0f / std::max(width, 1);
  p.m[0][3] = -1;
  p.m[1][1] = 2.0f / std::max(height, 1);
  p.m[1][3] = -1;
  p.m[2][2] = 0;  // flat: depth is not used
  return p;
}

bool QuadDrawer::Init() {
  if (tried_) return static_cast<bool>(program_);
  // Set before the build, so a shader that fails is not compiled again at every draw.
  tried_ = true;
  program_ = gl::Program(kVertex, kFragment, "ui quads");
  if (!program_) return false;
  vao_ = gl::VertexArray::Create();
  vao_.Bind();
  vertices_ = gl::Buffer(GL_ARRAY_BUFFER, nullptr, 0, GL_DYNAMIC_DRAW);
  indices_ = gl::Buffer(GL_ELEMENT_ARRAY_BUFFER, nullptr, 0, GL_DYNAMIC_DRAW);
  // The attribute pointers below refer to whatever buffer is bound here. They read x, u and r as
  // starts of runs of 3, 2 and 4 floats, so those members of UiVertex must stay adjacent.
  vertices_.Bind();
  const GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(UiVertex, r)));
  glBindVertexArray(0);
  return gl::CheckError("QuadDrawer::Init");
}

void QuadDrawer::Draw(RenderContext& ctx, const UiBatcher& batcher, const Matrix4x4& mvp, PixelRect viewport,
                      Blend blend) {
  if (batcher.batches().empty() || !Init()) return;
  // Bound ahead of the uploads, so that the index buffer binding belongs to this vertex array and
  // not to another.
  vao_.Bind();
  vertices_.Upload(batcher.vertices().data(), batcher.vertices().size() * sizeof(UiVertex));
  indices_.Upload(batcher.indices().data(), batcher.indices().size() * sizeof(uint32_t));
  program_.Use();
  gl::SetMatrix(program_.Uniform("uMvp"), mvp);
  glUniform1i(program_.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_BLEND);
  // Additive leaves the target's alpha as it is. Alpha blending builds up coverage instead: 0.5
  // over 0.5 gives 0.75.
  auto setBlend = [](bool additive) {
    if (additive)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  };
  bool additive = blend == Blend::Additive;
  setBlend(additive);
  glEnable(GL_SCISSOR_TEST);
  GLuint bound = 0;
  // No clip that gets past the size check can equal this, so the first drawn batch sets the
  // scissor.
  PixelRect scissor{-1, -1, -1, -1};
  for (const UiBatch& b : batcher.batches()) {
    PixelRect clip = b.clipped ? Intersect(b.clip, viewport) : viewport;
    if (clip.width <= 0 || clip.height <= 0 || b.indexCount == 0) continue;
    if ((b.additive || blend == Blend::Additive) != additive) {
      additive = !additive;
      setBlend(additive);
    }
    if (!(clip == scissor)) {
      glScissor(clip.x, clip.y, clip.width, clip.height);
      scissor = clip;
    }
    GLuint tex = b.texture ? ctx.TextureFor(*b.texture) : ctx.textures().White();
    if (tex != bound) {
      glBindTexture(GL_TEXTURE_2D, tex);
      bound = tex;
    }
    // With an index buffer bound, the pointer is a byte offset: firstIndex 6 becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
    ctx.CountDraw(static_cast<int>(b.indexCount / 3));
  }
  glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
  glBindVertexArray(0);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace engine::render
