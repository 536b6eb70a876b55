// An offscreen GLES 3 context with no window and no X server: EGL on Mesa's
// surfaceless platform, drawing into a framebuffer object of the requested
// size that stands in for the screen.
#pragma once

#include <memory>

#include "engine/render/gl.h"

namespace engine::render {

class HeadlessContext {
 public:
  // Makes the context current; nullptr with one log line when EGL, the
  // surfaceless platform or GLES 3 is unavailable.
  static std::unique_ptr<HeadlessContext> Create(int width, int height);
  ~HeadlessContext();
  HeadlessContext(const HeadlessContext&) = delete;
  HeadlessContext& operator=(const HeadlessContext&) = delete;

  int width() const { return framebuffer_.width(); }
  int height() const { return framebuffer_.height(); }
  // The framebuffer that plays the screen; bound after Create and Resize.
  GLuint framebuffer() const { return framebuffer_.id(); }
  // Replaces the framebuffer with one of a new size; false when it cannot be made.
  bool Resize(int width, int height);
  void MakeCurrent();

 private:
  HeadlessContext() = default;
  void* display_ = nullptr;  // EGLDisplay
  void* context_ = nullptr;  // EGLContext
  gl::Framebuffer framebuffer_;
};

}  // namespace engine::render
