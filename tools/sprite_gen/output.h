// Where the drawn sprites go: PNGs under the content root, lower-cased
// paths, with a .sprite sidecar for sliced ones.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "tools/sprite_gen/canvas.h"

namespace sprite_gen {

class SpriteOut {
 public:
  explicit SpriteOut(std::string root) : root_(std::move(root)) {}
  // Writes `img` as the content path `path` ("UI/Hud/panel"); `border`
  // (left, bottom, right, top pixels) makes it a sliced sprite.
  void Save(const Image& img, const std::string& path,
            std::optional<std::array<float, 4>> border = std::nullopt);
  int written() const { return written_; }
  bool ok() const { return ok_; }

 private:
  std::string root_;
  int written_ = 0;
  bool ok_ = true;
};

}  // namespace sprite_gen
