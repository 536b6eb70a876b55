// Screen capture through the renderer's read-back, rendered headless (EGL):
// the capture is the main camera's picture, its PNG is a real file that
// decodes to the same pixels, and the crops and file captures keep to the
// last screenshot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/material.h"
#include "engine/render/headless_context.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "platform/device/vt_capture_helper.h"

namespace {

using engine::Color32;
namespace fs = std::filesystem;

bool Near(Color32 a, Color32 b, int tolerance = 4) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

class CaptureTest : public ::testing::Test {
 protected:
  static constexpr int W = 120, H = 160;
  static constexpr Color32 kBackground{40, 60, 200, 255};
  static constexpr Color32 kBox{250, 40, 30, 255};

  static engine::EngineConfig Config() {
    engine::EngineConfig c;
    c.screenWidth = W;
    c.screenHeight = H;
    c.dataDir = fs::temp_directory_path() / ("tn_capture_" + std::to_string(::getpid()));
    return c;
  }

  void SetUp() override {
    VTCaptureHelper::ReleaseLastScreenshot();
    VTCaptureHelper::SetCaptureScreenParm(true, {0, 0});
    context = engine::render::HeadlessContext::Create(W, H);
    if (!context) GTEST_SKIP() << "EGL surfaceless GLES 3 is unavailable here";
    renderer = engine::render::Renderer::Create();
    ASSERT_TRUE(renderer);
    renderer->SetDefaultFramebuffer(context->framebuffer());
    renderer->AttachTo(e);
  }
  void TearDown() override {
    VTCaptureHelper::ReleaseLastScreenshot();
    if (renderer) engine::render::Renderer::Detach(e);
    std::error_code ec;
    fs::remove_all(Config().dataDir, ec);
  }

  engine::Camera& MainCamera() {
    auto& go = engine::GameObject::Create("Main Camera");
    go.SetTag("MainCamera");
    go.transform().SetPosition({0, 0, -5});
    auto* cam = go.AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Color(kBackground);
    return *cam;
  }
  // A box in the middle of the picture, on layer `layer`.
  engine::GameObject& Box(int layer = 0) {
    auto& go = engine::GameObject::Create("Box");
    go.SetLayer(layer);
    go.AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::CreateBox({1, 1, 1}));
    auto material = std::make_shared<engine::Material>("Unlit/Color");
    material->SetColor(engine::Color(kBox));
    go.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return go;
  }

  engine::Engine e{Config()};
  std::unique_ptr<engine::render::HeadlessContext> context;
  std::unique_ptr<engine::render::Renderer> renderer;
};

TEST_F(CaptureTest, CapturesTheMainCamerasPictureAndSavesARealPng) {
  MainCamera();
  Box();
  e.Step();
  auto shot = VTCaptureHelper::CaptureScreen(false);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), W);
  EXPECT_EQ(shot->height(), H);
  EXPECT_EQ(shot->format(), engine::TextureFormat::RGB24);
  EXPECT_TRUE(Near(shot->GetPixel32(W / 2, H / 2), kBox));
  EXPECT_TRUE(Near(shot->GetPixel32(2, 2), kBackground));
  EXPECT_EQ(VTCaptureHelper::GetLastScreenshotTexture2D(), shot);

  const std::optional<std::string> path = VTCaptureHelper::SaveLastScreenshot(false);
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, VTCaptureHelper::GetTemporaryFolderPath() + "screenshot.png");
  std::ifstream in(*path, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  EXPECT_EQ(std::string(magic, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  auto decoded = engine::Texture2D::FromFile(*path);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), W);
  EXPECT_EQ(decoded->height(), H);
  EXPECT_TRUE(Near(decoded->GetPixel32(W / 2, H / 2), kBox));
  EXPECT_TRUE(Near(decoded->GetPixel32(W - 3, H - 3), kBackground));
}

TEST_F(CaptureTest, TheCullingMaskAppliesForTheCaptureOnly) {
  engine::Camera& cam = MainCamera();
  Box(5);
  e.Step();
  auto shot = VTCaptureHelper::CaptureScreen(true, ~(1 << 5));
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->format(), engine::TextureFormat::RGBA32);
  EXPECT_TRUE(Near(shot->GetPixel32(W / 2, H / 2), kBackground));
  EXPECT_EQ(cam.cullingMask, 0xFFFFFFFFu);
  EXPECT_EQ(cam.targetTexture, nullptr);
}

TEST_F(CaptureTest, ClipsTheLastCaptureAndFixedSizesWork) {
  engine::LogCapture log;
  EXPECT_FALSE(VTCaptureHelper::ClipCaptureScreenTexture(0, 0, 4, 4, false));
  EXPECT_TRUE(log.Contains("Please use CaptureScreen before call me!"));
  MainCamera();
  Box();
  e.Step();
  VTCaptureHelper::SetCaptureScreenParm(false, {60.7f, 80.2f});
  auto shot = VTCaptureHelper::CaptureScreen(false);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 60);
  EXPECT_EQ(shot->height(), 80);
  auto clip = VTCaptureHelper::ClipCaptureScreenTexture(0, 0, 10, 10, true);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->width(), 10);
  EXPECT_TRUE(Near(clip->GetPixel32(5, 5), kBackground));
  // A region reaching past the edge is kept inside it.
  clip = VTCaptureHelper::ClipCaptureScreenTexture(50, 70, 100, 100, false);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->width(), 10);
  EXPECT_EQ(clip->height(), 10);
  EXPECT_FALSE(VTCaptureHelper::ClipCaptureScreenTexture(500, 0, 4, 4, false));
}

TEST_F(CaptureTest, WithoutACameraOrARendererNothingIsCaptured) {
  engine::LogCapture log;
  EXPECT_FALSE(VTCaptureHelper::CaptureScreen(false));
  EXPECT_TRUE(log.Contains("QSUtils CaptureScreen: not found the mainCamera."));
  EXPECT_FALSE(VTCaptureHelper::SaveLastScreenshot(false));
  MainCamera();
  engine::render::Renderer::Detach(e);
  EXPECT_FALSE(VTCaptureHelper::CaptureScreen(false));
  renderer->AttachTo(e);
}

TEST_F(CaptureTest, APictureFromAFileIsSavedAsACopy) {
  MainCamera();
  Box();
  e.Step();
  ASSERT_TRUE(VTCaptureHelper::CaptureScreen(false));
  const std::string first = VTCaptureHelper::GetTemporaryFolderPath() + "first.png";
  ASSERT_TRUE(VTCaptureHelper::SaveLastScreenshot(first, false));
  auto loaded = VTCaptureHelper::CaptureScreenFromFile(first);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->width(), W);
  EXPECT_EQ(VTCaptureHelper::lastFromFileName(), first);
  const std::string copy = VTCaptureHelper::GetTemporaryFolderPath() + "copy.png";
  ASSERT_TRUE(VTCaptureHelper::SaveLastScreenshot(copy, false));
  std::ifstream a(first, std::ios::binary), b(copy, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
            std::string(std::istreambuf_iterator<char>(b), {}));
  // Not a picture, or no file: nothing.
  std::ofstream(VTCaptureHelper::GetTemporaryFolderPath() + "junk.png") << "junk";
  EXPECT_FALSE(
      VTCaptureHelper::CaptureScreenFromFile(VTCaptureHelper::GetTemporaryFolderPath() + "junk.png"));
  EXPECT_FALSE(VTCaptureHelper::CaptureScreenFromFile("/nonexistent/none.png"));
}

}  // namespace
