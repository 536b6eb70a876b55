// The loading facade: lower-cased paths, when the bundle store is asked and
// with which path, promises, and the bundle base path.
#include "content/resources_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content_test_root.h"
#include "engine/log.h"
#include "engine/text_asset.h"

using content_test::ContentTest;
using engine::AssetKind;
using engine::TextAsset;

namespace {

// A bundle store that records every call made to it.
struct FakeBundles {
  bool ready = true;
  std::string basePath = "Assets/Bundles/";
  // Null stands for a miss: the two plain loads return it as it is, and the promise call turns it
  // into a "bundle miss" rejection.
  std::shared_ptr<TextAsset> answer;  // what LoadAsset / TryLoadAsset give
  std::vector<std::string> calls;     // "ready", "load:<path>", "try:<path>", "promise:<path>", "base"

  // The lambdas hold `this`, so a test can change `ready`, `answer` or `basePath` after installing
  // and the next call sees it. For the same reason the fake must stay at its address for as long
  // as a load can reach the store.
  void Install() {
    BundleStoreCalls c;
    c.isReady = [this] {
      calls.push_back("ready");
      return ready;
    };
    c.LoadAsset = [this](const std::string& path, AssetKind, bool) -> std::shared_ptr<engine::Object> {
      calls.push_back("load:" + path);
      return answer;
    };
    c.TryLoadAsset = [this](const std::string& path, AssetKind) -> std::shared_ptr<engine::Object> {
      calls.push_back("try:" + path);
      return answer;
    };
    c.LoadAssetPromise = [this](const std::string& path, AssetKind, BundleStoreCalls::RetryHandler, int) {
      calls.push_back("promise:" + path);
      return answer ? Promise<std::shared_ptr<engine::Object>>::Resolved(answer)
                    : Promise<std::shared_ptr<engine::Object>>::Rejected("bundle miss");
    };
    c.manifestBasePath = [this] {
      calls.push_back("base");
      return basePath;
    };
    ResourcesManager::bundleStore = c;
  }
};

class ContentResourcesTest : public ContentTest {
 protected:
  // The files are written before Start so that the engine finds them without a Refresh. The flag
  // travels through the settings record, the same way a real root sets it, and not through a
  // direct assignment.
  void StartWith(bool bundlesOn) {
    root.Write("settingasset.asset",
               std::string("{\"isLoadFromAssetBundle\": ") + (bundlesOn ? "true" : "false") + "}");
    root.Write("ui/bar_xing.txt", "star");
    Start();
    bundles.Install();
  }
  FakeBundles bundles;
};

TEST_F(ContentResourcesTest, APathAndItsLowerCaseFormLoadTheSameAsset) {
  StartWith(false);
  // Asset pointers are compared here, not texts: every spelling has to arrive at one shared
  // object, which a second copy with equal text would not satisfy.
  auto mixed = ResourcesManager::Load<TextAsset>("UI/Bar_Xing");
  auto lower = ResourcesManager::Load<TextAsset>("ui/bar_xing");
  ASSERT_NE(mixed, nullptr);
  EXPECT_EQ(mixed, lower);
  EXPECT_EQ(ResourcesManager::TryLoad<TextAsset>("UI/BAR_XING"), lower);
}

TEST_F(ContentResourcesTest, WithTheFlagOffNoLoadTouchesTheBundleStore) {
  StartWith(false);
  engine::LogCapture log;
  EXPECT_NE(ResourcesManager::Load<TextAsset>("UI/bar_xing"), nullptr);
  EXPECT_EQ(ResourcesManager::Load<TextAsset>("UI/missing"), nullptr);
  EXPECT_NE(ResourcesManager::TryLoad<TextAsset>("UI/bar_xing"), nullptr);
  EXPECT_EQ(ResourcesManager::TryLoad<TextAsset>("UI/missing"), nullptr);
  // This returns null even for a file that exists, and it too must leave the bundle store alone.
  EXPECT_EQ(ResourcesManager::LoadInEditor<TextAsset>("UI/bar_xing"), nullptr);
  // The streamed message is evaluated only when the check fails, which means `calls` is not empty
  // and front() has an element.
  EXPECT_TRUE(bundles.calls.empty()) << bundles.calls.front();
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ContentResourcesTest, WithTheFlagOnButTheStoreNotReadyResourcesStillLoad) {
  StartWith(true);
  bundles.ready = false;
  // The fake holds an answer with no text, so reading "star" below shows that the asset came from
  // Resources.
  bundles.answer = std::make_shared<TextAsset>();
  auto asset = ResourcesManager::Load<TextAsset>("UI/bar_xing");
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->text(), "star");
  // Null although the fake has an answer ready: a store that is not ready is not asked, even for
  // something Resources lacks.
  EXPECT_EQ(ResourcesManager::TryLoad<TextAsset>("UI/missing"), nullptr);
  for (const std::string& call : bundles.calls) EXPECT_EQ(call, "ready");
}

