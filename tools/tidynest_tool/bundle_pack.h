// Packing a content root into bundles for downloading: one zip archive per
// top-level folder ("config", "materials", ...), one per scene, and one for
// the files at the top; entries under their lower-cased content paths
// ("assets/ui/bar_xing.png"). Dependencies come from the content paths that
// the JSON files (prefabs, scenes, materials) name. Every bundle is marked
// for fetching at launch. The manifest "ResourcesManifest.cfg" is written
// beside the bundles, with each bundle's length and CRC-32.
#pragma once

#include <ostream>
#include <string>

struct BundlePackOptions {
  std::string assets;   // the content root
  std::string out;      // the folder for the bundles and the manifest
  std::string version;  // "" for the time now
  // When not empty: a content root for a small app that ships only the
  // launch scene's bundle and fetches the rest: the settings record,
  // "StreamingAssets/settingasset.json" turning bundles on, and the launch
  // bundle under "StreamingAssets/AssetBundle/<game>/".
  std::string ship;
};

// 0 when done; 1 (with a message on `err`) on an error.
int PackBundles(const BundlePackOptions& options, std::ostream& out, std::ostream& err);

// The bundle that holds the launch scene.
inline constexpr const char* kLaunchBundle = "scenes_launch";

// The bundle name of a content file (its path relative to the root, '/'
// separated): "scenes_<name>" for a scene, the top folder for others,
// "main" for files at the top.
std::string BundleNameOf(const std::string& relative);
