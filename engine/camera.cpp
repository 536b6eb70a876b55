/*
 * Does the camera's maths and keeps the list of enabled cameras. Points pass from world to view
 * space, through the projection to a viewport of 0 to 1, and on to pixels; the way back takes z as
 * depth along the view axis. Field of view and focal length describe the same lens and are tied by
 * the sensor height, so setting one updates the other. Drawing itself is left to the installed
 * hook.
 */
#include "engine/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/serialize.h"

namespace engine {
namespace {
// Created on first use, so it does not depend on the order in which statics are initialised. The
// pointers are not owned: OnEnable adds them and OnDisable takes them out.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> list;
  return list;
}
std::function<void(Camera&)>& RenderHook() {
  static std::function<void(Camera&)> hook;
  return hook;
}
// Stays clear of 0 and 180 degrees, where the tangent of half the angle is 0 or has no finite
// value.
constexpr float kMinFov = 1e-5f, kMaxFov = 179.0f;
}  // namespace

// A 50 mm lens on a 24 mm high sensor gives 2 * atan(24 / 100), about 27 degrees. The negated test
// also catches NaN.
float Camera::FocalLengthToFieldOfView(float focalLength, float sensorHeight) {
  if (!(focalLength > 0)) return kMaxFov;
  return static_cast<float>(2.0 * std::atan(sensorHeight / (2.0 * focalLength)) * 180.0 /
                            3.14159265358979323846);
}

float Camera::FieldOfViewToFocalLength(float fieldOfView, float sensorHeight) {
  double half = fieldOfView * 0.5 * 3.14159265358979323846 / 180.0;
  return static_cast<float>(sensorHeight / (2.0 * std::tan(half)));
}

void Camera::SetFieldOfView(float degrees) {
  // clamp would let NaN through, so it is turned away first.
  if (!std::isfinite(degrees)) {
    Debug::LogWarning("Camera '" + gameObject().name() + "': ignoring a field of view that is not a number");
    return;
  }
  fieldOfView_ = std::clamp(degrees, kMinFov, kMaxFov);
  // Uses the clamped angle, so that both values describe the same lens.
  focalLength_ = FieldOfViewToFocalLength(fieldOfView_, sensorSize_.y);
}

void Camera::SetFocalLength(float millimetres) {
  if (!(millimetres > 0) || !std::isfinite(millimetres)) {
    Debug::LogWarning("Camera '" + gameObject().name() + "': ignoring focal length " +
                      std::to_string(millimetres));
    return;
  }
  focalLength_ = millimetres;
  fieldOfView_ = std::clamp(FocalLengthToFieldOfView(millimetres, sensorSize_.y), kMinFov, kMaxFov);
}

// Keeps the focal length and lets the field of view follow: at 50 mm, going from 24 to 12 mm high
// narrows it from about 27 to 13.7 degrees.
void Camera::SetSensorSize(Vector2 millimetres) {
  if (!(millimetres.x > 0) || !(millimetres.y > 0)) {
    Debug::LogWarning("Camera '" + gameObject().name() + "': ignoring a sensor size that is not positive");
    return;
  }
  sensorSize_ = millimetres;
  fieldOfView_ = std::clamp(FocalLengthToFieldOfView(focalLength_, sensorSize_.y), kMinFov, kMaxFov);
}

// ---------------------------------------------------------------- viewport

Rect Camera::pixelRect() const {
  float w = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width());
  float h =
      targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height());
  // Clamps the edges and not the size, so a viewport hanging over the border is cut off instead of
  // shifted: edges at -0.25 and 0.25 on a width of 800 give x 0 and width 200.
  float x0 = Mathf::Clamp01(rect.xMin()), x1 = Mathf::Clamp01(rect.xMax());
  float y0 = Mathf::Clamp01(rect.yMin()), y1 = Mathf::Clamp01(rect.yMax());
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::pixelWidth() const { return Mathf::RoundToInt(pixelRect().width); }
int Camera::pixelHeight() const { return Mathf::RoundToInt(pixelRect().height); }

float Camera::aspect() const {
  Rect r = pixelRect();
  // An empty viewport counts as square, which avoids a division by zero here and a zero half width
  // in the projection.
  return r.height > 0 && r.width > 0 ? r.width / r.height : 1.0f;
}

// ---------------------------------------------------------------- matrices

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Inverts the camera's pose directly: rotate by the inverse, and move by the negated position
  // rotated the same way. The object's scale is left out, so it does not distort the view.
  Quaternion inv = Quaternion::Inverse(transform().rotation());
  return Matrix4x4::TRS(inv * -transform().position(), inv, Vector3::one());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one());
}