TEST_F(ContentResourcesTest, WhichPathTheReadyBundleStoreIsAskedFor) {
  // The base path "Assets/Bundles/" is normalised to "assets/bundles/". Load turns "UI/Missing"
  // into "assets/bundles/ui/missing" and adds nothing when the path already holds the base.
  // TryLoad has no such check, so the same full path gets the base twice.
  struct Case {
    const char* what;
    const char* asset;
    bool tryLoad;
    const char* expectedCall;
  };
  const Case cases[] = {
      {"Load prefixes the base path", "UI/Missing", false, "load:assets/bundles/ui/missing"},
      {"Load keeps a path that holds the base path", "Assets/Bundles/UI/Missing", false,
       "load:assets/bundles/ui/missing"},
      {"TryLoad always prefixes", "Assets/Bundles/UI/Missing", true,
       "try:assets/bundles/assets/bundles/ui/missing"},
  };
  StartWith(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so that a match cannot come from the case before.
    bundles.calls.clear();
    if (c.tryLoad)
      ResourcesManager::TryLoad<TextAsset>(c.asset);
    else
      ResourcesManager::Load<TextAsset>(c.asset);
    // Searches the list instead of comparing all of it, because the "ready" and "base" questions
    // are recorded too.
    EXPECT_NE(std::find(bundles.calls.begin(), bundles.calls.end(), c.expectedCall), bundles.calls.end());
  }
}

TEST_F(ContentResourcesTest, LoadPrefersTheBundleAndFallsBackToResources) {
  StartWith(true);
  auto fromBundle = std::make_shared<TextAsset>();
  bundles.answer = fromBundle;
  EXPECT_EQ(ResourcesManager::Load<TextAsset>("UI/bar_xing"), fromBundle);
  // The same path is loaded again after the store loses its answer: the earlier bundle hit must
  // not be remembered for it.
  bundles.answer = nullptr;
  auto fromResources = ResourcesManager::Load<TextAsset>("UI/bar_xing");
  ASSERT_NE(fromResources, nullptr);
  EXPECT_EQ(fromResources->text(), "star");
}

TEST_F(ContentResourcesTest, TryLoadAsksTheBundleStoreOnlyForWhatResourcesLack) {
  StartWith(true);
  bundles.answer = std::make_shared<TextAsset>();
  EXPECT_EQ(ResourcesManager::TryLoad<TextAsset>("UI/bar_xing")->text(), "star");
  // rfind with position 0 matches only at the start, so this counts the calls that begin with
  // "try:".
  EXPECT_EQ(std::count_if(bundles.calls.begin(), bundles.calls.end(),
                          [](const std::string& c) { return c.rfind("try:", 0) == 0; }),
            0);
  EXPECT_EQ(ResourcesManager::TryLoad<TextAsset>("UI/other"), bundles.answer);
}

