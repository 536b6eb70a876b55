// One camera pose of a level: where the camera stands, how it is turned and
// its focal length.
#pragma once

#include "engine/math.h"
#include "engine/serialize.h"

struct CameraSettings {
  engine::Vector3 cameraPos;  // world position
  engine::Vector3 cameraRot;  // Euler angles in degrees
  float cameraFocalLength = 50;

  void Serialize(engine::Archive& ar) {
    ar("cameraPos", cameraPos);
    ar("cameraRot", cameraRot);
    ar("cameraFocalLength", cameraFocalLength);
  }
};
