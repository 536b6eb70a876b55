// Fuzz target: the bundle manifest's JSON form as the game reads it from the
// content server. Any input is either refused with a reason, leaving the
// manifest as it was, or read into a manifest whose bundle file names all
// stay inside the bundle folder; nothing crashes or hangs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/bundle/resources_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResourcesManifest manifest;
  manifest.version = "untouched";
  std::string error;
  const bool read = manifest.Overlay(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!read) {
    if (error.empty() || manifest.version != "untouched" || !manifest.assetBundleInfos.empty()) std::abort();
    return 0;
  }
  for (const AssetBundleInfoPtr& b : manifest.assetBundleInfos)
    if (!b || !IsSafeBundleFileName(b->fileName)) std::abort();
  (void)manifest.ToJson();
  return 0;
}
