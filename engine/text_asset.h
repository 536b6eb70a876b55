// A text or binary file from the content (.txt, .json, .bytes, .csv, .cfg,
// .asset): its bytes as they are, and its text without a UTF-8 byte-order mark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {

class TextAsset : public Object {
 public:
  TextAsset() = default;
  explicit TextAsset(std::vector<uint8_t> bytes, std::string assetPath = {})
      : bytes_(std::move(bytes)), assetPath_(std::move(assetPath)) {}

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::string text() const {
    size_t skip = 0;
    if (bytes_.size() >= 3 && bytes_[0] == 0xEF && bytes_[1] == 0xBB && bytes_[2] == 0xBF) skip = 3;
    return std::string(bytes_.begin() + static_cast<std::ptrdiff_t>(skip), bytes_.end());
  }
  // Content path without extension ("Config/ItemsTemplateData"); empty when made at run time.
  const std::string& assetPath() const { return assetPath_; }
  void SetAssetPath(std::string path) { assetPath_ = std::move(path); }

 private:
  std::vector<uint8_t> bytes_;
  std::string assetPath_;
};

}  // namespace engine
