/*
 * Takes screenshots through a camera, cuts pieces from them, saves them as PNG and adds a
 * watermark. A capture draws into s_lastCSRender and copies the pixels to s_lastCSTexture, which
 * is what saving writes. A picture loaded from a file takes the place of both and is saved by
 * copying that file. A watermark needs an earlier capture: AppendWatermarkTemplate shows the mark,
 * and WatermarkLateUpdate counts down and captures again. All this state is static, so there is
 * one current screenshot at a time.
 */
#include "platform/device/vt_capture_helper.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/run_state.h"
#include "engine/texture.h"
#include "platform/device/url_fetch.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kNoCapture = "Please use CaptureScreen before call me!";

bool WritePng(const engine::Texture2D& texture, const std::string& path) {
  const std::vector<uint8_t> png = texture.EncodeToPNG();
  if (png.empty()) return false;
  std::error_code ec;
  // An error here is not looked at, because a missing folder makes the write below fail, and that
  // is reported.
  if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Closed before the test so that an error while flushing the last bytes is noticed too.
  out.close();
  if (!out) {
    engine::Debug::LogError("VTCaptureHelper: cannot write " + path);
    return false;
  }
  return true;
}

// A copy of a region of `source` in the wanted format (opaque without transparency).
std::shared_ptr<engine::Texture2D> Region(const engine::Texture2D& source, int x, int y, int w, int h,
                                          bool isTransparent) {
  auto texture = std::make_shared<engine::Texture2D>(
      w, h, isTransparent ? engine::TextureFormat::RGBA32 : engine::TextureFormat::RGB24);
  // Widened before multiplying, so a large region cannot overflow int.
  std::vector<engine::Color32> pixels(static_cast<size_t>(w) * h);
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      engine::Color32 p = source.GetPixel32(x + col, y + row);
      if (!isTransparent) p.a = 255;
      // Rows lie one after another: in a region 4 wide, row 2 and column 1 go to index 9.
      pixels[static_cast<size_t>(row) * w + col] = p;
    }
  texture->SetPixels32(std::move(pixels));
  texture->Apply();
  return texture;
}

}  // namespace

std::shared_ptr<engine::Texture2D> VTCaptureHelper::CaptureScreen(bool isTransparent, int cullingMask) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    engine::Debug::LogError("QSUtils CaptureScreen: not found the mainCamera.");
    return nullptr;
  }
  return CaptureScreen(*camera, isTransparent, cullingMask);
}

void VTCaptureHelper::SetCaptureScreenParm(bool isfullscreen, engine::Vector2 size) {
  // `size` counts only when `isfullscreen` is false; otherwise the screen's own size is used.
  isCapFullScreen = isfullscreen;
  capSize = size;
}

// Draws one frame of `camera` into s_lastCSRender and brings the pixels back to memory. The caller
// must have made the target first.
bool VTCaptureHelper::RenderAndRead(engine::Camera& camera) {
  engine::render::Renderer* renderer = engine::render::Renderer::Attached();
  if (!renderer) {
    engine::Debug::LogError("VTCaptureHelper: no renderer draws the frames; nothing captured");
    return false;
  }
  std::shared_ptr<engine::RenderTexture> previous = camera.targetTexture;
  camera.targetTexture = s_lastCSRender;
  camera.Render();
  // Put back before the result is read, so the camera keeps its own target even when reading back
  // fails.
  camera.targetTexture = std::move(previous);
  if (!renderer->ReadBack(*s_lastCSRender) || !s_lastCSRender->contents) {
    engine::Debug::LogError("VTCaptureHelper: the capture could not be read back");
    return false;
  }
  return true;
}

