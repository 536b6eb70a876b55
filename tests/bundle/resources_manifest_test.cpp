/*
 * Checks ResourcesManifest, which maps asset paths, scenes and bundle names to bundle entries and
 * is read from and written to JSON. Most tests fill a small manifest by hand and call BuildNow,
 * because asset lookups go through an index that stays empty until it is built; Build does the
 * same work as a coroutine spread over frames. Variant tests check how a path or a bundle name is
 * redirected to the enabled variant before it is looked up. The JSON tests check that Overlay
 * applies a text completely or not at all, and that Load replaces the shared instance only with a
 * valid file.
 */
#include "content/bundle/resources_manifest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bundle_test_support.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

using bundle_test::Bundle;
using bundle_test::TempDir;

namespace {

// Gives the Build tests a component to start their coroutine on.
struct Host : engine::Component {
  TN_COMPONENT(Host)
};

// A small manifest: ui (preload) depends on common; level1 holds a scene and
// an asset also in ui; common lists the same scene as level1 (later).
std::shared_ptr<ResourcesManifest> Small() {
  // The indexes are left unbuilt, so a test can change the entries first or check the unbuilt
  // state.
  auto m = std::make_shared<ResourcesManifest>();
  m->assetBundleInfos = {
      Bundle("ui", "ui.bundle", {"assets/ui/bar.png", "assets/shared/font.ttf"}, {}, {"common"}, true),
      Bundle("level1", "levels/level1.bundle", {"assets/prefabs/level1.prefab", "assets/shared/font.ttf"},
             {"assets/scenes/gamescene.scene"}, {"common", "missing"}),
      Bundle("common", "common.bundle", {"assets/common/a.mat"}, {"assets/scenes/gamescene.scene"}),
  };
  // Bundles list a scene by its path; this entry ties the name "GameScene" to that path for
  // lookups by name.
  auto scene = std::make_shared<SceneInfo>();
  scene->sceneLevelName = "GameScene";
  scene->scenePath = "assets/scenes/gamescene.scene";
  m->sceneInfos = {scene};
  return m;
}

std::vector<std::string> Names(const AssetBundleInfoList& list) {
  std::vector<std::string> out;
  // A null entry becomes a readable name, so a wrong lookup fails the comparison instead of
  // crashing the test.
  for (const auto& b : list) out.push_back(b ? b->assetBundleName : "<none>");
  return out;
}

TEST(ResourcesManifestQueries, IndexesAndLookups) {
  auto m = Small();
  m->BuildNow();
  // Two bundles hold the font, so the lookup returns a list along with the path as stored.
  AssetLookup font = m->GetAllAssetBundleInfo("assets/shared/font.ttf");
  ASSERT_TRUE(font);
  EXPECT_EQ(Names(*font.bundles), (std::vector<std::string>{"ui", "level1"}));  // manifest order
  EXPECT_EQ(font.storedPath, "assets/shared/font.ttf");
  // The name leads to the scene's path, and of the two bundles listing it, level1 stands before
  // common in the manifest.
  EXPECT_EQ(m->FindAssetBundleByScene("GameScene")->assetBundleName, "level1");  // the first lister

  EXPECT_EQ(m->GetAssetBundleInfo("ui"), m->assetBundleInfos[0]);
  EXPECT_EQ(m->GetAssetBundleInfo("levels/level1.bundle"), m->assetBundleInfos[1]);  // by file name
  EXPECT_EQ(m->GetAssetBundleInfo("nope"), nullptr);
  EXPECT_EQ(Names(m->GetAllDependencyInfos("level1")),
            (std::vector<std::string>{"common"}));  // "missing" dropped
  EXPECT_TRUE(m->GetAllDependencyInfos("common").empty());
  EXPECT_TRUE(m->GetAllDependencyInfos("nope").empty());
  // A bundle without a dependency list gives a null pointer here, while GetAllDependencyInfos
  // gives an empty list; callers of this one must check before they dereference.
  EXPECT_EQ(m->GetAllDependencies("common"), nullptr);
  EXPECT_EQ(*m->GetAllDependencies("ui"), (std::vector<std::string>{"common"}));
  EXPECT_EQ(Names(m->GetAllPreloadAssetBundleInfos()), (std::vector<std::string>{"ui"}));

  // Set after the build, so the lookup has to read the entry itself and not a value copied into an
  // index.
  m->assetBundleInfos[0]->crc = 0xABCDu;
  EXPECT_EQ(m->GetAssetBundleCRC("ui"), 0xABCDu);
  EXPECT_EQ(m->GetAssetBundleCRC("elsewhere"), 0u);
  auto other = Bundle("elsewhere", "e.bundle");
  other->crc = 7;
  // The callback is asked for a bundle the manifest does not know, and the checksum of the entry
  // it returns is used; without it the answer was 0.
  EXPECT_EQ(m->GetAssetBundleCRC("elsewhere", [&](const std::string&) { return other; }), 7u);
}

TEST(ResourcesManifestQueries, ASceneWidensItsBundlesDependenciesOnce) {
  auto m = Small();
  m->BuildNow();
  SceneInfoPtr scene = m->GetSceneInfoBySceneName("GameScene");
  ASSERT_NE(scene, nullptr);
  // The repeated "ui" is dropped and the order of first appearance kept.
  scene->SetExtraDependencies({"ui", "common", "ui"});
  EXPECT_EQ(*scene->extraDependencies, (std::vector<std::string>{"ui", "common"}));
  // This lookup changes the entry it finds: the scene's extra dependencies are added to the
  // bundle's own list. "common" is already there, so {common, missing} grows by "ui" alone.
  AssetBundleInfoPtr level = m->FindAssetBundleByScene(scene);
  EXPECT_EQ(*level->dependencies, (std::vector<std::string>{"common", "missing", "ui"}));
  // A second lookup finds all the names present; without that check the list would grow with each
  // call.
  m->FindAssetBundleByScene(scene);
  EXPECT_EQ(level->dependencies->size(), 3u);
  EXPECT_EQ(m->FindAssetBundleByScene("NoScene"), nullptr);
  EXPECT_EQ(m->FindAssetBundleByScene(SceneInfoPtr{}), nullptr);
}

TEST(ResourcesManifestQueries, AnEmptyIndexIsLoggedAndMisses) {
  auto m = Small();  // not built
  engine::LogCapture log;
  // An unbuilt index gives an empty result and a log line, not a crash.
  EXPECT_FALSE(m->GetAllAssetBundleInfo("assets/ui/bar.png"));
  EXPECT_TRUE(log.Contains("ResourceManifest AssetTable is null, can not load:assets/ui/bar.png"));
}

TEST(ResourcesManifestQueries, GreedyMatchingFindsAPathWithoutItsExtensionAndRemembers) {
  auto m = Small();
  m->isGreedyMode = true;
  m->BuildNow();
  // No asset has exactly this path, so greedy mode matches it to a stored path that differs by its
  // extension. The answer goes into a memo, and the same question asked again leaves the memo at
  // one entry.
  AssetLookup hit = m->GetAllAssetBundleInfo("assets/ui/bar");
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.storedPath, "assets/ui/bar.png");
  EXPECT_EQ(m->greedyMemoSize(), 1u);
  EXPECT_EQ(m->GetAllAssetBundleInfo("assets/ui/bar").storedPath, "assets/ui/bar.png");
  EXPECT_EQ(m->greedyMemoSize(), 1u);

