/*
 * Builds small sets of variant groups in memory and checks how switching, lookup, asset mapping
 * and filling behave on them. Most tests start from TwoGroups, which returns a new value on each
 * call, so a test may switch variants without touching the next one. The name "hd" sits in both
 * groups on purpose: it shows where a call acts on every group holding a name and where the first
 * such group decides.
 */
#include "content/bundle/variant_groups.h"

#include <gtest/gtest.h>

#include "content/bundle/resources_manifest.h"

namespace {

VariantInfo Variant(std::string name, std::vector<std::string> bundles = {},
                    std::vector<std::string> assets = {}, bool enabled = false) {
  VariantInfo v;
  v.variantName = std::move(name);
  v.assetBundleNames = std::move(bundles);
  v.assets = std::move(assets);
  v.isEnable = enabled;
  return v;
}

// Two groups: "skins" (hd, sd, retro) and "voices" (en, hd); "hd" is in both.
ProjectVariantGroups TwoGroups() {
  ProjectVariantGroups p;
  VariantGroup skins;
  skins.groupName = "skins";
  // The skins group starts with "hd" on, while voices starts with "en" on and its own "hd" off.
  // The lookup and bundle tests rely on that difference. The empty strings here and in
  // defaultAssets are there for the asset map, which has to leave them out.
  skins.variants = {Variant("hd", {"skin.hd"}, {"assets/skin/hd/a.png"}, true), Variant("sd", {"skin.sd"}),
                    Variant("retro", {"skin.retro"}, {"", "assets/skin/retro/a.png"})};
  skins.defaultAssets = {"assets/skin/a.png", ""};
  VariantGroup voices;
  voices.groupName = "voices";
  // This "hd" lists assets/skin/a.png, also a default asset of skins, so that the asset map meets
  // one path in two groups.
  voices.variants = {Variant("en", {"voice.en"}, {}, true),
                     Variant("hd", {"voice.hd"}, {"assets/skin/a.png"})};
  p.data = {skins, voices};
  return p;
}

// Returns every enabled name, in variant order, and not just the first, so a sibling left on by
// mistake shows up as a second entry.
std::vector<std::string> Enabled(const VariantGroup& g) {
  std::vector<std::string> out;
  for (const VariantInfo& v : g.variants) {
    if (v.isEnable) out.push_back(v.variantName);
  }
  return out;
}

TEST(VariantGroups, EnablingAVariantDisablesItsSiblingsInEveryGroupThatHasIt) {
  ProjectVariantGroups p = TwoGroups();
  p.EnableGroupVariant("sd");
  EXPECT_EQ(Enabled(p.data[0]), (std::vector<std::string>{"sd"}));
  ASSERT_NE(p.data[0].GetEnabledVariant(), nullptr);
  EXPECT_EQ(p.data[0].GetEnabledVariant()->variantName, "sd");
  EXPECT_EQ(Enabled(p.data[1]), (std::vector<std::string>{"en"}));  // no "sd" there

  p.EnableGroupVariant("hd");  // in both groups
  EXPECT_EQ(Enabled(p.data[0]), (std::vector<std::string>{"hd"}));
  EXPECT_EQ(Enabled(p.data[1]), (std::vector<std::string>{"hd"}));

  // A name that no group has leaves the current choice alone; it does not clear it.
  p.EnableGroupVariant("nowhere");
  EXPECT_EQ(Enabled(p.data[0]), (std::vector<std::string>{"hd"}));
  EXPECT_EQ(Enabled(p.data[1]), (std::vector<std::string>{"hd"}));
}

TEST(VariantGroups, IsEnabledVariantAsksTheFirstGroupWithTheName) {
  ProjectVariantGroups p = TwoGroups();
  // True although the "hd" of voices is off: skins comes first in data and its "hd" is on.
  EXPECT_TRUE(p.IsEnabledVariant("hd"));
  EXPECT_FALSE(p.IsEnabledVariant("sd"));
  EXPECT_TRUE(p.IsEnabledVariant("en"));
  EXPECT_FALSE(p.IsEnabledVariant("nowhere"));
  // On a single group an unknown name turns everything off, unlike EnableGroupVariant, which
  // passes over groups without the name.
  p.data[0].EnableVariant("none");  // a group with nothing enabled
  EXPECT_EQ(p.data[0].GetEnabledVariant(), nullptr);
  EXPECT_FALSE(p.IsEnabledVariant("hd"));  // the first group with "hd" decides
  // Compares addresses: GetGroup hands out the element inside data, not a copy.
  EXPECT_EQ(p.GetGroup("hd"), &p.data[0]);
  EXPECT_EQ(p.GetGroup("en"), &p.data[1]);
  EXPECT_EQ(p.GetGroup("x"), nullptr);
  EXPECT_FALSE(ProjectVariantGroups{}.IsEnabledVariant("hd"));
}

TEST(VariantGroups, ABundleCountsAsEnabledWhenAnEnabledVariantListsIt) {
  ProjectVariantGroups p = TwoGroups();
  AssetBundleInfo info;
  // "voice.hd" is expected off even though "hd" is enabled in skins, because what counts is the
  // variant that lists the bundle, not another one of the same name.
  for (const auto& [name, enabled] : std::vector<std::pair<std::string, bool>>{{"skin.hd", true},
                                                                               {"skin.sd", false},
                                                                               {"voice.en", true},
                                                                               {"voice.hd", false},
                                                                               {"other", false}}) {
    info.assetBundleName = name;
    EXPECT_EQ(p.CheckAssetBundleEnabled(info), enabled) << name;
  }
  EXPECT_FALSE(ProjectVariantGroups{}.CheckAssetBundleEnabled(info));
}

TEST(VariantGroups, TheAssetMapSkipsEmptyPathsAndALaterGroupWins) {
  const ProjectVariantGroups p = TwoGroups();
  const OrderedMap<size_t> map = p.ToAssetVariantDictionary();
  std::vector<std::pair<std::string, size_t>> entries(map.begin(), map.end());
  // Each value is the index of a group in data. Six paths are listed in all: two are empty and
  // assets/skin/a.png occurs twice, which leaves three entries, the shared one with index 1.
  // Comparing as a vector checks the iteration order too.
  EXPECT_EQ(entries,
            (std::vector<std::pair<std::string, size_t>>{
                {"assets/skin/hd/a.png", 0}, {"assets/skin/retro/a.png", 0}, {"assets/skin/a.png", 1}}));
}

TEST(VariantGroups, AddAndFillServeTheBundleTool) {
  VariantGroup g;
  g.AddAssetBundleVariant("ui.hd", "hd");
  g.AddAssetBundleVariant("ui.hd", "hd");
  g.AddAssetBundleVariant("icons.hd", "hd");
  g.AddAssetBundleVariant("ui.sd", "sd");
  // Four calls give two variants: a new name adds a variant, a known one gets the bundle appended,
  // and the repeated "ui.hd" is dropped.
  ASSERT_EQ(g.variants.size(), 2u);
  EXPECT_EQ(g.variants[0].assetBundleNames, (std::vector<std::string>{"ui.hd", "icons.hd"}));
  EXPECT_FALSE(g.variants[0].isEnable);
  EXPECT_TRUE(g.Contains("sd"));
  EXPECT_FALSE(g.Contains("ld"));

  ProjectVariantGroups p;
  // Both groups hold their own copy of g, so each FillAsset call has to reach the matching variant
  // in both.
  p.data = {g, g};
  p.FillAsset("ui.hd", "assets/ui/hd/a.png");
  p.FillAsset("ui.hd", "assets/ui/hd/a.png");  // duplicates are kept
  EXPECT_EQ(p.data[0].variants[0].assets.size(), 2u);
  EXPECT_EQ(p.data[1].variants[0].assets.size(), 2u);
  EXPECT_TRUE(p.data[0].variants[1].assets.empty());
}

TEST(VariantGroups, Texts) {
  EXPECT_EQ(Variant("hd", {}, {}, true).ToString(), "Variant : hd    isEnable : True");
  EXPECT_EQ(Variant("sd").ToString(), "Variant : sd    isEnable : False");
  VariantGroup g;
  g.groupName = "skins";
  EXPECT_EQ(g.ToString(), "VariantGroup : skins");
}

}  // namespace
