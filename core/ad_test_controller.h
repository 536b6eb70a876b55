// The level controller of an ad-recording scene ("AdScene1", "AdScene2"): one
// closet of AdTestWardrobes and an AdTestBasket row, with a restart and a
// finish button, and none of the game flow (no progress, ghosts, guidance,
// skins or statistics). A tap opens a wardrobe and flies the camera to it;
// the finish button flies it back.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/camera_settings.h"
#include "core/item_data.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Camera;
class GameObject;
class RawImage;
class RenderTexture;
}  // namespace engine
class AdItemBasket;
class AdTestBasket;
class AdTestWardrobe;
class UIEvent;

class AdTestController : public engine::Component {
  TN_COMPONENT(AdTestController)
 public:
  static constexpr float kCameraMove = 0.7f;
  static constexpr float kRowIn = 0.5f;
  static constexpr float kFinishShownX = -75;
  static constexpr float kFinishHiddenX = 80;

  engine::Ref<engine::Camera> camera;
  engine::Ref<UIEvent> restart;
  engine::Ref<UIEvent> finish;
  std::string level;  // "level1" or "level2"
  std::vector<engine::Ref<AdTestWardrobe>> wardrobes;
  engine::Ref<AdTestBasket> basketController;
  engine::Ref<engine::RawImage> basketTex;
  CameraSettings defaultSettings;
  CameraSettings closeSettings;

  // --- state ---
  engine::Ref<AdTestWardrobe> curWardrobe;
  engine::Ref<AdItemBasket> curBasket;
  ItemData curData;

  void Awake() override;
  void Update() override;

  // The scene this one restarts into: "AdScene1" for "level1", "AdScene2"
  // for "level2", "" otherwise.
  std::string RestartScene() const;
  void OnRestart();
  void OnFinish();

  // A basket selected: its kind's footprint from "Config/AdItemData".
  void SetCurSelect(AdItemBasket& basket);
  void ClearSelect() { curBasket = nullptr; }

  // `target` becomes current, every other wardrobe stops taking input, the
  // finish button slides in and the camera flies to the wardrobe.
  void OpenWardrobe(AdTestWardrobe& target);
  // Every wardrobe takes input (and taps) again, or none does.
  void BlockAllWardrobes(bool value);
  // The finish button slides out, the current wardrobe closes, the camera
  // flies back to the closet; after `delay` more, `callBack`.
  engine::Routine MoveBack(float delay, std::function<void()> callBack);

  void Serialize(engine::Archive& ar) override;

 private:
  engine::Routine MoveCameraRoutine(CameraSettings settings);
  void TweenCameraTo(const CameraSettings& settings, float duration);
  void SlideFinish(float x);

  std::shared_ptr<engine::RenderTexture> rowTexture_;
};
