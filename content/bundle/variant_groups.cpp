/*
 * Keeps the lookup and switching rules for content that exists in alternative bundles. Switching
 * is a matter of isEnable flags: enabling a name sets them within a group, and the queries read
 * them back. FillAsset adds asset paths to variants by bundle name, and ToAssetVariantDictionary
 * indexes those paths by group, so a dictionary made before a fill lacks the new paths.
 */
#include "content/bundle/variant_groups.h"

#include <algorithm>

#include "content/bundle/resources_manifest.h"

namespace {
bool Has(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}
}  // namespace

std::string VariantInfo::ToString() const {
  return "Variant : " + variantName + "    isEnable : " + (isEnable ? "True" : "False");
}

// One pass both sets and clears the flags. A name the group lacks would turn all its variants off,
// which the Contains test in EnableGroupVariant prevents.
void VariantGroup::EnableVariant(const std::string& variantName) {
  for (VariantInfo& v : variants) v.isEnable = v.variantName == variantName;
}

const VariantInfo* VariantGroup::GetEnabledVariant() const {
  for (const VariantInfo& v : variants) {
    if (v.isEnable) return &v;
  }
  return nullptr;
}

const VariantInfo* VariantGroup::GetVariant(const std::string& variantName) const {
  for (const VariantInfo& v : variants) {
    if (v.variantName == variantName) return &v;
  }
  return nullptr;
}

VariantInfo* VariantGroup::GetVariant(const std::string& variantName) {
  // Casting const away is allowed here because this overload is called on a non-const group.
  return const_cast<VariantInfo*>(static_cast<const VariantGroup*>(this)->GetVariant(variantName));
}

void VariantGroup::AddAssetBundleVariant(const std::string& assetbundle, const std::string& variant) {
  if (VariantInfo* v = GetVariant(variant)) {
    if (!Has(v->assetBundleNames, assetbundle)) v->assetBundleNames.push_back(assetbundle);
    return;
  }
  VariantInfo added;
  added.variantName = variant;
  added.assetBundleNames.push_back(assetbundle);
  variants.push_back(std::move(added));
}

const VariantGroup* ProjectVariantGroups::GetGroup(const std::string& variantName) const {
  for (const VariantGroup& g : data) {
    if (g.Contains(variantName)) return &g;
  }
  return nullptr;
}

void ProjectVariantGroups::EnableGroupVariant(const std::string& variantName) {
  for (VariantGroup& g : data) {
    if (g.Contains(variantName)) g.EnableVariant(variantName);
  }
}

bool ProjectVariantGroups::IsEnabledVariant(const std::string& variantName) const {
  // The first group with the name decides, even when a later one has it enabled.
  const VariantGroup* g = GetGroup(variantName);
  if (!g) return false;
  const VariantInfo* enabled = g->GetEnabledVariant();
  return enabled && enabled->variantName == variantName;
}

bool ProjectVariantGroups::CheckAssetBundleEnabled(const AssetBundleInfo& info) const {
  for (const VariantGroup& g : data) {
    for (const VariantInfo& v : g.variants) {
      if (v.isEnable && Has(v.assetBundleNames, info.assetBundleName)) return true;
    }
  }
  return false;
}

OrderedMap<size_t> ProjectVariantGroups::ToAssetVariantDictionary() const {
  OrderedMap<size_t> out;
  for (size_t i = 0; i < data.size(); ++i) {
    for (const VariantInfo& v : data[i].variants) {
      for (const std::string& a : v.assets) {
        // Stores the group's index, not a pointer, so the result holds only while the order of
        // data is unchanged. If groups 0 and 2 both list a path, it ends as 2.
        if (!a.empty()) out.Set(a, i);
      }
    }
    for (const std::string& a : data[i].defaultAssets) {
      if (!a.empty()) out.Set(a, i);
    }
  }
  return out;
}

void ProjectVariantGroups::FillAsset(const std::string& name, const std::string& asset) {
  for (VariantGroup& g : data) {
    for (VariantInfo& v : g.variants) {
      if (Has(v.assetBundleNames, name)) v.assets.push_back(asset);
    }
  }
}
