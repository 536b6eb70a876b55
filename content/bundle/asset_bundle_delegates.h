// Hooks the embedding app may set for the bundle library; all start empty.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AssetBundle;

struct AssetBundleDelegates {
  using RetryContinuation = std::function<void(bool retry)>;
  // Shows a retry prompt and calls the continuation with the answer.
  static inline std::function<void(RetryContinuation)> OnClickRetry;
  // Raw bytes after each download when the manifest's isUsingLRU is on.
  static inline std::function<void(const std::vector<uint8_t>& bytes, const std::string& url,
                                   const std::string& fileName)>
      OnDownloadedAssetBundle;
  // Declared for the app; the library does not consult it.
  static inline std::function<std::shared_ptr<AssetBundle>(const std::string& name, uint32_t crc)>
      OnTryLoadAssetBundle;
  // Whether a bundle counts as cached locally; every bundle does when unset.
  static inline std::function<bool(const std::string& name)> IsAssetBundleShouldBeCached;

  static void ResetForTests() {
    OnClickRetry = {};
    OnDownloadedAssetBundle = {};
    OnTryLoadAssetBundle = {};
    IsAssetBundleShouldBeCached = {};
  }
};