  EXPECT_FALSE(m->GetAllAssetBundleInfo("assets/ui/none"));
  // A miss stays a miss, even after the asset arrives and the indexes are rebuilt.
  m->assetBundleInfos[0]->assets.push_back("assets/ui/none.png");
  // Misses are remembered too, and a rebuild does not clear them. The full path with its extension
  // is an exact match and is found.
  m->BuildNow();
  EXPECT_FALSE(m->GetAllAssetBundleInfo("assets/ui/none"));
  EXPECT_TRUE(m->GetAllAssetBundleInfo("assets/ui/none.png"));

  m->isGreedyMode = false;
  // This path has not been asked before, so the miss comes from greedy mode being off and not from
  // a remembered answer.
  EXPECT_FALSE(m->GetAllAssetBundleInfo("assets/prefabs/level1"));
}

// Variant setup: skins group with hd (enabled) and sd; bundles skin.hd and skin.sd.
std::shared_ptr<ResourcesManifest> WithVariants() {
  // Three bundles each hold a coat.png: the default copy is in base and one copy is in each
  // variant. Base also depends on the sd bundle, which is not the enabled one.
  auto m = std::make_shared<ResourcesManifest>();
  VariantGroup g;
  g.groupName = "skins";
  VariantInfo hd, sd;
  hd.variantName = "hd";
  hd.isEnable = true;
  hd.assetBundleNames = {"skin.hd"};
  hd.assets = {"assets/skin/hd/coat.png"};
  sd.variantName = "sd";
  sd.assetBundleNames = {"skin.sd"};
  sd.assets = {"assets/skin/sd/coat.png"};
  g.variants = {hd, sd};
  g.defaultAssets = {"assets/skin/coat.png"};
  m->variantGroups.data = {g};
  m->assetBundlesWithVariant = {"skin.hd", "skin.sd"};
  m->assetBundleInfos = {Bundle("skin.hd", "skin.hd", {"assets/skin/hd/coat.png"}),
                         Bundle("skin.sd", "skin.sd", {"assets/skin/sd/coat.png"}),
                         Bundle("base", "base", {"assets/skin/coat.png"}, {}, {"skin.sd"})};
  return m;
}

