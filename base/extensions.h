// Helpers on engine objects and plain values: emptiness tests, powers of two,
// delimited number lists, date stamps, hierarchy paths, components, folders,
// rectangles and CPU-side texture edits.
#pragma once

#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "base/my_collections.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {
class Camera;
class Material;
class Object;
class RectTransform;
class Texture2D;
}  // namespace engine

namespace base::Extensions {

using MyCollections::DistinctBy;
using MyCollections::GetOrAdd;
using MyCollections::SubArray;

// ---- Emptiness (a null pointer counts as empty) ------------------------------

template <class C>
requires std::ranges::range<const C>
bool IsEmpty(const C* collection) { return collection == nullptr || std::ranges::empty(*collection); }
template <std::ranges::range C>
bool IsEmpty(const C& collection) {
  return std::ranges::empty(collection);
}
template <class C>
requires std::ranges::range<const C>
bool IsNotEmpty(const C* collection) { return !IsEmpty(collection); }
template <std::ranges::range C>
bool IsNotEmpty(const C& collection) {
  return !std::ranges::empty(collection);
}

// ---- Numbers ---------------------------------------------------------------

inline constexpr std::array<int, 13> mPowerOfTwo = {2,   4,   8,    16,   32,   64,  128,
                                                    256, 512, 1024, 2048, 4096, 8192};
inline constexpr int mPowerLength = 13;

// Greater than 1 and a power of two.
bool IsPowerOfTwo(int value);
// Greater than 0 and divisible by 4 (so 8 passes: callers rely on that).
bool IsPowerOfFour(int value);

// Splits on the delimiter (a character, or the first character of a string)
// and parses each part; a part that is not a number is logged and reads as 0.
std::vector<float> ToFloatArray(std::string_view str, char delimiter);
std::vector<float> ToFloatArray(std::string_view str, std::string_view delimiter);
// The same for integers; every part is also logged as it is read.
std::vector<int> ToIntArray(std::string_view str, char delimiter);
std::vector<int> ToIntArray(std::string_view str, std::string_view delimiter);

// "yyyyMMddHHmmss" with the year unpadded, e.g. "20240307090502".
std::string GetVantoDateString(const std::tm& time);
// The same for a moment in local time.
std::string GetVantoDateString(std::chrono::system_clock::time_point time);

// The overlap of two rectangles (max of the minima to min of the maxima); the
// size is negative when they do not overlap.
engine::Rect IntersectionWith(const engine::Rect& rect, const engine::Rect& other);

// ---- Hierarchy and components ------------------------------------------------

// Names from the root down to the object, joined by "/": "Canvas/Panel/Button".
std::string GetHierarchyPath(const engine::GameObject& object);
// The same with a leading "/": "/Canvas/Panel/Button".
std::string GetHierarchyPath(const engine::Transform& transform);
// The object at a path of names, starting at the running scene's root objects
// (those kept across scene loads are not searched); a leading "/" is allowed.
// nullptr when any step fails or no engine runs.
engine::GameObject* FindByHierarchyPath(std::string_view path);

template <class T>
T* GetOrAddComponent(engine::GameObject& object) {
  if (T* c = object.GetComponent<T>()) return c;
  return object.AddComponent<T>();
}
template <class T>
T* GetOrAddComponent(engine::Component& component) {
  return GetOrAddComponent<T>(component.gameObject());
}

// Button feedback on `object`: pressing scales it to 0.8 over 0.1 s (ease
// in-back, when doScale); releasing scales it back to 1 over 0.1 s (ease
// out-back) and 0.1 s later calls onClick unless a tween with the id
// "common_button_rotate" is still running (another button mid-press). Calling
// it again on the same object replaces the click and the doScale setting.
void OnUpClick(engine::GameObject& object, std::function<void()> onClick, bool doScale = true);

// How many of the rectangle's four world corners land on the screen.
int CountCornersVisibleFrom(const engine::RectTransform& rectTransform, const engine::Camera& camera);
bool IsFullyVisibleFrom(const engine::RectTransform& rectTransform, const engine::Camera& camera);
bool IsVisibleFrom(const engine::RectTransform& rectTransform, const engine::Camera& camera);

// ---- Folders ---------------------------------------------------------------

// Deletes a folder with everything in it, making read-only entries writable
// first. False (and logged) when it does not exist or cannot be removed.
bool DeleteDirectory(const std::filesystem::path& dir);
// Moves every file below `source` to the same place below `target`
// (replacing files there), then deletes `source`. Trailing back-slashes and
// spaces are trimmed from both. False (and logged) on failure.
bool MoveDirectory(std::string source, std::string target);

// ---- Textures (CPU side) -----------------------------------------------------
// The material arguments are accepted for callers written against a GPU
// blit; resampling happens on the CPU and ignores them for now.

struct TrimMargins {
  int up = 0, down = 0, left = 0, right = 0;  // fully transparent rows / columns
  friend bool operator==(const TrimMargins&, const TrimMargins&) = default;
};

// scale < 1: a resized copy; scale > 1 logs "Error scale"; otherwise (and
// then) the texture itself.
std::shared_ptr<engine::Texture2D> Scale(const std::shared_ptr<engine::Texture2D>& texture, float scale,
                                         const engine::Material* material = nullptr);
// A bilinear resample to width x height, keeping the name; nullptr for a
// size below 1.
std::shared_ptr<engine::Texture2D> Resize(const engine::Texture2D& texture, int width, int height,
                                          const engine::Material* material = nullptr);
// The pixels of `rect` (clamped to fullWidth x fullHeight and the texture) as
// a new texture; nullptr when nothing is left.
std::shared_ptr<engine::Texture2D> CreateTextureFromAtlas(const engine::Texture2D& texture, engine::Rect rect,
                                                          int fullWidth, int fullHeight);
// Crops the margins; -1 takes that side's transparent margin. nullptr (and
// logged) when nothing is left.
std::shared_ptr<engine::Texture2D> TrimCustom(const engine::Texture2D& texture, int up, int down, int left,
                                              int right);
// Widths of the fully transparent (alpha 0) margins on each side; a fully
// transparent texture reports its whole height / width on every side.
TrimMargins GetTrimMaxValue(const engine::Texture2D& texture);
// PNG bytes of a fresh copy of the pixels.
std::vector<uint8_t> SafeEncodePNG(const engine::Texture2D& texture);
// The largest rectangle of the texture's aspect inside `box`, centred in it.
engine::Rect BestFit(const engine::Texture2D& texture, const engine::Rect& box);
engine::Rect BestFit(const engine::Texture2D& texture, float boxWidth, float boxHeight);
// Each element as a 2D texture; nullptr for elements of other types.
std::vector<std::shared_ptr<engine::Texture2D>> ToTextureArray(
    const std::vector<std::shared_ptr<engine::Object>>& list);

}  // namespace base::Extensions