TEST_F(ContentResourcesTest, PromiseOutcomes) {
  StartWith(false);
  // An empty path is rejected with its own message before any lookup could give "bundle miss".
  auto empty = ResourcesManager::LoadPromise<TextAsset>("");
  EXPECT_EQ(empty.state(), PromiseState::Rejected);
  EXPECT_EQ(empty.error(), "asset path is NullOrEmpty");

  auto hit = ResourcesManager::LoadPromise<TextAsset>("UI/Bar_Xing");
  ASSERT_EQ(hit.state(), PromiseState::Resolved);
  EXPECT_EQ((*hit.value())->text(), "star");

  // The bundle step is reached whatever the flag says, always prefixed.
  bundles.calls.clear();
  auto miss = ResourcesManager::LoadPromise<TextAsset>("UI/Missing");
  EXPECT_EQ(miss.state(), PromiseState::Rejected);
  EXPECT_EQ(miss.error(), "bundle miss");
  EXPECT_EQ(bundles.calls.back(), "promise:assets/bundles/ui/missing");

  // With no store installed the promise still has to settle; its error names the lower-cased path.
  ResourcesManager::bundleStore = {};
  auto noStore = ResourcesManager::LoadPromise<TextAsset>("UI/Missing");
  EXPECT_EQ(noStore.state(), PromiseState::Rejected);
  EXPECT_NE(noStore.error().find("ui/missing"), std::string::npos) << noStore.error();
}

TEST_F(ContentResourcesTest, LoadAllPromiseResolvesInPathOrderOrRejects) {
  root.Write("ui/a.txt", "a");
  root.Write("ui/b.txt", "b");
  StartWith(false);
  // Asked for as b, then a, so neither alphabetical order nor the order of writing would pass.
  auto all = ResourcesManager::LoadAllPromise<TextAsset>({"UI/b", "UI/a"});
  ASSERT_EQ(all.state(), PromiseState::Resolved);
  ASSERT_EQ(all.value()->size(), 2u);
  EXPECT_EQ((*all.value())[0]->text(), "b");
  EXPECT_EQ((*all.value())[1]->text(), "a");

  // One missing path rejects the whole group, although "UI/a" can be loaded.
  ResourcesManager::bundleStore = {};
  EXPECT_EQ(ResourcesManager::LoadAllPromise<TextAsset>({"UI/a", "UI/none"}).state(), PromiseState::Rejected);
}

TEST_F(ContentResourcesTest, BasePathNormalisation) {
  // Backslashes become slashes, runs of slashes shrink to one, letters are lowered and one closing
  // slash is ensured: Assets\Bundles\\Res gives "assets/bundles/res/". A result that does not
  // begin with "assets" is logged as wrong but still returned, as the leading slash of
  // "/assets/res/" shows.
  struct Case {
    const char* raw;
    const char* expected;
    bool loggedAsWrong;
  };
  const Case cases[] = {
      {"Assets\\Bundles\\\\Res", "assets/bundles/res/", false},
      {"assets//bundles///res/", "assets/bundles/res/", false},
      {"ASSETS/Res/", "assets/res/", false},
      {"Data/Res", "data/res/", true},
      {"/assets/res", "/assets/res/", true},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    engine::LogCapture log;
    const std::string expected = c.expected;
    EXPECT_EQ(ResourcesManager::NormalizeBasePath(c.raw), expected);
    // The logged path has no closing slash ("data/res" for "data/res/"), hence the cut of one
    // character.
    const std::string wrong = "根路径设置错误，资源不能加载！：" + expected.substr(0, expected.size() - 1);
    EXPECT_EQ(log.Count("根路径设置错误"), c.loggedAsWrong ? 1 : 0);
    if (c.loggedAsWrong) {
      EXPECT_TRUE(log.Contains(wrong));
    }
  }
}

TEST_F(ContentResourcesTest, BasePathIsCachedOnceTheManifestGivesOne) {
  Start();
  bundles.basePath = "";
  bundles.Install();
  // An empty base path is handed back but not kept, so the next read asks the manifest again.
  EXPECT_EQ(ResourcesManager::BASE_PATH(), "");
  bundles.basePath = "Assets\\Res";
  EXPECT_EQ(ResourcesManager::BASE_PATH(), "assets/res/");
  bundles.basePath = "assets/other";
  EXPECT_EQ(ResourcesManager::BASE_PATH(), "assets/res/");
  // Three reads but two questions: the empty answer, then "Assets\Res". The third read came from
  // the cache, which is why "assets/other" never shows.
  EXPECT_EQ(std::count(bundles.calls.begin(), bundles.calls.end(), "base"), 2);
}

}  // namespace