TEST(ResourcesManifestVariants, AssetPathsGoToTheEnabledVariantsCopy) {
  auto m = WithVariants();
  m->BuildNow();
  // The default path is the one callers use; it is exchanged for the hd copy, so the lookup finds
  // skin.hd and never reaches base.
  EXPECT_EQ(m->RemapEnableVariantAssetPath("assets/skin/coat.png"), "assets/skin/hd/coat.png");
  AssetLookup coat = m->GetAllAssetBundleInfo("assets/skin/coat.png");
  ASSERT_TRUE(coat);
  EXPECT_EQ(Names(*coat.bundles), (std::vector<std::string>{"skin.hd"}));
  EXPECT_EQ(coat.storedPath, "assets/skin/hd/coat.png");
  // A path that already names the enabled copy, or belongs to no variant, passes through
  // unchanged.
  EXPECT_EQ(m->RemapEnableVariantAssetPath("assets/skin/hd/coat.png"), "assets/skin/hd/coat.png");
  EXPECT_EQ(m->RemapEnableVariantAssetPath("assets/other.png"), "assets/other.png");

  // The argument is a variant name, not the name of the group. No rebuild follows.
  m->variantGroups.EnableGroupVariant("sd");  // the remap reads the flags on every lookup
  EXPECT_EQ(m->GetAllAssetBundleInfo("assets/skin/coat.png").storedPath, "assets/skin/sd/coat.png");
  m->variantGroups.data[0].EnableVariant("");
  EXPECT_EQ(m->RemapEnableVariantAssetPath("assets/skin/coat.png"), "assets/skin/coat.png");

  m->isGreedyMode = true;
  m->variantGroups.EnableGroupVariant("hd");
  // Greedy mode also applies to the redirect: the path without its extension finds the default
  // asset and then its hd copy.
  EXPECT_EQ(m->RemapEnableVariantAssetPath("assets/skin/coat"), "assets/skin/hd/coat.png");
}

