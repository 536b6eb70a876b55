// The bands around the play area (engine/play_area.h): the renderer draws
// the play area into an offscreen target of its size, and Present copies
// that into the window's (or a headless context's) framebuffer at the
// area's place, with the rest of the window in one calm colour.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/play_area.h"
#include "engine/render/gl.h"

namespace engine::render {

class Renderer;

// The colour of the bands beside (or above and below) the play area.
inline constexpr Color kLetterboxColor{0.32f, 0.36f, 0.42f, 1.0f};

class Letterbox {
 public:
  // Makes `renderer` draw into an offscreen target of the area's size
  // (kept while the size stays). False, with one log line, when the
  // target cannot be made; the renderer is left as it was.
  bool Attach(Renderer& renderer, PlayArea area);
  // Clears `destination` (width x height pixels) to the band colour and
  // copies the last frame drawn into the play area's place.
  void Present(GLuint destination, int width, int height) const;
  const PlayArea& area() const { return area_; }

 private:
  gl::Framebuffer frame_;
  PlayArea area_;
};

// Renders one frame of the play area, presents it into `destination`
// (width x height) and writes that as a PNG; false with one log line on failure.
bool SaveLetterboxedScreenshot(Renderer& renderer, Letterbox& letterbox, GLuint destination, int width,
                               int height, const std::string& pngPath);

}  // namespace engine::render
