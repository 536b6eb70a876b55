// The offscreen renderer of a headless run that asked for a screenshot
// (--screenshot): it draws the play area and, when --size has another
// shape, the bands around it, and writes the whole --size picture.
#pragma once

#include <memory>
#include <string>

#include "app/command_line.h"
#include "engine/play_area.h"
#include "engine/render/headless_context.h"
#include "engine/render/letterbox.h"
#include "engine/render/renderer.h"

class Screenshotter {
 public:
  // Whether a file can be written at `path` (a new file is removed again);
  // false with the reason.
  static bool CheckWritable(const std::string& path, std::string& why);

  // Makes the offscreen renderer when a screenshot is asked for.
  explicit Screenshotter(const Options& o);
  // False when a screenshot is asked for and no offscreen renderer could be made.
  bool ready() const { return o_.screenshot.empty() || renderer_ != nullptr; }
  bool wanted() const { return !done_ && !o_.screenshot.empty(); }
  bool DueAt(double seconds) const {
    return wanted() && o_.screenshotAt >= 0 && seconds >= o_.screenshotAt - 1e-9;
  }
  // Renders and saves once; later calls do nothing.
  void Take();
  // A screenshot was asked for and could not be written.
  bool failed() const { return failed_; }

 private:
  const Options& o_;
  engine::PlayArea area_;
  std::unique_ptr<engine::render::HeadlessContext> context_;
  std::unique_ptr<engine::render::Renderer> renderer_;
  engine::render::Letterbox letterbox_;
  bool letterboxed_ = false;
  bool done_ = false;
  bool failed_ = false;
};
