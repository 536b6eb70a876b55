/*
 * Keeps an image as Color32 texels in memory, converts it to and from encoded image files, and
 * cuts sprites out of it. Texels lie row by row from the bottom, at index y * width + x, and
 * pixels_ holds exactly width * height of them. RGB24 textures also use four channels, so the
 * writers force their alpha to 255. Methods that change the pixels of an existing texture raise
 * revision_. FromFile goes through LoadImage, which replaces the contents only once decoding has
 * succeeded.
 */
#include "engine/texture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/log.h"

namespace engine {

namespace {
constexpr int kMaxSide = 16384;

bool ValidSize(int width, int height) {
  // Zero is accepted and gives an empty texture, which the readers test for. The upper limit keeps
  // width * height * 4 at or below 1,073,741,824, which still fits an int.
  return width >= 0 && height >= 0 && width <= kMaxSide && height <= kMaxSide;
}

Color32 Cleared(TextureFormat format) {
  return format == TextureFormat::RGB24 ? Color32(0, 0, 0, 255) : Color32(0, 0, 0, 0);
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<const uint8_t*>(data);
  // Appends rather than assigns, so output delivered in several pieces stays whole. The context is
  // the vector EncodeToPNG passes in.
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format) : format_(format) {
  if (!ValidSize(width, height)) {
    Debug::LogError("Texture2D: invalid size " + std::to_string(width) + "x" + std::to_string(height));
    width = height = 0;
  }
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * height, Cleared(format));
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  // Must come before the clamping: with a width of 0 the upper bound would be -1 and there would
  // be no texel to return.
  if (pixels_.empty()) return Color32(0, 0, 0, 0);
  x = Mathf::Clamp(x, 0, width_ - 1);
  y = Mathf::Clamp(y, 0, height_ - 1);
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture2D::SetPixel(int x, int y, Color c) {
  // Writes outside the texture are dropped silently, whereas GetPixel32 clamps to the nearest
  // edge.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Color32 p(c);
  if (format_ == TextureFormat::RGB24) p.a = 255;
  pixels_[static_cast<size_t>(y) * width_ + x] = p;
  ++revision_;
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  if (pixels_.empty()) return Color::clear();
  // Texel centres sit at half-texel offsets.
  float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
  // Rounding down, not toward zero, keeps the weights in 0..1 left of the first centre. For width
  // 4, u = 0 gives fx = -0.5, so x0 = -1 and tx = 0.5; u = 0.5 gives fx = 1.5, an even blend of
  // texels 1 and 2.
  float x0f = std::floor(fx), y0f = std::floor(fy);
  float tx = fx - x0f, ty = fy - y0f;
  int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
  auto texel = [&](int x, int y) -> Color {
    if (wrapMode == TextureWrapMode::Repeat) {
      // The remainder of a negative number is negative in C++, hence the added width: for width 4,
      // x = -1 becomes -1, then 3. In other wrap modes GetPixel32 clamps the coordinate.
      x = ((x % width_) + width_) % width_;
      y = ((y % height_) + height_) % height_;
    }
    return GetPixel32(x, y);
  };
  Color bottom = Color::LerpUnclamped(texel(x0, y0), texel(x0 + 1, y0), tx);
  Color top = Color::LerpUnclamped(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), tx);
  return Color::LerpUnclamped(bottom, top, ty);
}

std::vector<Color> Texture2D::GetPixels() const { return GetPixels(0, 0, width_, height_); }

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
  if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width_ ||
      y + blockHeight > height_) {
    Debug::LogError("Texture2D.GetPixels: the block lies outside the texture");
    return {};
  }
  std::vector<Color> out;
  out.reserve(static_cast<size_t>(blockWidth) * blockHeight);
  for (int row = y; row < y + blockHeight; ++row)
    for (int col = x; col < x + blockWidth; ++col)
      out.push_back(pixels_[static_cast<size_t>(row) * width_ + col]);
  return out;
}

void Texture2D::SetPixels32(std::vector<Color32> pixels) {
  // A wrong count leaves the old pixels in place, which keeps pixels_ in step with width_ and
  // height_.
  if (pixels.size() != pixels_.size()) {
    Debug::LogError("Texture2D.SetPixels32: " + std::to_string(pixels.size()) + " pixels for a texture of " +
                    std::to_string(pixels_.size()));
    return;
  }
  if (format_ == TextureFormat::RGB24)
    for (auto& p : pixels) p.a = 255;
  pixels_ = std::move(pixels);
  ++revision_;
}

