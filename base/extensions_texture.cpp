// Texture helpers of Extensions: everything works on the CPU pixel copy.
#include <algorithm>
#include <cmath>

#include "base/extensions.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace base::Extensions {

using engine::Color32;
using engine::Texture2D;

namespace {

// Expects t between 0 and 1, which keeps the result within a byte. It rounds to the nearest value:
// 200 towards 100 at 0.25 gives 175.
uint8_t Lerp(uint8_t a, uint8_t b, float t) {
  return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
}
Color32 Lerp(Color32 a, Color32 b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Copies a block of pixels (rows bottom-up) into a new texture.
std::shared_ptr<Texture2D> CopyBlock(const Texture2D& texture, int x0, int y0, int w, int h) {
  // The block must lie inside the texture, since nothing is checked here; both callers clamp or
  // test their edges first. Source rows are texture.width() apart: with width 10, x0 2 and y0 3,
  // copying starts at pixel 32. The name is not carried over.
  const auto& src = texture.GetPixels32();
  std::vector<Color32> pixels(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    std::copy_n(src.begin() + static_cast<size_t>(y0 + y) * texture.width() + x0, w,
                pixels.begin() + static_cast<size_t>(y) * w);
  auto out = std::make_shared<Texture2D>(w, h);
  out->SetPixels32(std::move(pixels));
  out->Apply();
  return out;
}

// Looks at alpha only, so a pixel with colour but alpha 0 counts as clear.
bool RowClear(const std::vector<Color32>& p, int width, int y) {
  for (int x = 0; x < width; ++x)
    if (p[static_cast<size_t>(y) * width + x].a != 0) return false;
  return true;
}
bool ColumnClear(const std::vector<Color32>& p, int width, int height, int x) {
  for (int y = 0; y < height; ++y)
    if (p[static_cast<size_t>(y) * width + x].a != 0) return false;
  return true;
}

}  // namespace

std::shared_ptr<Texture2D> Scale(const std::shared_ptr<Texture2D>& texture, float scale,
                                 const engine::Material* material) {
  if (scale > 1) engine::Debug::LogError("Error scale");
  // A scale of exactly 1 returns the same shared texture without a log, so a caller that edits the
  // result edits the original too.
  if (!texture || scale >= 1) return texture;
  // Sizes are truncated: 5 pixels at 0.5 become 2. A side that reaches 0 makes Resize log and
  // return nullptr.
  return Resize(*texture, static_cast<int>(texture->width() * scale),
                static_cast<int>(texture->height() * scale), material);
}

std::shared_ptr<Texture2D> Resize(const Texture2D& texture, int width, int height,
                                  const engine::Material* /*material*/) {
  // An empty source must stop here as well, because the clamps below would otherwise get an upper
  // bound of -1.
  if (width < 1 || height < 1 || texture.width() < 1 || texture.height() < 1) {
    engine::Debug::LogError("Resize: cannot resize " + texture.name() + " to " + std::to_string(width) + "x" +
                            std::to_string(height));
    return nullptr;
  }
  const auto& src = texture.GetPixels32();
  const int sw = texture.width(), sh = texture.height();
  auto at = [&](int x, int y) { return src[static_cast<size_t>(y) * sw + x]; };
  std::vector<Color32> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // Sample at the centre of each target pixel.
    const float sy = std::clamp((y + 0.5f) * sh / height - 0.5f, 0.0f, static_cast<float>(sh - 1));
    // Shrinking 4 rows to 2 puts sy at 0.5 and 2.5, so the targets blend rows 0 with 1 and 2 with
    // 3. At the last row y1 stays equal to y0, which keeps the lookup in range. Just two rows and
    // two columns are blended, so in larger reductions some source pixels have no influence: 8
    // rows to 2 starts with rows 1 and 2.
    const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, sh - 1);
    const float fy = sy - y0;
    for (int x = 0; x < width; ++x) {
      const float sx = std::clamp((x + 0.5f) * sw / width - 0.5f, 0.0f, static_cast<float>(sw - 1));
      const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, sw - 1);
      const float fx = sx - x0;
      // Blends along x within both rows, then between the two results along y.
      pixels[static_cast<size_t>(y) * width + x] =
          Lerp(Lerp(at(x0, y0), at(x1, y0), fx), Lerp(at(x0, y1), at(x1, y1), fx), fy);
    }
  }
  auto out = std::make_shared<Texture2D>(width, height);
  out->SetPixels32(std::move(pixels));
  out->Apply();
  out->SetName(texture.name());
  return out;
}

