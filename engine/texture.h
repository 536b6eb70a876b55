// Textures on the CPU side, render targets and sprites.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

enum class TextureFormat { RGBA32, RGB24, ARGB32 };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture : public Object {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;
  // Bumped whenever the pixels change, so a renderer knows to upload again.
  uint64_t revision() const { return revision_; }

 protected:
  int width_ = 0, height_ = 0;
  uint64_t revision_ = 0;
};

// Pixels row by row from the bottom row up, like the engines the game was
// made for; PNG files are top-down and are flipped on load and encode.
class Texture2D : public Texture {
 public:
  Texture2D() = default;
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);
  TextureFormat format() const { return format_; }
  Color32 GetPixel32(int x, int y) const;  // clamped to the edges
  Color GetPixel(int x, int y) const { return GetPixel32(x, y); }
  void SetPixel(int x, int y, Color c);
  // Bilinear sample at normalised coordinates.
  Color GetPixelBilinear(float u, float v) const;
  const std::vector<Color32>& GetPixels32() const { return pixels_; }
  std::vector<Color> GetPixels() const;
  std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
  void SetPixels32(std::vector<Color32> pixels);
  void SetPixels(const std::vector<Color>& pixels);
  void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& pixels);
  // Marks the pixels changed.
  void Apply() { ++revision_; }
  // Resizes the pixel buffer (contents cleared).
  bool Reinitialize(int width, int height);
  // PNG bytes of the pixels; empty on failure.
  std::vector<uint8_t> EncodeToPNG() const;
  // Replaces size and pixels from PNG or JPEG bytes; false (and unchanged) on bad data.
  bool LoadImage(const std::vector<uint8_t>& bytes);
  static std::shared_ptr<Texture2D> FromFile(const std::string& path);

 private:
  TextureFormat format_ = TextureFormat::RGBA32;
  std::vector<Color32> pixels_;
};

// A target a camera draws into.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depth = 24) : depth_(depth) {
    width_ = width;
    height_ = height;
  }
  int depth() const { return depth_; }
  // What was last drawn into it, when a renderer read it back.
  std::shared_ptr<Texture2D> contents;

 private:
  int depth_;
};

class Sprite : public Object {
 public:
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Vector4 border;  // left, bottom, right, top in pixels (sliced images)

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine
