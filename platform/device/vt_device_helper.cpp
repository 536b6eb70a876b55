/*
 * Answers small device questions through static functions, most of which keep nothing between
 * calls. Two static members do: the time of the last accepted press for each key, and the path
 * list that a listing refills and returns by reference. Neither has a lock here, so callers on
 * several threads must take turns. The parsers cut text with Slice and read it with Number, so an
 * unreadable part ends as 0. The typed dictionary reads go through ReadDictObjectByKeys, and the
 * ray tests fall back to the main camera through CameraOrMain.
 */
#include "platform/device/vt_device_helper.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/run_state.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "platform/device/url_fetch.h"

namespace fs = std::filesystem;

namespace {

// A whole decimal number (blanks around it allowed); 0 for anything else.
float Number(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(begin, &end);
  // end stays at begin when no number was found, as for "abc". errno is cleared before the call
  // because strtod sets it on a range error but does not reset it on success.
  if (end == begin || errno == ERANGE) return 0;
  while (*end == ' ' || *end == '\t') ++end;
  // Only blanks may follow the number: "12 " reads 12, while "12px" stops at the p and reads 0.
  return *end == '\0' ? static_cast<float>(v) : 0;
}

// text[from, to) or "" when the range is not inside the text.
std::string Slice(const std::string& text, size_t from, size_t to) {
  // The parsers pass find results on unchecked, so a missing bracket or comma arrives here as
  // npos. Returning "" then makes Number give 0 and keeps substr from throwing.
  if (from == std::string::npos || to == std::string::npos || from > to || to > text.size()) return "";
  return text.substr(from, to - from);
}

// The text and its terminator must fit the 32-byte buffer; the longest format used here needs 14
// digits. strftime returns 0 when the text does not fit, which gives an empty string.
std::string LocalTime(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  return std::strftime(text, sizeof text, format, &local) ? std::string(text) : std::string();
}

// Pixels per dp, with 160 dpi as scale 1: at 480 dpi the scale is 3, so 10 dp are 30 pixels. A dpi
// of 0 counts as scale 1, which also keeps Pixel2Dp from dividing by zero.
float DpiScale() {
  const float dpi = engine::Screen::dpi();
  return dpi == 0 ? 1 : dpi / 160.0f;
}

const engine::Camera* CameraOrMain(const engine::Camera* camera) {
  return camera ? camera : engine::Camera::main();
}

// With rayCastAll the object counts even behind others, and hit is written only when it is found.
// Without it the object must be the first thing on the ray, so anything in front hides it. Objects
// are compared by address, so hitting a child object with a transform of its own does not count.
bool RayHitsObject(const engine::Ray& ray, float distance, const engine::GameObject& go,
                   engine::RaycastHit& hit, bool rayCastAll) {
  if (rayCastAll) {
    for (const engine::RaycastHit& h : engine::Physics::RaycastAll(ray, distance))
      if (h.transform() && &h.transform()->gameObject() == &go) {
        hit = h;
        return true;
      }
    return false;
  }
  // The order matters: hit.transform() is read only after Raycast has reported a hit. On false,
  // hit may describe another object, so callers should use it only on true.
  return engine::Physics::Raycast(ray, hit, distance) && hit.transform() &&
         &hit.transform()->gameObject() == &go;
}

}  // namespace

// ---------------------------------------------------------------- files

std::string VTDeviceHelper::ReadFileAllText(const std::string& fullPath) {
  return ReadFileAllText(fullPath, "utf-8");
}