std::shared_ptr<Texture2D> CreateTextureFromAtlas(const Texture2D& texture, engine::Rect rect, int fullWidth,
                                                  int fullHeight) {
  const int maxX = std::min(fullWidth, texture.width()), maxY = std::min(fullHeight, texture.height());
  auto clampTo = [](float v, int hi) {
    // Edges are rounded, not the size: 10.4 to 20.6 becomes 10 to 21, 11 pixels. Raising hi to at
    // least 0 keeps the clamp bounds in order when a negative full size is passed.
    return std::clamp(static_cast<int>(std::lround(v)), 0, std::max(hi, 0));
  };
  const int x0 = clampTo(rect.xMin(), maxX), x1 = clampTo(rect.xMax(), maxX);
  const int y0 = clampTo(rect.yMin(), maxY), y1 = clampTo(rect.yMax(), maxY);
  // A rectangle wholly outside collapses onto one edge and ends here, without a log.
  if (x1 <= x0 || y1 <= y0) return nullptr;
  return CopyBlock(texture, x0, y0, x1 - x0, y1 - y0);
}

// Each side is counted on its own, with row 0 at the bottom. In a 4x4 texture whose only visible
// pixel is at column 1, row 2, the result is up 1, down 2, left 1, right 2.
TrimMargins GetTrimMaxValue(const Texture2D& texture) {
  const auto& p = texture.GetPixels32();
  const int w = texture.width(), h = texture.height();
  TrimMargins m;
  while (m.down < h && RowClear(p, w, m.down)) ++m.down;
  while (m.up < h && RowClear(p, w, h - 1 - m.up)) ++m.up;
  while (m.left < w && ColumnClear(p, w, h, m.left)) ++m.left;
  while (m.right < w && ColumnClear(p, w, h, w - 1 - m.right)) ++m.right;
  return m;
}

std::shared_ptr<Texture2D> TrimCustom(const Texture2D& texture, int up, int down, int left, int right) {
  // The pixel scan runs only when some side asks for it.
  if (up == -1 || down == -1 || left == -1 || right == -1) {
    const TrimMargins measured = GetTrimMaxValue(texture);
    if (up == -1) up = measured.up;
    if (down == -1) down = measured.down;
    if (left == -1) left = measured.left;
    if (right == -1) right = measured.right;
  }
  // Negative margins other than -1 count as 0, so a crop cannot reach past the texture. In a fully
  // transparent texture 4 wide, measured sides give x0 4 and x1 0, which the next test turns into
  // nullptr.
  const int x0 = std::max(left, 0), x1 = texture.width() - std::max(right, 0);
  const int y0 = std::max(down, 0), y1 = texture.height() - std::max(up, 0);
  if (x1 <= x0 || y1 <= y0) {
    engine::Debug::LogWarning("TrimCustom: nothing of " + texture.name() + " is left after trimming");
    return nullptr;
  }
  auto out = CopyBlock(texture, x0, y0, x1 - x0, y1 - y0);
  out->SetName(texture.name());
  return out;
}

// Only size and pixels are taken over, so the bytes do not depend on other settings of the source.
std::vector<uint8_t> SafeEncodePNG(const Texture2D& texture) {
  Texture2D copy(texture.width(), texture.height());
  copy.SetPixels32(texture.GetPixels32());
  copy.Apply();
  return copy.EncodeToPNG();
}

engine::Rect BestFit(const Texture2D& texture, const engine::Rect& box) {
  const engine::Vector2 c = box.center();
  // Returns an empty rectangle at the centre, avoiding a division by zero below.
  if (texture.width() <= 0 || texture.height() <= 0) return {c.x, c.y, 0, 0};
  // The smaller ratio makes both sides fit: 200x100 in a 100x100 box gives 0.5, hence 100x50
  // placed 25 from the box's edge. Small textures are enlarged the same way.
  const float s = std::min(box.width / texture.width(), box.height / texture.height());
  const float w = texture.width() * s, h = texture.height() * s;
  return {c.x - w / 2, c.y - h / 2, w, h};
}

engine::Rect BestFit(const Texture2D& texture, float boxWidth, float boxHeight) {
  return BestFit(texture, engine::Rect(0, 0, boxWidth, boxHeight));
}

std::vector<std::shared_ptr<Texture2D>> ToTextureArray(
    const std::vector<std::shared_ptr<engine::Object>>& list) {
  std::vector<std::shared_ptr<Texture2D>> out;
  out.reserve(list.size());
  // Failed casts stay in the list as nullptr, so indexes match the input.
  for (const auto& o : list) out.push_back(std::dynamic_pointer_cast<Texture2D>(o));
  return out;
}

}  // namespace base::Extensions
