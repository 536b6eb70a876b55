/*
 * Turns a drawn image into a PNG under the content root and keeps its slicing sidecar in step with
 * it. A failure clears a flag that lasts for the whole run instead of stopping it, so the caller
 * can draw everything and check once at the end.
 */
#include "tools/sprite_gen/output.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace sprite_gen {

void SpriteOut::Save(const Image& img, const std::string& path, std::optional<std::array<float, 4>> border) {
  std::string lower = path;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::filesystem::path file = std::filesystem::path(root_) / (lower + ".png");
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (!img.WritePng(file.string())) {
    ok_ = false;
    return;
  }
  ++written_;
  std::filesystem::path sidecar = std::filesystem::path(root_) / (lower + ".sprite");
  if (!border) {
    // Clears a sidecar left by an earlier run, or the sprite would stay sliced.
    std::filesystem::remove(sidecar, ec);
    return;
  }
  std::ofstream out(sidecar);
  out << "{\"pixelsPerUnit\": 100, \"border\": [" << (*border)[0] << ", " << (*border)[1] << ", "
      << (*border)[2] << ", " << (*border)[3] << "]}\n";
  if (!out) {
    std::fprintf(stderr, "sprite_gen: cannot write %s\n", sidecar.string().c_str());
    ok_ = false;
  }
}

}  // namespace sprite_gen
