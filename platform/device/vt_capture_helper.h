// Screen capture for the native bridge's album operations: the main camera
// rendered into a reusable target and read back through the renderer (the
// last screenshot), cropping, a picture loaded from a file instead, an
// optional watermark pass, and saving as PNG.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Camera;
class GameObject;
class RenderTexture;
class Texture2D;
}  // namespace engine

// A watermark waiting to be drawn over the last screenshot.
struct AppendWatermarkInfo {
  bool NeedAppendWatermark = false;
  float WaitTime = 1;
  engine::Ref<engine::GameObject> CurWatermarkTemp;
  float UICameraDepth = 0;
  std::function<void(std::shared_ptr<engine::Texture2D>)> OnAppendWatermarkOver;
};

class VTCaptureHelper {
 public:
  static constexpr double kFileLoadSeconds = 3;

  static inline bool isCapFullScreen = true;
  static inline engine::Vector2 capSize{0, 0};

  // With the main camera; nothing (logged) without one.
  static std::shared_ptr<engine::Texture2D> CaptureScreen(bool isTransparent, int cullingMask = -1);
  // Renders `camera` into the capture target and reads it back; nothing
  // (logged) when no renderer draws the frames.
  static std::shared_ptr<engine::Texture2D> CaptureScreen(engine::Camera& camera, bool isTransparent,
                                                          int cullingMask = -1);
  static void SetCaptureScreenParm(bool isfullscreen, engine::Vector2 size);
  static std::shared_ptr<engine::Texture2D> CaptureScreenFromFile(const std::string& fullPath);
  static std::shared_ptr<engine::Texture2D> ClipCaptureScreenTexture(int x, int y, int w, int h,
                                                                     bool isTransparent);
  static std::shared_ptr<engine::Texture2D> GetLastScreenshotTexture2D() { return s_lastCSTexture; }

  static bool SaveLastScreenshot(const std::string& toFileNameFullPath, bool isTransparent);
  // Into the temporary folder as "screenshot.png"; the path, or nothing.
  static std::optional<std::string> SaveLastScreenshot(bool isTransparent);
  static std::optional<std::string> SaveTextureToTemporaryFolderPath(const engine::Texture2D& texture);
  static std::optional<std::string> SaveTextureToDisk(const engine::Texture2D& texture,
                                                      const std::string& fileNameFullPath);
  static std::string GetTemporaryFolderPath();
  static void ReleaseLastScreenshot();

  static void AppendWatermarkTemplate(engine::GameObject& watermarkTemplate,
                                      std::function<void(std::shared_ptr<engine::Texture2D>)> callback,
                                      float waitTime, float cameraDepth);
  // The watermark's late-update step (no frame update calls it: a caller steps it).
  static void WatermarkLateUpdate(float deltaTime);

  static const std::optional<std::string>& lastFromFileName() { return s_lastCSFromFileName; }
  // Back to a fresh start (part of the run state, engine/run_state.h).
  static void ResetStatics();

 private:
  static bool RenderAndRead(engine::Camera& camera);
  static inline std::shared_ptr<engine::RenderTexture> s_lastCSRender;
  static inline std::shared_ptr<engine::Texture2D> s_lastCSTexture;
  static inline std::optional<std::string> s_lastCSFromFileName;
  static inline AppendWatermarkInfo s_watermarkInfo;
};
