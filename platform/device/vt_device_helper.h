// Small device and data utilities the native bridge answers with: whole
// text files (also from a URL), date stamps, a click throttle of its own,
// parsers for size and vector texts, density-independent pixels, ray hits,
// nested-dictionary reads, a recursive file listing and the disk space of
// the data folder's file system.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/collider.h"
#include "engine/math.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class VTDeviceHelper {
 public:
  static constexpr double kUrlWaitSeconds = 10;

  // UTF-8 text of a file, or of a URL ("://", at most 10 s); "" (logged) when
  // it cannot be read.
  static std::string ReadFileAllText(const std::string& fullPath);
  static std::string ReadFileAllText(const std::string& fullPath, const std::string& encoding);

  // Local time as "yyyyMMddHHmmss" and "yyyyMMdd".
  static std::string GetSystemYMDHMS();
  static std::string GetSystemYMD();
  static int RandomInt(int count);

  // At most one accepted press per `t` seconds of real time for each key.
  static bool CanClick(float t);
  static bool CanClick(const std::string& key, float t);

  // "(width,height)" as the Android banner size answer has it; 0 x 0 when
  // there is no comma or it comes first; an unreadable part reads 0.
  static engine::Vector2 ParsePositionString(const std::string& str);
  // "(x, y)" and "(x, y, z)"; unreadable parts read 0.
  static engine::Vector2 ParseVector2String(const std::string& str);
  static engine::Vector3 ParseVector3String(const std::string& str);

  static float Dp2Pixel(float dp);
  static engine::Vector2 Dp2Pixel(engine::Vector2 dp);
  static engine::Vector3 Dp2Pixel(engine::Vector3 dp);
  static float Pixel2Dp(float pixel);
  static engine::Vector2 Pixel2Dp(engine::Vector2 pixel);
  static engine::Vector3 Pixel2Dp(engine::Vector3 pixel);

  // The nearest hit along the camera ray through a screen point (main camera
  // when none is given); false without hits or without a camera.
  static bool ScreenPointRaycastClosestPoint(engine::Vector2 screenPt, engine::RaycastHit& hitInfo,
                                             uint32_t layerMask, float distance,
                                             const engine::Camera* camera = nullptr);
  // Whether the ray hits `go` (any hit with rayCastAll, else the first).
  static bool IsScreenPointHitObject(engine::Vector2 screenPt, const engine::GameObject& go,
                                     const engine::Camera* camera, engine::RaycastHit& hitInfo,
                                     bool rayCastAll = false);
  static bool IsScreenPointHitObject(engine::Vector2 screenPt, const engine::GameObject& go);
  static bool IsWorldPointHitObject(engine::Vector3 worldPoint, const engine::GameObject& go,
                                    const engine::Camera* camera, engine::RaycastHit& hitInfo,
                                    bool rayCastAll = false);
  static bool IsWorldPointHitObject(engine::Vector3 worldPoint, const engine::GameObject& go);

  // Native copies of strings for the native layer.
  static std::unique_ptr<char[]> CreateAnsi(const std::string& str);
  static void ReleaseAnsi(std::unique_ptr<char[]>& ptr);
  static std::string AnsiToStr(const char* ptr);

  // The 12 edges of a box, handed to the debug line drawer when one is set.
  static std::vector<std::pair<engine::Vector3, engine::Vector3>> DebugDrawBounds(
      const engine::Bounds& bounds, engine::Color colour = engine::Color::white());
  static inline void (*debugLine)(engine::Vector3 from, engine::Vector3 to, engine::Color colour) = nullptr;

  // Follows `keys` through nested objects; nothing when a key is missing or
  // the value has another type.
  static const nlohmann::json* ReadDictObjectByKeys(const nlohmann::json& o,
                                                    const std::vector<std::string>& keys);
  static std::optional<std::string> ReadDictStringByKeys(const nlohmann::json& o,
                                                         const std::vector<std::string>& keys);
  static std::optional<float> ReadDictFloatByKeys(const nlohmann::json& o,
                                                  const std::vector<std::string>& keys);
  static std::optional<int> ReadDictIntByKeys(const nlohmann::json& o, const std::vector<std::string>& keys);

  // Every file under rootDir (see the listing rules in the .cpp); the same
  // list object every time.
  static const std::vector<std::string>& QueryAllFilePaths(const std::string& rootDir, bool needMeta,
                                                           const std::vector<std::string>& excludeDir);

  // Bytes free for the game and in all on the file system of the data
  // folder; -1 when it cannot be asked.
  static int64_t GetFreeDiskSpace();
  static int64_t GetTotalDiskSpace();

  // Back to the state of a fresh process (tests).
  static void ResetStatics();

 private:
  static inline std::map<std::string, double> s_canClickLastTimeMap;
  static inline std::vector<std::string> s_filePaths;
};