std::shared_ptr<engine::Texture2D> VTCaptureHelper::CaptureScreen(engine::Camera& camera, bool isTransparent,
                                                                  int cullingMask) {
  // Forgets a picture loaded earlier; otherwise SaveLastScreenshot would copy that file instead of
  // writing this capture.
  s_lastCSFromFileName.reset();
  // Fractions are cut off: a capSize.x of 640.9 gives 640 pixels, and 0.9 gives 0, which is
  // refused below.
  const int width = isCapFullScreen ? engine::Screen::width() : static_cast<int>(capSize.x);
  const int height = isCapFullScreen ? engine::Screen::height() : static_cast<int>(capSize.y);
  if (width <= 0 || height <= 0) {
    engine::Debug::LogError("VTCaptureHelper: nothing to capture at " + std::to_string(width) + " x " +
                            std::to_string(height));
    return nullptr;
  }
  // One target, made again only when the capture size changes.
  if (!s_lastCSRender || s_lastCSRender->width() != width || s_lastCSRender->height() != height)
    s_lastCSRender = std::make_shared<engine::RenderTexture>(width, height, 24);
  if (s_lastCSTexture && (s_lastCSTexture->width() != width || s_lastCSTexture->height() != height))
    s_lastCSTexture.reset();

  const uint32_t oldMask = camera.cullingMask;
  // -1 means the camera's own mask. Any other value is used as layer bits for this one render.
  if (cullingMask != -1) camera.cullingMask = static_cast<uint32_t>(cullingMask);
  const bool ok = RenderAndRead(camera);
  // Restored before the failure check so that both outcomes leave the camera as it was.
  camera.cullingMask = oldMask;
  if (!ok) return nullptr;
  // A new texture for each capture, so pictures handed out earlier keep their contents.
  s_lastCSTexture = Region(*s_lastCSRender->contents, 0, 0, width, height, isTransparent);
  return s_lastCSTexture;
}

std::shared_ptr<engine::Texture2D> VTCaptureHelper::CaptureScreenFromFile(const std::string& fullPath) {
  // The render target goes as well, so ClipCaptureScreenTexture and the watermark refuse to work
  // until the next CaptureScreen.
  ReleaseLastScreenshot();
  s_lastCSFromFileName = fullPath;
  // A plain path gets the file scheme in front; anything that already holds "://" is passed on
  // unchanged. The fetch blocks the caller for up to kFileLoadSeconds.
  const std::string url = fullPath.find("://") == std::string::npos ? "file://" + fullPath : fullPath;
  const std::optional<std::string> bytes = device::FetchUrl(url, kFileLoadSeconds);
  if (!bytes) return nullptr;
  auto texture = std::make_shared<engine::Texture2D>();
  if (!texture->LoadImage(std::vector<uint8_t>(bytes->begin(), bytes->end()))) {
    engine::Debug::LogError("VTCaptureHelper: " + fullPath + " is not a picture");
    return nullptr;
  }
  s_lastCSTexture = texture;
  return texture;
}

std::shared_ptr<engine::Texture2D> VTCaptureHelper::ClipCaptureScreenTexture(int x, int y, int w, int h,
                                                                             bool isTransparent) {
  if (!s_lastCSRender || !s_lastCSRender->contents) {
    engine::Debug::LogError(kNoCapture);
    return nullptr;
  }
  // Cuts from the full capture, not from s_lastCSTexture, so a second clip is not limited to the
  // area of the first.
  const engine::Texture2D& source = *s_lastCSRender->contents;
  // Kept inside the target.
  x = std::clamp(x, 0, source.width());
  y = std::clamp(y, 0, source.height());
  // Clamped after x, as the room left depends on it: in a target 100 wide, x 90 and w 30 give w
  // 10. An x of 120 becomes 100 and leaves w 0, which is an error.
  w = std::clamp(w, 0, source.width() - x);
  h = std::clamp(h, 0, source.height() - y);
  if (w == 0 || h == 0) {
    engine::Debug::LogError("VTCaptureHelper: the region lies outside the capture");
    return nullptr;
  }
  // The clip becomes the current screenshot, so the next save writes it and not the full capture.
  s_lastCSTexture = Region(source, x, y, w, h, isTransparent);
  return s_lastCSTexture;
}

bool VTCaptureHelper::SaveLastScreenshot(const std::string& toFileNameFullPath, bool isTransparent) {
  (void)isTransparent;  // the screenshot keeps the format it was captured in
  if (s_lastCSFromFileName) {
    std::error_code ec;
    const std::string& from = *s_lastCSFromFileName;
    // Source and target are the same file, so there is nothing to copy. An error from this test
    // does not matter, as copy_file sets `ec` anew.
    if (fs::equivalent(from, toFileNameFullPath, ec)) return true;
    fs::copy_file(from, toFileNameFullPath, fs::copy_options::overwrite_existing, ec);
    if (ec) engine::Debug::LogError("VTCaptureHelper: cannot copy " + from + ": " + ec.message());
    return !ec;
  }
  if (!s_lastCSTexture) return false;
  return WritePng(*s_lastCSTexture, toFileNameFullPath);
}

