// A small offscreen scene for renderer tests: an engine whose screen matches
// a headless context, a renderer, and helpers that make cameras, boxes and
// quads and read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/render/headless_context.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace rendertest {

using namespace engine;

inline EngineConfig ScreenConfig(int w, int h) {
  EngineConfig c;
  c.screenWidth = w;
  c.screenHeight = h;
  return c;
}

inline std::shared_ptr<Material> Unlit(Color c, bool transparent = false) {
  auto m = std::make_shared<Material>(transparent ? "Unlit/Transparent" : "Unlit/Color");
  m->SetColor(c);
  return m;
}

// Channels within `tolerance` (0..255 units).
inline bool Near(Color32 a, Color32 b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int W = 96, H = 128;
  static constexpr Color32 kSky{209, 224, 242, 255};  // the Skybox clear colour

  void SetUp() override {
    context = render::HeadlessContext::Create(W, H);
    if (!context) GTEST_SKIP() << "EGL surfaceless GLES 3 is unavailable here";
    renderer = render::Renderer::Create();
    ASSERT_TRUE(renderer);
  }

  Camera& MakeCamera(Vector3 position = {0, 0, 0}, float depth = 0, uint32_t mask = 0xFFFFFFFFu) {
    auto& go = GameObject::Create("Camera");
    go.transform().SetPosition(position);
    auto* cam = go.AddComponent<Camera>();
    cam->depth = depth;
    cam->cullingMask = mask;
    return *cam;
  }

  GameObject& MakeMesh(std::shared_ptr<Mesh> mesh, Vector3 position, std::shared_ptr<Material> material,
                       int layer = 0) {
    auto& go = GameObject::Create("Mesh");
    go.transform().SetPosition(position);
    go.SetLayer(layer);
    go.AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    go.AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
  }
  GameObject& MakeBox(Vector3 position, Vector3 size, Color color, int layer = 0) {
    return MakeMesh(Primitives::CreateBox(size), position, Unlit(color), layer);
  }

  std::shared_ptr<Texture2D> Frame() {
    renderer->RenderFrame(W, H);
    return renderer->ReadPixels(W, H);
  }
  static Color32 Pixel(const Texture2D& t, Vector3 screen) {
    return t.GetPixel32(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }

  // Declared first so that it goes last: GL objects die while the context lives.
  Engine engine{ScreenConfig(W, H)};
  std::unique_ptr<render::HeadlessContext> context;
  std::unique_ptr<render::Renderer> renderer;
};

}  // namespace rendertest
