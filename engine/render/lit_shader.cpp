/*
 * Draws meshes with one shader program that covers lit, unlit, opaque and transparent materials
 * through uniforms. Build must succeed first; then Begin sets the values shared by a pass,
 * SetMaterial those of a material and SetObject those of a mesh. The last two write to whichever
 * program is in use, so Begin has to come before them.
 */
#include "engine/render/lit_shader.h"

#include "engine/material.h"
#include "engine/render/renderer.h"
#include "engine/texture.h"

namespace engine::render {
namespace {
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUV;
void main() {
  vNormal = uNormalMatrix * aNormal;
  vUV = aUV;
  gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// Facing the light gives wrap 1 and full light, side-on 0.5 and a quarter, facing away 0 and
// ambient only. The length check avoids dividing by zero for meshes without normals. uLit 0
// returns the base colour untouched, and uOpaque 1 forces alpha to 1.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUV;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
uniform float uOpaque;
out vec4 fragColor;
void main() {
  vec4 base = uColor * texture(uMainTex, vUV);
  float len = length(vNormal);
  vec3 n = len > 0.0 ? vNormal / len : vec3(0.0, 1.0, 0.0);
  // Wrapped diffuse: the lit side is bright, the far side falls to ambient softly.
  float wrap = dot(n, -uLightDir) * 0.5 + 0.5;
  vec3 light = uAmbient + uLightColor * (wrap * wrap);
  vec3 rgb = mix(base.rgb, min(base.rgb * light, vec3(1.0)), uLit);
  fragColor = vec4(rgb, mix(base.a, 1.0, uOpaque));
}
)";

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
}  // namespace

// An explicit queue decides alone: 2450 is opaque, 3000 transparent. A negative one falls back to
// the shader name, then to _Mode. The rfind test matches only at the start, so "UI/Default" counts
// and "MyUI" does not.
bool IsTransparent(const Material& m) {
  if (m.renderQueue >= 0) return m.renderQueue >= 2500;
  const std::string& s = m.shader();
  if (Contains(s, "Transparent") || Contains(s, "Fade") || Contains(s, "Sprite") || s.rfind("UI", 0) == 0)
    return true;
  float mode = m.GetFloat("_Mode");
  return mode >= 2.0f;
}

bool IsUnlit(const Material& m) {
  const std::string& s = m.shader();
  return Contains(s, "Unlit") || Contains(s, "Sprite") || s.rfind("UI", 0) == 0;
}

bool LitShader::Build() {
  program_ = gl::Program(kVertex, kFragment, "Lit");
  if (!program_) return false;
  // Locations belong to this program, so they must be fetched again after each build.
  model_ = program_.Uniform("uModel");
  normal_ = program_.Uniform("uNormalMatrix");
  viewProjection_ = program_.Uniform("uViewProjection");
  color_ = program_.Uniform("uColor");
  texture_ = program_.Uniform("uMainTex");
  lightDir_ = program_.Uniform("uLightDir");
  lightColor_ = program_.Uniform("uLightColor");
  ambient_ = program_.Uniform("uAmbient");
  lit_ = program_.Uniform("uLit");
  opaque_ = program_.Uniform("uOpaque");
  return true;
}

void LitShader::Begin(const RenderContext& ctx) {
  program_.Use();
  gl::SetMatrix(viewProjection_, ctx.viewProjection);
  const Lighting& l = ctx.lighting;
  // The shader's dot product needs a unit vector to stay within -1 to 1.
  Vector3 d = l.direction.normalized();
  glUniform3f(lightDir_, d.x, d.y, d.z);
  glUniform3f(lightColor_, l.lightColor.r * l.intensity, l.lightColor.g * l.intensity,
              l.lightColor.b * l.intensity);
  glUniform3f(ambient_, l.ambient.r, l.ambient.g, l.ambient.b);
  // Unit 0 here must match the unit SetMaterial activates.
  glUniform1i(texture_, 0);
}

void LitShader::SetMaterial(const Material& material, gl::TextureCache& textures, bool opaque) {
  gl::SetColor(color_, material.color());
  // Chosen before the cache lookup, because Get may upload and bind on the active unit; the bind
  // that follows then sets the final texture.
  glActiveTexture(GL_TEXTURE0);
  auto texture = material.mainTexture();
  glBindTexture(GL_TEXTURE_2D, textures.Get(texture.get()));
  glUniform1f(lit_, IsUnlit(material) ? 0.0f : 1.0f);
  glUniform1f(opaque_, opaque ? 1.0f : 0.0f);
}

// The normal matrix is passed on as it is and must already be column by column, unlike the model
// matrix, which SetMatrix reorders.
void LitShader::SetObject(const Matrix4x4& model, const float normalMatrix[9]) {
  gl::SetMatrix(model_, model);
  glUniformMatrix3fv(normal_, 1, GL_FALSE, normalMatrix);
}

}  // namespace engine::render
