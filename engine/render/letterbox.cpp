/*
 * Draws a fixed-size play area off screen and copies it, unscaled, into a larger destination
 * framebuffer. Attach must succeed first, as it points the renderer at the offscreen target; each
 * later RenderFrame fills that target, and Present then copies it out.
 */
#include "engine/render/letterbox.h"

#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/texture.h"

namespace engine::render {

bool Letterbox::Attach(Renderer& renderer, PlayArea area) {
  if (area.width <= 0 || area.height <= 0) return false;
  if (!frame_ || frame_.width() != area.width || frame_.height() != area.height) {
    // The new target is built before the old one is replaced, so a failure leaves the previous
    // frame, area and renderer binding in force.
    gl::Framebuffer frame = gl::Framebuffer::Create(area.width, area.height, true);
    if (!frame) {
      Debug::LogError("Letterbox: no offscreen target of " + std::to_string(area.width) + "x" +
                      std::to_string(area.height) + " for the play area");
      return false;
    }
    frame_ = std::move(frame);
  }
  area_ = area;
  renderer.SetDefaultFramebuffer(frame_.id());
  return true;
}

void Letterbox::Present(GLuint destination, int width, int height) const {
  if (!frame_ || width <= 0 || height <= 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, destination);
  // Both the clear and the blit obey the scissor test, so a leftover rectangle would cut off the
  // bands or the picture.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glClearColor(kLetterboxColor.r, kLetterboxColor.g, kLetterboxColor.b, kLetterboxColor.a);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
  // Source and destination sizes match: a 400x300 area at (100, 50) lands on (100, 50) to (500,
  // 350).
  glBlitFramebuffer(0, 0, area_.width, area_.height, area_.x, area_.y, area_.x + area_.width,
                    area_.y + area_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, destination);
  gl::CheckError("Letterbox::Present");
}

bool SaveLetterboxedScreenshot(Renderer& renderer, Letterbox& letterbox, GLuint destination, int width,
                               int height, const std::string& pngPath) {
  renderer.RenderFrame(letterbox.area().width, letterbox.area().height);
  letterbox.Present(destination, width, height);
  std::shared_ptr<Texture2D> pixels = ReadFramebuffer(destination, width, height);
  if (!pixels) {
    Debug::LogError("Screenshot: cannot read the frame back");
    return false;
  }
  return WritePng(*pixels, pngPath);
}

}  // namespace engine::render
