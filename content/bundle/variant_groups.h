// Variant groups: one logical piece of content in several alternative
// bundles, one of which (at most) is enabled at a time. The manifest carries
// the groups; its lookups redirect asset paths and bundle names to the
// enabled variant.
#pragma once

#include <string>
#include <vector>

#include "content/bundle/ordered_map.h"

struct AssetBundleInfo;

struct VariantInfo {
  std::string variantName;  // also the folder of this variant's copies and its bundles' ".variant"
  bool isEnable = false;
  std::vector<std::string> assets;
  std::vector<std::string> assetBundleNames;

  // "Variant : {name}    isEnable : True|False"
  std::string ToString() const;
};

struct VariantGroup {
  std::string groupName;
  std::vector<VariantInfo> variants;
  std::vector<std::string> defaultAssets;  // the paths under which the group's content is requested

  bool Contains(const std::string& variantName) const { return GetVariant(variantName) != nullptr; }
  // Enables the variant of that name and disables the others.
  void EnableVariant(const std::string& variantName);
  const VariantInfo* GetEnabledVariant() const;
  const VariantInfo* GetVariant(const std::string& variantName) const;
  VariantInfo* GetVariant(const std::string& variantName);
  // Lists `assetbundle` under the variant (made, not enabled, when missing).
  void AddAssetBundleVariant(const std::string& assetbundle, const std::string& variant);
  std::string ToString() const { return "VariantGroup : " + groupName; }
};

struct ProjectVariantGroups {
  std::vector<VariantGroup> data;

  // The first group having a variant of that name, or nullptr.
  const VariantGroup* GetGroup(const std::string& variantName) const;
  // Enables the variant in every group that has one of that name.
  void EnableGroupVariant(const std::string& variantName);
  bool IsNotEmpty() const { return !data.empty(); }
  bool IsEmpty() const { return data.empty(); }
  // The first group with the name has it as its enabled variant.
  bool IsEnabledVariant(const std::string& variantName) const;
  // Some enabled variant lists the bundle's name.
  bool CheckAssetBundleEnabled(const AssetBundleInfo& info) const;
  // Asset path -> index in `data` of its group: every non-empty path of each
  // variant's assets, then of the group's defaultAssets; a later group wins.
  OrderedMap<size_t> ToAssetVariantDictionary() const;
  // Appends `asset` to every variant whose bundle names contain `name`.
  void FillAsset(const std::string& name, const std::string& asset);
};
