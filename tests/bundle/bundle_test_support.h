// Shared pieces of the bundle tests: manifest entries, a temporary folder.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/bundle/resources_manifest.h"

namespace bundle_test {

// A manifest entry; no dependency list when `deps` is empty.
inline AssetBundleInfoPtr Bundle(std::string name, std::string file, std::vector<std::string> assets = {},
                                 std::vector<std::string> scenes = {}, std::vector<std::string> deps = {},
                                 bool preload = false) {
  // Fields without a parameter, such as `size` and `crc`, keep their defaults; tests set them on
  // the returned entry.
  auto b = std::make_shared<AssetBundleInfo>();
  b->assetBundleName = std::move(name);
  b->fileName = std::move(file);
  b->assets = std::move(assets);
  b->scenes = std::move(scenes);
  // `dependencies` is optional, so an entry can have no list at all, which GetAllDependencies
  // reports as a null pointer.
  if (!deps.empty()) b->dependencies = std::move(deps);
  b->isPreload = preload;
  return b;
}

// A fresh folder, removed at the end.
class TempDir {
 public:
  TempDir() {
    // The process id separates test programs running side by side; the atomic counter separates
    // folders made within one program.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("tn_bundle_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // Process ids are reused, so a folder left by a run that crashed may still be here.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // The overload with an error code reports failure without throwing; an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }
  void Write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path file = path_ / relative;
    // Lets `relative` name a file in a subfolder.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& relative) const {
    // A missing file reads as an empty string, with no error.
    std::ifstream in(path_ / relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path path_;
};

}  // namespace bundle_test
