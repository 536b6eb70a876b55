/*
 * Opens a GLES 3 context without a window and gives it a framebuffer to draw into. Create goes
 * from display to configuration to context, then uses Resize to make the framebuffer. Teardown
 * runs the other way, since GL objects can be deleted only while their context is current.
 */
#include "engine/render/headless_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <string>

#include "engine/log.h"

namespace engine::render {
namespace {
// Matches whole names only: looking for "EGL_KHR_image" skips "EGL_KHR_image_base", where an
// underscore follows, and goes on searching. A null list counts as empty.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// Reading the error also resets it, so call this once per failure.
std::string EglError() {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", eglGetError());
  return code;
}
}  // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::Create(int width, int height) {
  // Querying without a display returns the client extensions, or null where EGL does not support
  // that.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    Debug::LogError("Headless rendering: EGL offers no surfaceless platform (EGL_MESA_platform_surfaceless)");
    return nullptr;
  }
  EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    Debug::LogError("Headless rendering: cannot open the surfaceless EGL display (" + EglError() + ")");
    return nullptr;
  }
  auto fail = [&](const std::string& what) {
    Debug::LogError("Headless rendering: " + what + " (" + EglError() + ")");
    return nullptr;
  };
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("no OpenGL ES API");
  // Surface type defaults to window configurations, which a surfaceless display need not have; the
  // mask 0 accepts configurations without that demand.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
    return fail("no GLES 3 configuration");
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) return fail("cannot create a GLES 3 context");
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    eglDestroyContext(display, context);
    return fail("cannot make the context current without a surface");
  }
  std::unique_ptr<HeadlessContext> result(new HeadlessContext());
  // From here the object owns the context, so a failed Resize is cleaned up by its destructor;
  // earlier failures must destroy the context themselves.
  result->display_ = display;
  result->context_ = context;
  if (!result->Resize(width, height)) return nullptr;
  return result;
}

HeadlessContext::~HeadlessContext() {
  if (!context_) return;
  MakeCurrent();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Emptied by hand because members are destroyed after this body, when the context would already
  // be gone.
  framebuffer_ = gl::Framebuffer();
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
  // The display stays initialised for the next context (it is one per
  // process): terminating it would unload the driver for every later one.
  eglReleaseThread();
}

// With no surface there is no default framebuffer to draw to, so the offscreen one is bound again.
// During Create the framebuffer does not exist yet.
void HeadlessContext::MakeCurrent() {
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
  if (framebuffer_) framebuffer_.Bind();
}

// Needs the context current. An unchanged size returns early, leaving binding and viewport as they
// are. The new framebuffer is made before the old one is released, so a failure keeps the old
// object.
bool HeadlessContext::Resize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Debug::LogError("Headless rendering: bad size " + std::to_string(width) + "x" + std::to_string(height));
    return false;
  }
  if (framebuffer_ && width == framebuffer_.width() && height == framebuffer_.height()) return true;
  auto fb = gl::Framebuffer::Create(width, height, true);
  if (!fb) return false;
  framebuffer_ = std::move(fb);
  framebuffer_.Bind();
  glViewport(0, 0, width, height);
  return true;
}

}  // namespace engine::render