Matrix4x4 Camera::projectionMatrix() const {
  if (!orthographic) return Matrix4x4::Perspective(fieldOfView_, aspect(), nearClipPlane, farClipPlane);
  // Maps the view box to clip space: x, y by the half extents, z from near (-1) to far (1).
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  float n = nearClipPlane, f = farClipPlane;
  Matrix4x4 p;
  p.m[0][0] = 1.0f / halfW;
  p.m[1][1] = 1.0f / halfH;
  // With planes at 1 and 101 this is 0.02 and the offset -1.02, so z 1 maps to -1 and z 101 to 1.
  p.m[2][2] = 2.0f / (f - n);
  p.m[2][3] = -(f + n) / (f - n);
  return p;
}

// ---------------------------------------------------------------- conversions

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
  Vector4 clip = projectionMatrix() * Vector4{v.x, v.y, v.z, 1.0f};
  float w = clip.w;
  // Moves w off zero but keeps its sign, so a point level with the camera gives large numbers
  // instead of a division by zero.
  if (std::fabs(w) < 1e-12f) w = w < 0 ? -1e-12f : 1e-12f;
  // z is the view depth, not the clip depth, so ViewportToWorldPoint can take the result back. It
  // is negative behind the camera.
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f, z = viewport.z;
  Vector3 local;
  if (orthographic) {
    local = {nx * orthographicSize * aspect(), ny * orthographicSize, z};
  } else {
    // Half the view's height grows with depth: at 60 degrees and z 10, the top edge is 10 *
    // tan(30°), about 5.77, above the axis. At z 0 all viewport points fall on the camera's
    // position.
    float tanHalf = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    local = {nx * tanHalf * aspect() * z, ny * tanHalf * z, z};
  }
  return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect r = pixelRect();
  return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// The ray starts on the near plane. Orthographic rays all run along forward, while perspective
// ones point away from the camera's position, which needs a near plane other than 0 to give a
// direction.
Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  if (orthographic) return Ray(onNear, transform().forward());
  return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

// ---------------------------------------------------------------- registry

void Camera::Render() {
  if (RenderHook()) RenderHook()(*this);
}

void Camera::SetRenderHook(std::function<void(Camera&)> hook) { RenderHook() = std::move(hook); }

void Camera::OnEnable() {
  auto& l = Enabled();
  // Enabling twice must not list the camera twice.
  if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Camera::OnDisable() {
  auto& l = Enabled();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

// With several tagged cameras, the one enabled earliest wins.
Camera* Camera::main() {
  for (Camera* c : Enabled())
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  // Sorts a copy, which leaves the enable order that main() relies on untouched and lets callers
  // switch cameras while looping. Cameras of equal depth stay in enable order.
  std::vector<Camera*> out = Enabled();
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

int Camera::allCamerasCount() { return static_cast<int>(Enabled().size()); }

void Camera::Serialize(Archive& ar) {
  // The lens values go through copies, so that reading can pass them to the setters, which check
  // them and keep the pair in step.
  float fov = fieldOfView_, focal = focalLength_;
  Vector2 sensor = sensorSize_;
  ar("fieldOfView", fov);
  ar("focalLength", focal);
  ar("sensorSize", sensor);
  ar("usePhysicalProperties", usePhysicalProperties);
  ar("nearClipPlane", nearClipPlane);
  ar("farClipPlane", farClipPlane);
  ar("depth", depth);
  ar("cullingMask", cullingMask);
  ar("clearFlags", clearFlags);
  ar("backgroundColor", backgroundColor);
  ar("orthographic", orthographic);
  ar("orthographicSize", orthographicSize);
  ar("rect", rect);
  if (!ar.reading()) return;
  // Comes before the lens, because both setters below compute with sensorSize_.y.
  if (sensor.x > 0 && sensor.y > 0)
    sensorSize_ = sensor;
  else
    ar.Fail("expected a positive sensor size");
  // A physical camera is set by its focal length; otherwise the field of view
  // rules, and a lone focal length still sets it.
  bool hasFov = ar.has("fieldOfView"), hasFocal = ar.has("focalLength");
  // With neither key present, the current field of view is set again, which refits the focal
  // length to the sensor size just read.
  if (hasFocal && (usePhysicalProperties || !hasFov))
    SetFocalLength(focal);
  else
    SetFieldOfView(fov);
}

}  // namespace engine
