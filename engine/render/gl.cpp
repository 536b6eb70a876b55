/*
 * Wraps GL objects in move-only owners and keeps GPU copies of engine textures. Shader sources
 * pass through compiling and linking into a Program, while the cache builds its textures and
 * framebuffers from the same handle types. Failures are logged and come back as 0 or an empty
 * handle, which callers test. Many calls leave their object bound, so code that depends on a
 * binding must set it again afterwards.
 */
#include "engine/render/gl.h"

#include <cstdio>
#include <vector>

#include "engine/log.h"
#include "engine/texture.h"

namespace engine::gl {

bool CheckError(const char* where) {
  bool ok = true;
  // GL can hold several error flags, and each call returns and clears one. The limit of 16 ends
  // the loop even if the context keeps reporting errors.
  for (int i = 0; i < 16; ++i) {
    GLenum e = glGetError();
    if (e == GL_NO_ERROR) break;
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", e);
    Debug::LogError(std::string("GL error ") + code + " in " + where);
    ok = false;
  }
  return ok;
}

namespace {
// The flag must match the kind of object, since shaders and programs have separate queries. The
// result is flattened to one line to suit the log.
std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length includes the terminating NUL and is 0 when there is no log; at least one
  // character is allocated and the trailing NULs are stripped below.
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  if (program)
    glGetProgramInfoLog(object, length, nullptr, log.data());
  else
    glGetShaderInfoLog(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n' || log.back() == ' ')) log.pop_back();
  for (char& c : log)
    if (c == '\n') c = ' ';
  return log;
}
}  // namespace

// The caller owns the returned shader and must delete it. GL copies the source text, so the string
// need not outlive the call.
GLuint CompileShader(GLenum stage, const std::string& source, const std::string& name) {
  GLuint shader = glCreateShader(stage);
  if (!shader) {
    Debug::LogError("Shader '" + name + "': glCreateShader failed");
    return 0;
  }
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    Debug::LogError("Shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                    ") does not compile: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint LinkProgram(const std::string& vertexSource, const std::string& fragmentSource,
                   const std::string& name) {
  GLuint vs = CompileShader(GL_VERTEX_SHADER, vertexSource, name);
  if (!vs) return 0;
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragmentSource, name);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only marks it: GL frees it once the program is gone. Doing this
  // before the status check covers both success and failure.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    Debug::LogError("Shader '" + name + "' does not link: " + InfoLog(program, true));
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// Element [r][c] goes to slot c * 4 + r, so a translation in m[0][3] lands in slot 12. The upload
// goes to the program in use, so Use must come first.
void SetMatrix(GLint location, const Matrix4x4& m) {
  float columns[16];
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) columns[c * 4 + r] = m.m[r][c];
  glUniformMatrix4fv(location, 1, GL_FALSE, columns);
}

// ---------------------------------------------------------------- handles

Program::Program(const std::string& vertexSource, const std::string& fragmentSource, const std::string& name)
    : Handle(LinkProgram(vertexSource, fragmentSource, name)) {}

// The cached locations move along with the id because they are valid only for that program. The
// self check keeps a self-move from deleting the program it should keep.
Program& Program::operator=(Program&& o) noexcept {
  if (this != &o) {
    if (id_) glDeleteProgram(id_);
    id_ = std::exchange(o.id_, 0);
    uniforms_ = std::move(o.uniforms_);
  }
  return *this;
}

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

// A location of -1 is cached as well, so an unused name costs one GL query; GL ignores uploads to
// -1.
GLint Program::Uniform(const char* name) const {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  GLint location = glGetUniformLocation(id_, name);
  uniforms_.emplace(name, location);
  return location;
}

Buffer::Buffer(GLenum target, const void* data, size_t bytes, GLenum usage) : target_(target) {
  glGenBuffers(1, &id_);
  Upload(data, bytes, usage);
}

Buffer& Buffer::operator=(Buffer&& o) noexcept {
  if (this != &o) {
    if (id_) glDeleteBuffers(1, &id_);
    id_ = std::exchange(o.id_, 0);
    target_ = o.target_;
    size_ = o.size_;
  }
  return *this;
}

Buffer::~Buffer() {
  if (id_) glDeleteBuffers(1, &id_);
}

// The store grows but does not shrink: after 100 bytes, an upload of 60 overwrites the first 60
// and size_ stays 100, while 120 reallocates. The usage hint counts only when reallocating. With
// an element array target, the bind also changes the vertex array currently bound.
void Buffer::Upload(const void* data, size_t bytes, GLenum usage) {
  if (!id_) glGenBuffers(1, &id_);
  glBindBuffer(target_, id_);
  if (bytes > size_ || size_ == 0) {
    glBufferData(target_, static_cast<GLsizeiptr>(bytes), data, usage);
    size_ = bytes;
  } else if (bytes > 0) {
    glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
  }
}

// Generating only reserves the name; the first Bind creates the object.
VertexArray VertexArray::Create() {
  VertexArray v;
  glGenVertexArrays(1, &v.id_);
  return v;
}

VertexArray& VertexArray::operator=(VertexArray&& o) noexcept {
  if (this != &o) {
    if (id_) glDeleteVertexArrays(1, &id_);
    id_ = std::exchange(o.id_, 0);
  }
  return *this;
}

VertexArray::~VertexArray() {
  if (id_) glDeleteVertexArrays(1, &id_);
}

// Null pixels allocate storage with undefined contents, as Framebuffer::Create does before
// drawing. The texture stays bound on the active unit.
Texture Texture::Create(int width, int height, const void* pixels, bool linear, bool repeat) {
  Texture t;
  t.width_ = width;
  t.height_ = height;
  glGenTextures(1, &t.id_);
  glBindTexture(GL_TEXTURE_2D, t.id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  GLint filter = linear ? GL_LINEAR : GL_NEAREST;
  // GL's default minifying filter expects mipmaps. None are made here, so without this setting the
  // texture would be incomplete and could not be sampled properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return t;
}

Texture& Texture::operator=(Texture&& o) noexcept {
  if (this != &o) {
    if (id_) glDeleteTextures(1, &id_);
    id_ = std::exchange(o.id_, 0);
    width_ = o.width_;
    height_ = o.height_;
  }
  return *this;
}

Texture::~Texture() {
  if (id_) glDeleteTextures(1, &id_);
}

// Leaves the new framebuffer bound on success and framebuffer 0 bound on failure. Depth and
// stencil share one renderbuffer, which can be drawn to but not sampled.
Framebuffer Framebuffer::Create(int width, int height, bool withDepth) {
  Framebuffer f;
  f.color_ = Texture::Create(width, height, nullptr, true, false);
  glGenFramebuffers(1, &f.id_);
  glBindFramebuffer(GL_FRAMEBUFFER, f.id_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, f.color_.id(), 0);
  if (withDepth) {
    glGenRenderbuffers(1, &f.depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, f.depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, f.depth_);
  }
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", status);
    Debug::LogError("Framebuffer " + std::to_string(width) + "x" + std::to_string(height) +
                    " is incomplete (" + code + ")");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Returning an empty handle lets the destructor of f free whatever was made so far.
    return Framebuffer();
  }
  return f;
}

Framebuffer& Framebuffer::operator=(Framebuffer&& o) noexcept {
  if (this != &o) {
    if (id_) glDeleteFramebuffers(1, &id_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    id_ = std::exchange(o.id_, 0);
    // The colour texture's own move assignment deletes the old texture, so only the framebuffer
    // and depth names are deleted by hand above.
    color_ = std::move(o.color_);
    depth_ = std::exchange(o.depth_, 0);
  }
  return *this;
}

Framebuffer::~Framebuffer() {
  if (id_) glDeleteFramebuffers(1, &id_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

// ---------------------------------------------------------------- texture cache

namespace {
// Index 5 with generation 2 gives 0x0000000500000002, so objects that share an index but differ in
// generation get separate entries.
uint64_t Key(const Object& o) { return (uint64_t{o.id().index} << 32) | o.id().generation; }
}  // namespace

// Made on first use and kept for the cache's lifetime; Trim does not touch it. Sampling it yields
// 1, so a material without a texture shows its plain colour.
GLuint TextureCache::White() {
  if (!white_) {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = Texture::Create(1, 1, white, false, true);
  }
  return white_.id();
}

GLuint TextureCache::MissingChecker() {
  if (!checker_) {
    // 8x8 cells of magenta and black over 64x64 pixels.
    std::vector<uint8_t> pixels(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        // Cells alternate by the parity of their column plus row: pixel (9, 0) is in cell 1 + 0,
        // odd and so black, while (9, 9) is in 1 + 1, even and so magenta.
        bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
        uint8_t* p = &pixels[(y * 64 + x) * 4];
        p[0] = magenta ? 255 : 0;
        p[1] = 0;
        p[2] = magenta ? 255 : 0;
        p[3] = 255;
      }
    checker_ = Texture::Create(64, 64, pixels.data(), false, true);
  }
  return checker_.id();
}

// Dispatches on the runtime type; a texture that is neither kind gets the checker.
GLuint TextureCache::Get(const engine::Texture* texture) {
  if (!texture) return White();
  if (auto* t2 = dynamic_cast<const Texture2D*>(texture)) return Get(*t2);
  if (auto* rt = dynamic_cast<const RenderTexture*>(texture)) return Get(*rt);
  return MissingChecker();
}

GLuint TextureCache::Get(const engine::Texture2D& texture) {
  auto [it, fresh] = textures_.try_emplace(Key(texture));
  Entry& e = it->second;
  e.used = true;
  // A fresh entry must upload even if the texture's revision equals the entry's initial 0, so the
  // flag is tested before the numbers.
  if (!fresh && e.revision == texture.revision()) return e.missing ? MissingChecker() : e.texture.id();
  e.revision = texture.revision();
  const auto& pixels = texture.GetPixels32();
  // GL reads width * height pixels from the pointer without knowing the vector's length, so a
  // mismatch must stop here. A 64x32 texture needs exactly 2048 pixels.
  bool usable = texture.width() > 0 && texture.height() > 0 &&
                pixels.size() == static_cast<size_t>(texture.width()) * texture.height();
  if (!usable) {
    // Warns when the texture first turns out unusable or becomes so after being good, not on each
    // further bad revision.
    if (!e.missing || fresh)
      Debug::LogWarning("Texture '" + texture.name() + "' has no usable pixels; drawing a magenta checker");
    e.missing = true;
    e.texture = Texture();
    return MissingChecker();
  }
  e.missing = false;
  bool linear = texture.filterMode != FilterMode::Point;
  bool repeat = texture.wrapMode == TextureWrapMode::Repeat;
  // With an unchanged size the existing storage is overwritten, which keeps the GL id the same.
  if (e.texture && e.texture.width() == texture.width() && e.texture.height() == texture.height()) {
    glBindTexture(GL_TEXTURE_2D, e.texture.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels.data());
  } else {
    e.texture = Texture::Create(texture.width(), texture.height(), pixels.data(), linear, repeat);
  }
  return e.texture.id();
}

// The reference stays valid until Trim erases the entry. Creating a framebuffer binds it but a
// cache hit does not, so callers must bind it themselves. Sizes below 1 are raised to 1.
Framebuffer& TextureCache::TargetFor(const engine::RenderTexture& target) {
  auto [it, fresh] = targets_.try_emplace(Key(target));
  Target& t = it->second;
  t.used = true;
  int w = std::max(1, target.width()), h = std::max(1, target.height());
  if (fresh || t.framebuffer.width() != w || t.framebuffer.height() != h)
    t.framebuffer = Framebuffer::Create(w, h, target.depth() > 0);
  return t.framebuffer;
}

// An entry used since the last call survives with its mark cleared; without another request the
// next call erases it. Erasing deletes GL objects, so the context must be current and ids handed
// out for erased entries become invalid.
void TextureCache::Trim() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!it->second.used) {
      it = textures_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (!it->second.used) {
      it = targets_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace engine::gl