TEST(ResourcesManifestVariants, BundleNamesGoToTheEnabledVariant) {
  // Nothing is built here, as redirecting bundle names needs no asset index.
  auto m = WithVariants();
  EXPECT_EQ(m->RemapVariantName("skin.sd"), "skin.hd");
  EXPECT_EQ(m->RemapVariantName("skin.hd"), "skin.hd");
  EXPECT_EQ(m->RemapVariantName("base"), "base");
  // The ending matches a variant, but this bundle is not among those with variants, so its name
  // stays.
  EXPECT_EQ(m->RemapVariantName("other.sd"), "other.sd");
  // The result is the manifest's own entry for skin.hd, not a copy of it.
  EXPECT_EQ(m->RemapAssetBundleInfo(m->assetBundleInfos[1]), m->assetBundleInfos[0]);
  EXPECT_EQ(m->RemapAssetBundleInfo(m->assetBundleInfos[2]), m->assetBundleInfos[2]);
  EXPECT_TRUE(m->CheckValid(*m->assetBundleInfos[0]));
  EXPECT_FALSE(m->CheckValid(*m->assetBundleInfos[1]));  // a disabled variant
  EXPECT_TRUE(m->CheckValid(*m->assetBundleInfos[2]));
  EXPECT_TRUE(m->IsActiveVariant("hd"));
  EXPECT_FALSE(m->IsActiveVariant("sd"));
  ResourcesManifest plain;
  // A manifest without variant data returns names as they are.
  EXPECT_EQ(plain.RemapVariantName("skin.sd"), "skin.sd");
}

TEST(ResourcesManifestBuild, SixtyOneBundlesPauseAfterEveryThird) {
  engine::Engine e;
  auto* host = engine::GameObject::Create("host").AddComponent<Host>();
  auto m = std::make_shared<ResourcesManifest>();
  for (int i = 0; i < 61; ++i) {
    // Every bundle has one asset of its own, so the size of the asset index equals the number of
    // bundles done.
    m->assetBundleInfos.push_back(
        Bundle("b" + std::to_string(i), "b" + std::to_string(i), {"a" + std::to_string(i)}));
  }
  engine::Coroutine c = host->StartCoroutine(m->Build());
  // StartCoroutine runs the routine up to its first pause, so one bundle is already indexed before
  // any frame.
  std::vector<size_t> indexed = {m->AssetDict().size()};
  // The limit of 100 samples ends the test if the routine never finishes.
  while (c.isRunning() && indexed.size() < 100) {
    e.Step();
    indexed.push_back(m->AssetDict().size());
  }
  std::vector<size_t> expected;
  // Gives 1, 4, 7 and so on up to 61, which is 21 samples; the last bundle also pauses, so one
  // more frame is needed to end the routine.
  for (size_t n = 1; n <= 61; n += 3) expected.push_back(n);  // after bundles 0, 3, ..., 60
  expected.push_back(61);                                     // the frame the routine ends
  EXPECT_EQ(indexed, expected);
}

TEST(ResourcesManifestBuild, NoBundlesFinishesAtOnce) {
  engine::Engine e;
  auto* host = engine::GameObject::Create("host").AddComponent<Host>();
  auto m = std::make_shared<ResourcesManifest>();
  // With nothing to index there is no pause, so the routine is over before StartCoroutine returns.
  EXPECT_FALSE(host->StartCoroutine(m->Build()).isRunning());
}

TEST(ResourcesManifestJson, RoundTripWithByteOrderMark) {
  auto m = WithVariants();
  m->version = "20240102030405";
  m->assetBundleLocateBasePath = "Assets/Content";
  m->isGreedyMode = true;
  // The largest 32-bit value; reading it as a signed number would spoil it. The size below is
  // beyond 32 bits for the same purpose.
  m->assetBundleInfos[0]->crc = 0xFFFFFFFFu;
  m->assetBundleInfos[0]->size = (int64_t{1} << 40) + 3;
  m->assetBundleInfos[0]->isPreload = true;
  // Non-zero, so that its absence from the text and the 0 after loading prove it is not saved.
  m->assetBundleInfos[0]->hashCode = 99;
  auto scene = std::make_shared<SceneInfo>();
  scene->sceneLevelName = "GameScene";
  scene->scenePath = "assets/scenes/gamescene.scene";
  scene->extraDependencies = std::vector<std::string>{"base"};
  m->sceneInfos = {scene};

  const std::string text = m->ToJson();
  // These three bytes are the UTF-8 byte order mark.
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.find("hashCode"), std::string::npos);

  ResourcesManifest back;
  ASSERT_TRUE(back.Overlay(text));
  // Writing the loaded manifest again compares all saved fields at once; the checks below add the
  // values most easily damaged.
  EXPECT_EQ(back.ToJson(), text);
  EXPECT_EQ(back.assetBundleInfos[0]->crc, 0xFFFFFFFFu);
  EXPECT_EQ(back.assetBundleInfos[0]->size, (int64_t{1} << 40) + 3);
  EXPECT_EQ(back.assetBundleInfos[0]->hashCode, 0);
  EXPECT_EQ(back.variantGroups.data[0].variants[0].isEnable, true);
  ASSERT_TRUE(back.Overlay(text.substr(3)));  // without the mark too
}