void Texture2D::SetPixels(const std::vector<Color>& pixels) { SetPixels(0, 0, width_, height_, pixels); }

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& pixels) {
  if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width_ ||
      y + blockHeight > height_) {
    Debug::LogError("Texture2D.SetPixels: the block lies outside the texture");
    return;
  }
  if (pixels.size() != static_cast<size_t>(blockWidth) * blockHeight) {
    Debug::LogError("Texture2D.SetPixels: " + std::to_string(pixels.size()) + " pixels for a block of " +
                    std::to_string(blockWidth) + "x" + std::to_string(blockHeight));
    return;
  }
  size_t i = 0;
  for (int row = y; row < y + blockHeight; ++row)
    for (int col = x; col < x + blockWidth; ++col) {
      // The input runs row by row from the block's bottom row: for a 2x2 block at (1, 0), element
      // 2 lands on texel (1, 1).
      Color32 p(pixels[i++]);
      if (format_ == TextureFormat::RGB24) p.a = 255;
      pixels_[static_cast<size_t>(row) * width_ + col] = p;
    }
  ++revision_;
}

bool Texture2D::Reinitialize(int width, int height) {
  // Refuses without logging and keeps the old contents, unlike the constructor, which logs and
  // falls back to 0x0. On success the previous pixels are discarded, even at the same size.
  if (!ValidSize(width, height)) return false;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * height, Cleared(format_));
  ++revision_;
  return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  if (pixels_.empty()) return {};
  const int channels = format_ == TextureFormat::RGB24 ? 3 : 4;
  // PNG rows run top-down; ours run bottom-up.
  std::vector<uint8_t> rows(static_cast<size_t>(width_) * height_ * channels);
  size_t o = 0;
  for (int y = height_ - 1; y >= 0; --y)
    for (int x = 0; x < width_; ++x) {
      const Color32& p = pixels_[static_cast<size_t>(y) * width_ + x];
      rows[o++] = p.r;
      rows[o++] = p.g;
      rows[o++] = p.b;
      if (channels == 4) rows[o++] = p.a;
    }
  std::vector<uint8_t> png;
  // The last argument is the row stride in bytes; rows are packed without padding, so it is width
  // * channels.
  if (!stbi_write_png_to_func(AppendBytes, &png, width_, height_, channels, rows.data(), width_ * channels))
    return {};
  return png;
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb return four bytes per pixel whatever the file holds, while channels
  // receives the file's own count, used below to pick the format.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) return false;
  // Frees the stb buffer on every way out from here, including the size rejection.
  std::unique_ptr<stbi_uc, void (*)(void*)> owned(data, stbi_image_free);
  if (!ValidSize(w, h)) return false;
  std::vector<Color32> pixels(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // The decoded image starts at the top, so rows are read in reverse: with h = 4, our row 0
    // comes from decoded row 3.
    const stbi_uc* row = data + static_cast<size_t>(h - 1 - y) * w * 4;
    for (int x = 0; x < w; ++x) {
      const stbi_uc* p = row + static_cast<size_t>(x) * 4;
      pixels[static_cast<size_t>(y) * w + x] = Color32(p[0], p[1], p[2], p[3]);
    }
  }
  // Images without alpha become RGB24, the others RGBA32.
  format_ = channels == 1 || channels == 3 ? TextureFormat::RGB24 : TextureFormat::RGBA32;
  width_ = w;
  height_ = h;
  pixels_ = std::move(pixels);
  ++revision_;
  return true;
}

std::shared_ptr<Texture2D> Texture2D::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogError("Texture2D: cannot read " + path);
    return nullptr;
  }
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  auto texture = std::make_shared<Texture2D>();
  if (!texture->LoadImage(bytes)) {
    // Empty input is turned away before stb runs, so a reason found then could belong to an
    // earlier image; the test on bytes keeps it out of the message.
    const char* reason = stbi_failure_reason();
    Debug::LogError("Texture2D: " + path + " is not a usable PNG or JPEG image (" +
                    (reason && !bytes.empty() ? reason : "empty or too large") + ")");
    return nullptr;
  }
  // Without a slash, npos + 1 wraps to 0 and the whole path is kept. Only the last extension goes:
  // "ui/icon.big.png" becomes "icon.big".
  std::string name = path.substr(path.find_last_of('/') + 1);
  texture->SetName(name.substr(0, name.find_last_of('.')));
  return texture;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  if (!texture) {
    Debug::LogError("Sprite.Create: no texture");
    return nullptr;
  }
  // The small margin on the far edges lets through rectangles that exceed the texture only by
  // float rounding.
  if (rect.x < 0 || rect.y < 0 || rect.width < 0 || rect.height < 0 ||
      rect.xMax() > texture->width() + 1e-3f || rect.yMax() > texture->height() + 1e-3f) {
    Debug::LogError("Sprite.Create: the rectangle lies outside the texture '" + texture->name() + "'");
    return nullptr;
  }
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(pixelsPerUnit > 0)) {
    Debug::LogError("Sprite.Create: pixels per unit must be positive");
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->texture_ = std::move(texture);
  sprite->rect_ = rect;
  sprite->pivot_ = pivot;
  sprite->pixelsPerUnit_ = pixelsPerUnit;
  // Reads the name through texture_, because the parameter was moved from above and is now null.
  sprite->SetName(sprite->texture_->name());
  return sprite;
}

}  // namespace engine
