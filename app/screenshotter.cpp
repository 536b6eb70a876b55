/*
 * Renders a headless run's one screenshot. The constructor makes an offscreen context, then a
 * renderer with the default passes that draws into that context's framebuffer; Take later draws
 * and saves the picture. When a setup step fails, renderer_ stays null, so ready() is false and
 * Take records a failure.
 */
#include "app/screenshotter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/passes.h"

bool Screenshotter::CheckWritable(const std::string& path, std::string& why) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    why = "it is a folder";
    return false;
  }
  const bool existed = std::filesystem::exists(path, ec);
  // Append mode creates a missing file but does not truncate a picture already there.
  FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) {
    why = std::strerror(errno);
    return false;
  }
  std::fclose(file);
  if (!existed) std::filesystem::remove(path, ec);
  return true;
}

Screenshotter::Screenshotter(const Options& o) : o_(o), area_(engine::FitPlayArea(o.width, o.height)) {
  if (o.screenshot.empty()) return;
  context_ = engine::render::HeadlessContext::Create(o.width, o.height);
  if (context_) renderer_ = engine::render::Renderer::Create();
  if (!renderer_) return;
  engine::render::AddDefaultPasses(*renderer_);
  renderer_->SetDefaultFramebuffer(context_->framebuffer());
  letterboxed_ = !area_.Fills(o.width, o.height);
  // Without its bands the picture would be incomplete, so a failed attach drops the renderer and
  // ready() turns false.
  if (letterboxed_ && !letterbox_.Attach(*renderer_, area_)) renderer_.reset();
}

void Screenshotter::Take() {
  if (!wanted()) return;
  // Set before the attempt, so a failed one is not repeated.
  done_ = true;
  if (!renderer_) {
    failed_ = true;
    return;
  }
  context_->MakeCurrent();
  const bool saved =
      letterboxed_ ? engine::render::SaveLetterboxedScreenshot(
                         *renderer_, letterbox_, context_->framebuffer(), o_.width, o_.height, o_.screenshot)
                   : engine::render::SaveScreenshot(*renderer_, o_.width, o_.height, o_.screenshot);
  failed_ = !saved;
  if (saved)
    engine::Debug::Log("Screenshot " + o_.screenshot + " at " +
                       std::to_string(engine::Engine::Current().time().unscaledTime) + " s");
}
