// Thin helpers over OpenGL ES 3.0 (the subset WebGL 2 also offers): error
// checks, shader programs, owning handles for buffers, vertex arrays,
// textures and framebuffers, and the texture cache that mirrors the engine's
// CPU textures on the GPU. Everything here needs a current GLES 3 context.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/math.h"

namespace engine {
class Texture;
class Texture2D;
class RenderTexture;
}  // namespace engine

namespace engine::gl {

// Logs one line ("GL error 0x0502 in <where>") for each pending GL error;
// true when there was none.
bool CheckError(const char* where);

// Compiles one stage; 0 and one log line with the compiler's messages on failure.
GLuint CompileShader(GLenum stage, const std::string& source, const std::string& name);
// Compiles and links a vertex + fragment program ("#version 300 es" sources);
// 0 and one log line with the compiler's or linker's messages on failure.
GLuint LinkProgram(const std::string& vertexSource, const std::string& fragmentSource,
                   const std::string& name);

// Column-major upload of the engine's row-major matrix.
void SetMatrix(GLint location, const Matrix4x4& m);
inline void SetColor(GLint location, Color c) { glUniform4f(location, c.r, c.g, c.b, c.a); }

// Owning GL names. Deleting needs the context that made them to be current.
class Handle {
 public:
  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 protected:
  explicit Handle(GLuint id) : id_(id) {}
  GLuint id_ = 0;
};

class Program : public Handle {
 public:
  Program() = default;
  // Builds from sources; empty (falsy) when compiling or linking failed.
  Program(const std::string& vertexSource, const std::string& fragmentSource, const std::string& name);
  Program(Program&& o) noexcept = default;
  Program& operator=(Program&& o) noexcept;
  ~Program();
  void Use() const { glUseProgram(id_); }
  // Uniform location (cached); -1 for names the program does not use.
  GLint Uniform(const char* name) const;

 private:
  mutable std::unordered_map<std::string, GLint> uniforms_;
};

class Buffer : public Handle {
 public:
  Buffer() = default;
  // A buffer bound to `target` (GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER) with `bytes` of `data`.
  Buffer(GLenum target, const void* data, size_t bytes, GLenum usage = GL_STATIC_DRAW);
  Buffer(Buffer&& o) noexcept : Handle(std::move(o)), target_(o.target_), size_(o.size_) {}
  Buffer& operator=(Buffer&& o) noexcept;
  ~Buffer();
  // Replaces the contents (grows the store when needed); leaves the buffer bound.
  void Upload(const void* data, size_t bytes, GLenum usage = GL_DYNAMIC_DRAW);
  void Bind() const { glBindBuffer(target_, id_); }
  size_t size() const { return size_; }

 private:
  GLenum target_ = GL_ARRAY_BUFFER;
  size_t size_ = 0;
};

class VertexArray : public Handle {
 public:
  static VertexArray Create();
  VertexArray() = default;
  VertexArray(VertexArray&&) noexcept = default;
  VertexArray& operator=(VertexArray&& o) noexcept;
  ~VertexArray();
  void Bind() const { glBindVertexArray(id_); }
};

class Texture : public Handle {
 public:
  // An RGBA8 texture of the given size; `pixels` bottom row first (may be null).
  static Texture Create(int width, int height, const void* pixels, bool linear = true, bool repeat = false);
  Texture() = default;
  Texture(Texture&& o) noexcept : Handle(std::move(o)), width_(o.width_), height_(o.height_) {}
  Texture& operator=(Texture&& o) noexcept;
  ~Texture();
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_ = 0, height_ = 0;
};

// A colour texture plus a depth buffer to draw into.
class Framebuffer : public Handle {
 public:
  // Empty (falsy) with one log line when the framebuffer is incomplete.
  static Framebuffer Create(int width, int height, bool withDepth = true);
  Framebuffer() = default;
  Framebuffer(Framebuffer&& o) noexcept
      : Handle(std::move(o)), color_(std::move(o.color_)), depth_(std::exchange(o.depth_, 0)) {}
  Framebuffer& operator=(Framebuffer&& o) noexcept;
  ~Framebuffer();
  void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, id_); }
  const Texture& color() const { return color_; }
  int width() const { return color_.width(); }
  int height() const { return color_.height(); }

 private:
  Texture color_;
  GLuint depth_ = 0;
};

// GPU copies of engine textures. A Texture2D is uploaded on first use and
// again whenever its revision changes; one that has no usable pixels is
// drawn as a magenta checker (logged once per texture). A RenderTexture maps
// to the colour attachment of its framebuffer.
class TextureCache {
 public:
  TextureCache() = default;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The GL texture for any engine texture; the white texture for nullptr.
  GLuint Get(const engine::Texture* texture);
  GLuint Get(const engine::Texture2D& texture);
  // The framebuffer a camera draws into for this target (made or resized on demand).
  Framebuffer& TargetFor(const engine::RenderTexture& target);
  // The colour texture of a render texture's framebuffer.
  GLuint Get(const engine::RenderTexture& target) { return TargetFor(target).color().id(); }

  GLuint White();
  GLuint MissingChecker();
  // Forgets entries whose texture was not asked for since the last call.
  void Trim();
  size_t size() const { return textures_.size() + targets_.size(); }

 private:
  struct Entry {
    Texture texture;
    uint64_t revision = 0;
    bool missing = false;
    bool used = true;
  };
  struct Target {
    Framebuffer framebuffer;
    bool used = true;
  };
  std::unordered_map<uint64_t, Entry> textures_;
  std::unordered_map<uint64_t, Target> targets_;
  Texture white_, checker_;
};

}  // namespace engine::gl