std::string VTDeviceHelper::ReadFileAllText(const std::string& fullPath, const std::string& encoding) {
  // Texts are kept as UTF-8; other encodings are read as they are.
  (void)encoding;
  // A text with "://" goes to the fetcher and never touches the file system. The call can block
  // for up to kUrlWaitSeconds, and a failed fetch gives "" just like an empty answer.
  if (fullPath.find("://") != std::string::npos)
    return device::FetchUrl(fullPath, kUrlWaitSeconds).value_or("");
  // Binary mode keeps line ends and every other byte as stored.
  std::ifstream in(fullPath, std::ios::binary);
  std::error_code ec;
  // The regular-file test is needed because opening a directory for reading can succeed on some
  // systems.
  if (!in || !fs::is_regular_file(fullPath, ec)) {
    engine::Debug::LogError("File not exist at: " + fullPath);
    return "";
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---------------------------------------------------------------- small utilities

std::string VTDeviceHelper::GetSystemYMDHMS() { return LocalTime("%Y%m%d%H%M%S"); }
std::string VTDeviceHelper::GetSystemYMD() { return LocalTime("%Y%m%d"); }

// A count of 0 or less gives 0 without asking the generator, so an empty list's size can be
// passed, but the 0 is then no valid index.
int VTDeviceHelper::RandomInt(int count) { return count <= 0 ? 0 : engine::Random::Range(0, count); }

// Callers of this form share one key, so a press accepted for one button also holds back the
// others. Pass a key to throttle them apart.
bool VTDeviceHelper::CanClick(float t) { return CanClick("_default_", t); }

// The first press of a key is accepted whatever t is. A refused press leaves the stored time
// alone, so the wait runs from the last accepted one: with t = 0.5 and a press accepted at 10.0,
// one at 10.3 is refused and one at 10.6 passes.
bool VTDeviceHelper::CanClick(const std::string& key, float t) {
  const double now = engine::Time::realtimeSinceStartup();
  auto it = s_canClickLastTimeMap.find(key);
  if (it == s_canClickLastTimeMap.end()) {
    s_canClickLastTimeMap.emplace(key, now);
    return true;
  }
  if (now - it->second > t) {
    it->second = now;
    return true;
  }
  return false;
}

// Drops the first and last characters without checking that they are brackets. For "(320,50)" the
// comma is at 4, so the width is [1, 4) = "320" and the height [5, 7) = "50". Without its
// brackets, "320,50" would read as 20 and 5.
engine::Vector2 VTDeviceHelper::ParsePositionString(const std::string& str) {
  const size_t c = str.find(',');
  if (c == std::string::npos || c == 0) return {0, 0};
  const std::string width = Slice(str, 1, c);
  const std::string height = str.size() > c + 1 ? Slice(str, c + 1, str.size() - 1) : "";
  return {Number(width), Number(height)};
}

// x ends at the first comma, while y starts after the last ", " with its blank: "(1.5, 2)" gives
// 1.5 and 2, but "(1.5,2)" gives 1.5 and 0.
engine::Vector2 VTDeviceHelper::ParseVector2String(const std::string& str) {
  const size_t open = str.find('('), comma = str.find(','), last = str.rfind(", "), close = str.rfind(')');
  const float x = Number(Slice(str, open == std::string::npos ? open : open + 1, comma));
  const float y = Number(Slice(str, last == std::string::npos ? last : last + 2, close));
  return {x, y};
}

// y lies between the first ", " and the next comma, z between the last ", " and the closing
// bracket. In "(1, 2, 3)" the separators are at 2 and 5, so y is [4, 5) = "2" and z is [7, 8) =
// "3".
engine::Vector3 VTDeviceHelper::ParseVector3String(const std::string& str) {
  const size_t open = str.find('('), comma = str.find(','), close = str.rfind(')');
  const size_t first = str.find(", "), last = str.rfind(", ");
  const size_t yFrom = first == std::string::npos ? first : first + 2;
  const size_t yTo = yFrom == std::string::npos ? yFrom : str.find(',', yFrom);
  const float x = Number(Slice(str, open == std::string::npos ? open : open + 1, comma));
  const float y = Number(Slice(str, yFrom, yTo));
  const float z = Number(Slice(str, last == std::string::npos ? last : last + 2, close));
  return {x, y, z};
}

float VTDeviceHelper::Dp2Pixel(float dp) { return dp * DpiScale(); }
engine::Vector2 VTDeviceHelper::Dp2Pixel(engine::Vector2 dp) { return dp * DpiScale(); }
engine::Vector3 VTDeviceHelper::Dp2Pixel(engine::Vector3 dp) { return dp * DpiScale(); }
float VTDeviceHelper::Pixel2Dp(float pixel) { return pixel / DpiScale(); }
engine::Vector2 VTDeviceHelper::Pixel2Dp(engine::Vector2 pixel) { return pixel / DpiScale(); }
engine::Vector3 VTDeviceHelper::Pixel2Dp(engine::Vector3 pixel) { return pixel / DpiScale(); }

// ---------------------------------------------------------------- ray hits

bool VTDeviceHelper::ScreenPointRaycastClosestPoint(engine::Vector2 screenPt, engine::RaycastHit& hitInfo,
                                                    uint32_t layerMask, float distance,
                                                    const engine::Camera* camera) {
  // From here on camera may be the main one; the null test below covers a scene that has none.
  camera = CameraOrMain(camera);
  if (!camera) return false;
  const std::vector<engine::RaycastHit> hits =
      engine::Physics::RaycastAll(camera->ScreenPointToRay(screenPt), distance, layerMask);
  if (hits.empty()) return false;
  // Relies on RaycastAll sorting its hits by distance. hitInfo keeps its old value on both false
  // returns.
  hitInfo = hits.front();  // nearest first
  return true;
}

bool VTDeviceHelper::IsScreenPointHitObject(engine::Vector2 screenPt, const engine::GameObject& go,
                                            const engine::Camera* camera, engine::RaycastHit& hitInfo,
                                            bool rayCastAll) {
  camera = CameraOrMain(camera);
  if (!camera) return false;
  return RayHitsObject(camera->ScreenPointToRay(screenPt), engine::Physics::Infinity, go, hitInfo,
                       rayCastAll);
}

bool VTDeviceHelper::IsScreenPointHitObject(engine::Vector2 screenPt, const engine::GameObject& go) {
  engine::RaycastHit hit;
  return IsScreenPointHitObject(screenPt, go, nullptr, hit, false);
}

// Shoots from the camera's position through worldPoint and on without limit, so an object beyond
// the point counts as hit too. The point gives only the direction.
bool VTDeviceHelper::IsWorldPointHitObject(engine::Vector3 worldPoint, const engine::GameObject& go,
                                           const engine::Camera* camera, engine::RaycastHit& hitInfo,
                                           bool rayCastAll) {
  camera = CameraOrMain(camera);
  if (!camera) return false;
  const engine::Vector3 from = camera->transform().position();
  const engine::Ray ray(from, worldPoint - from);
  return RayHitsObject(ray, engine::Physics::Infinity, go, hitInfo, rayCastAll);
}

bool VTDeviceHelper::IsWorldPointHitObject(engine::Vector3 worldPoint, const engine::GameObject& go) {
  engine::RaycastHit hit;
  return IsWorldPointHitObject(worldPoint, go, nullptr, hit, false);
}

// ---------------------------------------------------------------- native strings, debug lines

std::unique_ptr<char[]> VTDeviceHelper::CreateAnsi(const std::string& str) {
  // One byte more than size() takes the terminator along. The bytes are copied unchanged, with no
  // change of encoding.
  auto copy = std::make_unique<char[]>(str.size() + 1);
  std::memcpy(copy.get(), str.c_str(), str.size() + 1);
  return copy;
}

void VTDeviceHelper::ReleaseAnsi(std::unique_ptr<char[]>& ptr) { ptr.reset(); }

std::string VTDeviceHelper::AnsiToStr(const char* ptr) { return ptr ? std::string(ptr) : std::string(); }

std::vector<std::pair<engine::Vector3, engine::Vector3>> VTDeviceHelper::DebugDrawBounds(
    const engine::Bounds& b, engine::Color colour) {
  const engine::Vector3 lo = b.min(), hi = b.max();
  // The bits of i choose the high side: 1 for x, 2 for y, 4 for z. Corner 5 is therefore high x,
  // low y, high z.
  auto corner = [&](int i) {
    return engine::Vector3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
  };
  std::vector<std::pair<engine::Vector3, engine::Vector3>> edges;
  // Each edge joins two corners that differ in one bit and is added only from the corner where
  // that bit is clear, so none comes twice: corner 5 adds just 5 to 7, and corner 7 adds none.
  for (int i = 0; i < 8; ++i)
    for (int bit : {1, 2, 4})
      if (!(i & bit)) edges.emplace_back(corner(i), corner(i | bit));
  if (debugLine)
    for (const auto& [from, to] : edges) debugLine(from, to, colour);
  return edges;
}

// ---------------------------------------------------------------- nested dictionaries

const nlohmann::json* VTDeviceHelper::ReadDictObjectByKeys(const nlohmann::json& o,
                                                           const std::vector<std::string>& keys) {
  // The result points into o, so it is valid only while o lives and is not changed; do not pass a
  // temporary and keep the pointer. With no keys, the result is o itself.
  const nlohmann::json* at = &o;
  for (const std::string& key : keys) {
    if (!at->is_object()) return nullptr;
    auto it = at->find(key);
    if (it == at->end()) return nullptr;
    at = &*it;
  }
  return at;
}

std::optional<std::string> VTDeviceHelper::ReadDictStringByKeys(const nlohmann::json& o,
                                                                const std::vector<std::string>& keys) {
  const nlohmann::json* v = ReadDictObjectByKeys(o, keys);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

std::optional<float> VTDeviceHelper::ReadDictFloatByKeys(const nlohmann::json& o,
                                                         const std::vector<std::string>& keys) {
  const nlohmann::json* v = ReadDictObjectByKeys(o, keys);
  // Whole numbers are accepted as well as fractions; numbers written as strings are not.
  if (!v || !v->is_number()) return std::nullopt;
  return v->get<float>();
}

std::optional<int> VTDeviceHelper::ReadDictIntByKeys(const nlohmann::json& o,
                                                     const std::vector<std::string>& keys) {
  const nlohmann::json* v = ReadDictObjectByKeys(o, keys);
  // A number stored as a fraction is refused even when its value is whole, such as 3.0.
  if (!v || !v->is_number_integer()) return std::nullopt;
  const int64_t n = v->get<int64_t>();
  // Checked in 64 bits before narrowing, so 3000000000 gives nothing instead of a wrapped value.
  if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
  return static_cast<int>(n);
}

// ---------------------------------------------------------------- file listing

// Folders whose path ends with one of excludeDir are skipped. Without
// needMeta every file not ending in ".meta" is listed; with it, every file
// except the ".meta" companions of folders.
const std::vector<std::string>& VTDeviceHelper::QueryAllFilePaths(
    const std::string& rootDir, bool needMeta, const std::vector<std::string>& excludeDir) {
  // Reuses the one shared list: the next call empties what an earlier caller still refers to, so
  // copy the result to keep it.
  s_filePaths.clear();
  // A plain text suffix is compared, so "Temp" also excludes a folder named "MyTemp". Empty
  // entries are passed over because every path ends with "".
  auto excluded = [&excludeDir](const std::string& path) {
    for (const std::string& e : excludeDir)
      if (!e.empty() && path.ends_with(e)) return true;
    return false;
  };
  std::error_code ec;
  fs::recursive_directory_iterator it(rootDir, fs::directory_options::skip_permission_denied, ec), end;
  if (ec) {
    engine::Debug::LogError("QueryAllFilePaths: cannot list " + rootDir + ": " + ec.message());
    return s_filePaths;
  }
  // A failed step moves the iterator to the end, so an error on the way leaves a partial list with
  // nothing logged.
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string path = it->path().string();
    if (it->is_directory(ec)) {
      // Has to be called before the iterator moves on, or the folder's contents would be walked.
      // Folders themselves are not listed.
      if (excluded(path)) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(ec)) continue;
    const bool meta = path.ends_with(".meta");
    // Cutting the 5 characters of ".meta" gives the companion's path: "a/b.meta" is left out when
    // "a/b" is a folder and listed otherwise.
    if (!needMeta) {
      if (!meta) s_filePaths.push_back(path);
    } else if (!meta || !fs::is_directory(path.substr(0, path.size() - 5), ec)) {
      s_filePaths.push_back(path);
    }
  }
  return s_filePaths;
}

// ---------------------------------------------------------------- disk space

int64_t VTDeviceHelper::GetFreeDiskSpace() {
  std::error_code ec;
  // available is the space an ordinary process may use, which can be less than all the free space.
  const fs::space_info s = fs::space(engine::Application::persistentDataPath(), ec);
  return ec ? -1 : static_cast<int64_t>(s.available);
}

int64_t VTDeviceHelper::GetTotalDiskSpace() {
  std::error_code ec;
  const fs::space_info s = fs::space(engine::Application::persistentDataPath(), ec);
  return ec ? -1 : static_cast<int64_t>(s.capacity);
}

// Lists handed out by QueryAllFilePaths become empty too, since callers hold a reference to the
// same object. debugLine stays set.
void VTDeviceHelper::ResetStatics() {
  s_canClickLastTimeMap.clear();
  s_filePaths.clear();
}

TN_RUN_STATE("VTDeviceHelper", [] { VTDeviceHelper::ResetStatics(); });
