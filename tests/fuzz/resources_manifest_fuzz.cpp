// Fuzz target: the bundle store's table of contents. Any text is refused
// whole (leaving the record as it was) or taken; a taken manifest holds only
// file names that stay in the bundle folder, builds its indexes, answers the
// lookups the loader makes for every name it mentions (finding each listed
// asset the variants do not redirect), and writes a JSON form
// that reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/bundle/resources_manifest.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void Query(ResourcesManifest& m) {
  m.BuildNow();
  for (const AssetBundleInfoPtr& info : m.assetBundleInfos) {
    fuzz::Check(info != nullptr, "bundle records are present");
    fuzz::Check(IsSafeBundleFileName(info->fileName), "file names stay in the bundle folder");
    m.GetAllDependencies(info->assetBundleName);
    m.GetAllDependencyInfos(*info);
    m.GetAssetBundleCRC(info->fileName);
    m.CheckValid(*info);
    m.RemapAssetBundleInfo(info);
    for (const std::string& asset : info->assets) {
      // A variant group may send the request to its enabled variant's copy,
      // which no bundle need hold; a path it leaves alone is found as stored.
      const bool redirected = m.RemapEnableVariantAssetPath(asset) != asset;
      const AssetLookup found = m.GetAllAssetBundleInfo(asset);
      if (!redirected)
        fuzz::Check(found && !found.bundles->empty() && found.storedPath == asset,
                    "an indexed asset is found");
      m.GetAllAssetBundleInfo(asset + "/x");
      m.GetAllAssetBundleInfo(asset.substr(0, asset.size() / 2));
    }
    if (info->dependencies)
      for (const std::string& dep : *info->dependencies) m.GetAllDependencyInfos(dep);
  }
  for (const SceneInfoPtr& scene : m.sceneInfos) {
    fuzz::Check(scene != nullptr, "scene records are present");
    m.FindAssetBundleByScene(scene->sceneLevelName);
  }
  for (const VariantGroup& group : m.variantGroups.data)
    for (const VariantInfo& variant : group.variants) {
      m.IsActiveVariant(variant.variantName);
      for (const std::string& asset : variant.assets) m.RemapEnableVariantAssetPath(asset);
      for (const std::string& name : variant.assetBundleNames) m.RemapVariantName(name);
    }
  m.GetAllPreloadAssetBundleInfos();
  m.Clone();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResourcesManifest m;
  m.version = "before";
  std::string error;
  if (!m.Overlay(fuzz::Text(data, size), &error)) {
    fuzz::Check(!error.empty(), "a refused manifest says why");
    fuzz::Check(m.version == "before" && m.assetBundleInfos.empty(), "a refused manifest changes nothing");
    return 0;
  }
  const std::string written = m.ToJson();
  ResourcesManifest reread;
  fuzz::Check(reread.Overlay(written, &error), "the written form is accepted");
  fuzz::Check(reread.ToJson() == written, "the written form reads back to the same record");
  Query(m);
  return 0;
}
