// Cameras: the view and projection through which the scene is drawn and
// through which the pointer is turned into rays. A camera looks along its
// transform's forward (+z) with Y up; screen pixels count from the
// bottom-left corner of its target (the screen, or its target texture).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/texture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
  TN_COMPONENT(Camera)
 public:
  // Field of view and focal length are two views of one setting: changing
  // either updates the other through the sensor height.
  float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void SetFieldOfView(float degrees);
  float focalLength() const { return focalLength_; }  // millimetres
  void SetFocalLength(float millimetres);
  Vector2 sensorSize() const { return sensorSize_; }  // millimetres; keeps the focal length
  void SetSensorSize(Vector2 millimetres);
  static float FocalLengthToFieldOfView(float focalLength, float sensorHeight);
  static float FieldOfViewToFocalLength(float fieldOfView, float sensorHeight);

  bool usePhysicalProperties = false;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Draw order: higher draws later (on top) and is asked first for pointer hits.
  float depth = 0;
  uint32_t cullingMask = 0xFFFFFFFFu;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.019607844f};
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  Rect rect{0, 0, 1, 1};          // viewport within the target, normalised
  std::shared_ptr<RenderTexture> targetTexture;

  // The viewport in target pixels, and its size.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  Matrix4x4 projectionMatrix() const;

  // Screen points are pixels (z = distance along the view axis); viewport
  // points are 0..1 across the camera's rect.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // Rays start on the near plane.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3(screen)); }
  Ray ViewportPointToRay(Vector3 viewport) const;

  // Draws this camera now, through the renderer's hook (nothing without one).
  void Render();
  static void SetRenderHook(std::function<void(Camera&)> hook);

  // The first enabled camera whose object is tagged "MainCamera", or nullptr.
  static Camera* main();
  // Enabled cameras on active objects, lowest depth first.
  static std::vector<Camera*> allCameras();
  static int allCamerasCount();

  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& archive) override;

 private:
  float fieldOfView_ = 60.0f;
  float focalLength_ = FieldOfViewToFocalLength(60.0f, 24.0f);
  Vector2 sensorSize_{36.0f, 24.0f};
};

}  // namespace engine
