// What the game manager does around a level, for the fixture scenes (a
// level shown on its own, playable with the mouse): builds the level from
// its prefab, Init, SetCamera, sets the basket row up with its camera drawing
// into a texture that the row image shows at the bottom of the screen (with
// the pointer relayed through the image to the row's camera), and plays the
// opening move on the first tap. The back key (Escape) closes the open
// wardrobe and moves back to the closet, as the finish button would.
//
// Fields: "level" (content path of the level prefab), "mainCamera" (the
// camera the level drives), "rowImage" (the RawImage that shows the row).
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Camera;
class GameObject;
class RawImage;
class RenderTexture;
}  // namespace engine
class LevelController;

class FixtureScene : public engine::Component {
  TN_COMPONENT(FixtureScene)
 public:
  std::string level;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::RawImage> rowImage;

  // --- state ---
  engine::Ref<LevelController> controller;
  bool opened = false;  // the opening move was played

  void Start() override;
  void Update() override;
  void Serialize(engine::Archive& archive) override;

  // Sizes the row's texture to the image's pixel size (when that changed).
  void FitRowTexture();

 private:
  std::shared_ptr<engine::RenderTexture> rowTexture_;
};

// Registers FixtureScene for scenes.
void RegisterFixtureSceneComponents();