std::optional<std::string> VTCaptureHelper::SaveLastScreenshot(bool isTransparent) {
  // The name is fixed, so each call overwrites the screenshot saved by the one before.
  const std::string path = GetTemporaryFolderPath() + "screenshot.png";
  if (!SaveLastScreenshot(path, isTransparent)) return std::nullopt;
  return path;
}

std::optional<std::string> VTCaptureHelper::SaveTextureToTemporaryFolderPath(
    const engine::Texture2D& texture) {
  return SaveTextureToDisk(texture, GetTemporaryFolderPath() + "temptexture.png");
}

std::optional<std::string> VTCaptureHelper::SaveTextureToDisk(const engine::Texture2D& texture,
                                                              const std::string& fileNameFullPath) {
  if (!WritePng(texture, fileNameFullPath)) return std::nullopt;
  return fileNameFullPath;
}

std::string VTCaptureHelper::GetTemporaryFolderPath() {
  return engine::Application::temporaryCachePath() + "/";
}

void VTCaptureHelper::ReleaseLastScreenshot() {
  s_lastCSRender.reset();
  s_lastCSTexture.reset();
  s_lastCSFromFileName.reset();
}

// ---------------------------------------------------------------- watermark

void VTCaptureHelper::AppendWatermarkTemplate(
    engine::GameObject& watermarkTemplate, std::function<void(std::shared_ptr<engine::Texture2D>)> callback,
    float waitTime, float cameraDepth) {
  if (!s_lastCSTexture || !s_lastCSRender) {
    engine::Debug::LogError(kNoCapture);
    s_watermarkInfo.NeedAppendWatermark = false;
    return;
  }
  // Hides the mark of an earlier request, so that two marks do not end up in one picture.
  if (engine::GameObject* old = s_watermarkInfo.CurWatermarkTemp.get()) old->SetActive(false);
  s_watermarkInfo.OnAppendWatermarkOver = std::move(callback);
  s_watermarkInfo.CurWatermarkTemp = &watermarkTemplate;
  s_watermarkInfo.WaitTime = waitTime;
  if (engine::Camera* main = engine::Camera::main()) {
    // Remembered so that WatermarkLateUpdate can put the depth back after the capture.
    s_watermarkInfo.UICameraDepth = main->depth;
    main->depth = cameraDepth;
  }
  watermarkTemplate.SetActive(true);
  s_watermarkInfo.NeedAppendWatermark = true;
}

void VTCaptureHelper::WatermarkLateUpdate(float deltaTime) {
  AppendWatermarkInfo& info = s_watermarkInfo;
  if (!info.NeedAppendWatermark) return;
  info.WaitTime -= deltaTime;
  // The time must fall below zero: a wait of 0.5 with steps of 0.25 goes to 0.25, 0 and -0.25, so
  // the third call captures.
  if (info.WaitTime >= 0) return;
  info.NeedAppendWatermark = false;
  engine::Camera* main = engine::Camera::main();
  // Draws the scene again with the mark visible, into the target of the last capture and with the
  // camera's present culling mask.
  if (main && RenderAndRead(*main)) {
    main->depth = info.UICameraDepth;
    // The new picture has transparency only if the one it replaces had it.
    s_lastCSTexture =
        Region(*s_lastCSRender->contents, 0, 0, s_lastCSRender->width(), s_lastCSRender->height(),
               s_lastCSTexture && s_lastCSTexture->format() != engine::TextureFormat::RGB24);
  } else if (main) {
    main->depth = info.UICameraDepth;
  }
  if (engine::GameObject* mark = info.CurWatermarkTemp.get()) mark->SetActive(false);
  // Moved out and cleared before the call, so the callback can ask for another watermark without
  // its new request being wiped.
  auto done = std::move(info.OnAppendWatermarkOver);
  info.OnAppendWatermarkOver = nullptr;
  // Runs after a failed capture too, and then gets the screenshot from before.
  if (done) done(s_lastCSTexture);
}

void VTCaptureHelper::ResetStatics() {
  ReleaseLastScreenshot();
  isCapFullScreen = true;
  capSize = {0, 0};
  // Drops a pending watermark together with its callback, so nothing from one run fires in the
  // next.
  s_watermarkInfo = {};
}

TN_RUN_STATE("VTCaptureHelper", [] { VTCaptureHelper::ResetStatics(); });