TEST(ResourcesManifestJson, AbsentKeysLeaveFields) {
  ResourcesManifest m;
  m.version = "kept";
  m.isGreedyMode = true;
  // Overlay writes the fields whose keys are present; a missing key keeps the earlier value and
  // does not reset it.
  ASSERT_TRUE(
      m.Overlay(R"({"assetBundleLocateBasePath":"assets/x","assetBundleInfos":[{"assetBundleName":"a"}]})"));
  EXPECT_EQ(m.version, "kept");
  EXPECT_TRUE(m.isGreedyMode);
  ASSERT_EQ(m.assetBundleInfos.size(), 1u);
  EXPECT_TRUE(m.assetBundleInfos[0]->assets.empty());
  // A missing key leaves the list absent, which is not the same as an empty list.
  EXPECT_FALSE(m.assetBundleInfos[0]->dependencies.has_value());
}

TEST(ResourcesManifestJson, MalformedTextIsRefusedWithALogLineAndChangesNothing) {
  const std::string good = WithVariants()->ToJson();
  struct Case {
    std::string name, text, logged;
  };
  // Each case pairs a bad text with a piece of the log line that must name the problem. The large
  // crc is 2^32, one more than 32 bits can hold. The deep text would exhaust the stack of a
  // recursive reader without a depth limit. The file names are refused because each would lead
  // outside the bundle folder; back-slashes count as separators too.
  const std::vector<Case> cases = {
      {"truncated", good.substr(0, good.size() / 2), "parse error"},
      {"empty", "", "parse error"},
      {"not an object", "[1,2]", "not a JSON object"},
      {"wrong type", R"({"isGreedyMode":"yes"})", "manifest.isGreedyMode is not true or false"},
      {"negative size", R"({"assetBundleInfos":[{"size":-1}]})", "assetBundleInfos[0].size"},
      {"crc too large", R"({"assetBundleInfos":[{"crc":4294967296}]})", "assetBundleInfos[0].crc"},
      {"fractional crc", R"({"assetBundleInfos":[{"crc":1.5}]})", "assetBundleInfos[0].crc"},
      {"bundle not an object", R"({"assetBundleInfos":[3]})", "assetBundleInfos[0] is not an object"},
      {"asset not a string", R"({"assetBundleInfos":[{"assets":["a",1]}]})",
       "assets is not an array of strings"},
      {"groups not an object", R"({"variantGroups":[]})", "variantGroups is not an object"},
      {"variant not an object", R"({"variantGroups":{"data":[{"variants":[1]}]}})",
       "variants[0] is not an object"},
      {"deep", std::string(5000, '[') + std::string(5000, ']'), "nested deeper than"},
      {"parent folder", R"({"assetBundleInfos":[{"fileName":"../../evil.bundle"}]})", "../../evil.bundle"},
      {"absolute", R"({"assetBundleInfos":[{"fileName":"/etc/passwd"}]})", "/etc/passwd"},
      {"back-slashes", R"({"assetBundleInfos":[{"fileName":"a\\..\\..\\x"}]})", "leaves its folder"},
      {"url", R"({"assetBundleInfos":[{"fileName":"http://host/x"}]})", "http://host/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new manifest per case keeps one case from hiding a change made by another.
    auto m = WithVariants();
    const std::string before = m->ToJson();
    engine::LogCapture log;
    std::string error;
    EXPECT_FALSE(m->Overlay(c.text, &error));
    // Compares the whole manifest, so a text that is good up to its bad value must not be applied
    // in part.
    EXPECT_EQ(m->ToJson(), before);
    EXPECT_GE(log.Count("ResourcesManifest refused: "), 1);
    EXPECT_GE(log.Count(c.logged), 1) << error;
  }
}

TEST(ResourcesManifestJson, LoadReplacesTheInstanceOnlyWithAValidFile) {
  // The instance is static, so it is cleared here and again at the end to keep other tests
  // independent.
  ResourcesManifest::ResetForTests();
  TempDir dir;
  auto m = Small();
  m->version = "v1";
  // The folder "sub" does not exist yet; SaveJson has to create it.
  ASSERT_TRUE(m->SaveJson((dir.path() / "sub/ResourcesManifest.cfg").string()));
  auto loaded = ResourcesManifest::Load((dir.path() / "sub/ResourcesManifest.cfg").string());
  EXPECT_EQ(loaded, ResourcesManifest::Instance());
  EXPECT_EQ(loaded->version, "v1");
  EXPECT_EQ(loaded->assetBundleInfos.size(), 3u);

  // A missing file leaves the current instance in place and returns it, so the three bundles are
  // still there.
  EXPECT_EQ(ResourcesManifest::Load((dir.path() / "missing.cfg").string())->assetBundleInfos.size(), 3u);
  // Well-formed JSON with a path that leaves its folder, so the refusal comes from the checks and
  // not from the parser.
  std::ofstream(dir.path() / "bad.cfg") << "{\"assetBundleInfos\":[{\"fileName\":\"../x\"}]}";
  engine::LogCapture log;
  EXPECT_EQ(ResourcesManifest::Load((dir.path() / "bad.cfg").string())->assetBundleInfos.size(), 3u);
  EXPECT_EQ(log.Count("bad.cfg"), 1);
  ResourcesManifest::ResetForTests();
}

TEST(ResourcesManifestMisc, TextsAndVersion) {
  AssetBundleInfo info;
  info.assetBundleName = "ui";
  info.size = 1234;
  info.crc = 0xBEEF1;
  info.isPreload = true;
  // The checksum is printed as upper-case hexadecimal without a prefix, and the text starts with a
  // line break.
  EXPECT_EQ(info.ToString(), "\nui\nsize: 1234\ncrc : BEEF1\nPreload: True");
  // The version text is made from local time, so the zone is fixed first, and tzset makes the C
  // library read it again. The setting lasts for the rest of the program.
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(ResourcesManifest::GetResVersion(1704164645), "20240102030405");  // 2024-01-02 03:04:05
  // Four digits for the year and two each for month, day, hour, minute and second make 14.
  EXPECT_EQ(ResourcesManifest::GetResVersion().size(), 14u);
}

TEST(ResourcesManifestMisc, ResetKeepsTheVariantsAndACloneIsIndependent) {
  auto m = WithVariants();
  m->BuildNow();
  auto copy = m->Clone();
  // Entries are shared pointers, so Clone has to copy the objects behind them; copying the list
  // alone would let this change reach the original.
  copy->assetBundleInfos[0]->size = 5;
  EXPECT_EQ(m->assetBundleInfos[0]->size, 0);
  // The clone answers lookups without a build of its own, and its index must point at its own
  // entries, not at the original's.
  EXPECT_EQ(copy->GetAllAssetBundleInfo("assets/skin/hd/coat.png").bundles->front(),
            copy->assetBundleInfos[0]);
  // Empties the bundles and their index together, so no lookup can return an entry that is gone
  // from the list.
  m->Reset();
  EXPECT_TRUE(m->assetBundleInfos.empty());
  EXPECT_TRUE(m->AssetDict().empty());
  EXPECT_FALSE(m->variantGroups.IsEmpty());
}

}  // namespace
