// Canvases: the roots UI graphics are drawn under, and the scaler that sizes
// screen-space canvases from a reference resolution.
//
// A root overlay canvas covers the screen: world units are screen pixels
// with the origin at the bottom-left of the screen, its rectangle is the
// screen size divided by the scale factor and its scale is the scale factor.
// A root camera canvas covers its camera's view instead, facing the camera
// at planeDistance in front of it (without a camera it acts as an overlay).
// Both follow screen, scaler and camera changes in their updates (and
// whenever asked through RefreshGeometry).
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Camera;
class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
  TN_COMPONENT(Canvas)
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  int sortingLayerID = 0;
  // A nested canvas sorts by its own order instead of its parent's.
  bool overrideSorting = false;
  Ref<Camera> worldCamera;
  float planeDistance = 100;
  bool pixelPerfect = false;

  RectTransform* rectTransform() const;
  // No enabled canvas above this one.
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  const Canvas* rootCanvas() const;
  // Screen pixels per canvas unit; nested canvases use their root's.
  float scaleFactor() const;
  void SetScaleFactor(float factor);
  float referencePixelsPerUnit = 100;
  // The sorting order that applies to this canvas's graphics: its own when
  // it is a root or overrides sorting, else its parent canvas's.
  int effectiveSortingOrder() const;
  bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
  // The camera a root camera canvas faces: its world camera when set and
  // enabled; nullptr for overlay and world canvases.
  Camera* screenCamera() const;
  // Pixel size of what a root screen-space canvas covers: the screen, or its
  // camera's viewport.
  Vector2 pixelSize() const;

  // Re-reads the screen size and scaler; places a root screen-space canvas
  // over the screen when anything changed (or always, when forced).
  void RefreshGeometry(bool force = false);
  // Every enabled canvas: geometry refreshed, dirty layouts rebuilt.
  static void ForceUpdateCanvases();
  static const std::vector<Canvas*>& All();

  // The graphics below this canvas in draw order, nested canvases included;
  // only active, enabled ones.
  std::vector<Graphic*> GetGraphicsInDrawOrder() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;
  void Serialize(Archive& archive) override;

 private:
  // What a screen-space canvas's placement was last computed from.
  struct Placement {
    Vector2 pixels;
    float scale = 0;
    const Camera* camera = nullptr;
    Vector3 cameraPosition;
    Quaternion cameraRotation;
    float view = 0;  // field of view or orthographic size
    bool orthographic = false;
    float planeDistance = 0;
    bool operator==(const Placement& o) const;
  };
  float scaleFactor_ = 1;
  Placement placed_;
  bool hasPlacement_ = false;
};

// Sets a root canvas's scale factor from the screen size.
class CanvasScaler : public Component {
  TN_COMPONENT(CanvasScaler)
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1080, 2160};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // 0 matches the width, 1 the height; between them a logarithmic blend.
  float matchWidthOrHeight = 0;
  // The factor in constant pixel size mode.
  float scaleFactor = 1;
  float referencePixelsPerUnit = 100;
  // Physical size mode: target dots per unit (72: points), and the dpi to
  // assume when the screen reports none.
  float physicalUnitDpi = 72;
  float fallbackScreenDPI = 96;

  // The factor for a screen of this size.
  float ComputeScaleFactor(Vector2 screenSize) const;
  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& archive) override;
};

}  // namespace engine
