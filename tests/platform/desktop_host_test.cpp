/*
 * Runs the desktop host against a bare engine and checks which callbacks it sends, in which order
 * and from which thread. The fixture gives the host two recorders that write into one locked list;
 * a test makes requests through Call, steps the engine so that the answers arrive, and compares
 * the list. Ads are tried as instant answers, as constant failures and as overlays that stay until
 * closed. The last test reads the files the host writes for events and milestones, also under
 * calls from several threads.
 */
#include "platform/host/desktop_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/main_thread.h"
#include "engine/scene_manager.h"
#include "platform/host/test_ad_overlay.h"

namespace {

namespace fs = std::filesystem;

class DesktopHostTest : public ::testing::Test {
 protected:
  DesktopHostTest() {
    // The process id separates test programs running at the same time, and the counter separates
    // the fixtures within one program.
    static std::atomic<int> counter{0};
    dir_ = fs::temp_directory_path() /
           ("tn_host_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(dir_);
    engine::MainThread::Clear();
    engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{});
    engine::MainThread::MarkMainThread();
  }
  ~DesktopHostTest() override {
    // The host goes first, while the engine it was used with still exists; the folder is removed
    // last, when nothing of the host is left to write into it.
    host_.reset();
    engine_.reset();
    engine::MainThread::Clear();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  DesktopHost& Make(AdsMode mode) {
    DesktopHost::Options o;
    o.mode = mode;
    o.dataDir = dir_;
    // Short, so that a test can watch the whole video in about 120 frames.
    o.videoSeconds = 2;
    // A call with a parameter is recorded as "name(parameter)" and one without as the bare name;
    // the expected lists below rely on this form.
    o.send = [this](const std::string& m, const std::optional<std::string>& p) {
      std::lock_guard lock(mutex_);
      calls_.push_back(p ? m + "(" + *p + ")" : m);
    };
    // Leaves the parameter out and records the calling thread instead, so a reward sent on the
    // test's own thread reads "on the main thread" and fails the comparison.
    o.sendFromHostThread = [this](const std::string& m, const std::optional<std::string>&) {
      std::lock_guard lock(mutex_);
      calls_.push_back(
          m + (std::this_thread::get_id() == mainThread_ ? " on the main thread" : " from the host"));
    };
    host_ = std::make_shared<DesktopHost>(std::move(o));
    return *host_;
  }
  // Returns a copy made under the lock, so a test can go through it while the host's thread may
  // still be adding entries.
  std::vector<std::string> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Step();
  }
  // A file that does not exist gives an empty list, because the read loop never starts.
  static std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // Null when no object has that name or when it lacks the component, so the tests can use it both
  // to find an overlay and to show that it is gone.
  TestAdOverlay* Overlay(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<TestAdOverlay>() : nullptr;
  }

  fs::path dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::shared_ptr<DesktopHost> host_;
  // Guards calls_, which both recorders append to, one of them from another thread.
  std::mutex mutex_;
  std::vector<std::string> calls_;
  std::thread::id mainThread_ = std::this_thread::get_id();
};

const std::string kVideoParam =
    R"(onRewardVideoAdPlaySuccess({"eCPM":12.5,"adnName":"TidyNestTestNetwork","ritId":"test-rewarded"}))";

TEST(AdsModeTest, ParsesTheThreeModes) {
  EXPECT_EQ(ParseAdsMode("overlay"), AdsMode::Overlay);
  EXPECT_EQ(ParseAdsMode("instant"), AdsMode::Instant);
  EXPECT_EQ(ParseAdsMode("never"), AdsMode::Never);
  // Spelling is exact, capitals included, and there is no default mode: an empty text yields no
  // value either.
  EXPECT_EQ(ParseAdsMode("Never"), std::nullopt);
  EXPECT_EQ(ParseAdsMode(""), std::nullopt);
}

TEST_F(DesktopHostTest, InstantVideoRunsTheCallbacksInTheRealOrderWithTheRewardFromAnotherThread) {
  DesktopHost& host = Make(AdsMode::Instant);
  EXPECT_TRUE(host.Call("showRewardVideoAd", std::nullopt));
  // Call only accepts the request; the callbacks arrive in the next frame, so callers may not
  // expect them before Call returns.
  EXPECT_TRUE(Calls().empty()) << "the callbacks follow the request";
  Frames(1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "onRewardVideoAdRequest", "onRewardVideoAdLoad", "onRewardVideoAdShow", kVideoParam,
                         "onRewardVideoAdReward from the host", "onRewardVideoAdClose"}));
}

TEST_F(DesktopHostTest, NeverFailsEveryLoad) {
  DesktopHost& host = Make(AdsMode::Never);
  host.Call("showRewardVideoAd", std::nullopt);
  host.Call("showInterstitialAd", std::nullopt);
  host.Call("loadBannerAd", std::nullopt);
  Frames(1);
  // Doubles as the recorder's parentheses, so each expected entry is the callback's name with this
  // reason as its parameter. A request is followed directly by its failure, with no load or show
  // between.
  const std::string why = "(no fill: the desktop host runs with --ads=never)";
  EXPECT_EQ(Calls(), (std::vector<std::string>{"onRewardVideoAdRequest", "onRewardVideoAdFailed" + why,
                                               "onInterstitialAdRequest", "onInterstitialAdFailed" + why,
                                               "onBannerAdRequest", "onBannerAdFailed" + why}));
}

TEST_F(DesktopHostTest, OverlayVideoSkippedBeforeItsEndDoesNotReward) {
  DesktopHost& host = Make(AdsMode::Overlay);
  host.Call("showRewardVideoAd", std::nullopt);
  Frames(2);
  TestAdOverlay* video = Overlay(TestAdOverlay::kVideoName);
  ASSERT_NE(video, nullptr);
  EXPECT_NE(engine::GameObject::Find(TestAdOverlay::kSkipName), nullptr);
  EXPECT_EQ(engine::GameObject::Find(TestAdOverlay::kCloseName), nullptr)
      << "no close control before the end";
  video->Close();
  Frames(1);
  EXPECT_EQ(Overlay(TestAdOverlay::kVideoName), nullptr);
  const std::vector<std::string> calls = Calls();
  // Four callbacks come before the close; a reward would make the list six long.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls.back(), "onRewardVideoAdClose");
}

TEST_F(DesktopHostTest, OverlayVideoWatchedToItsEndRewardsThenCloses) {
  DesktopHost& host = Make(AdsMode::Overlay);
  host.Call("showRewardVideoAd", std::nullopt);
  Frames(2);
  TestAdOverlay* video = Overlay(TestAdOverlay::kVideoName);
  ASSERT_NE(video, nullptr);
  // Two seconds at 60 frames each, plus two spare frames, so that the countdown has surely reached
  // 0.
  Frames(60 * 2 + 2);
  EXPECT_EQ(video->remaining(), 0);
  EXPECT_EQ(engine::GameObject::Find(TestAdOverlay::kSkipName), nullptr);
  EXPECT_NE(engine::GameObject::Find(TestAdOverlay::kCloseName), nullptr);
  // A second request while it shows is refused.
  host.Call("showRewardVideoAd", std::nullopt);
  Frames(1);
  video->Close();
  // Read without another frame, so both the reward from the other thread and the close must be in
  // the list when Close returns.
  const std::vector<std::string> calls = Calls();
  // Four entries for the first video, two for the refused second request, then the reward and the
  // close.
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[4], "onRewardVideoAdRequest");
  EXPECT_EQ(calls[5], "onRewardVideoAdPlayError(a test video is already showing)");
  EXPECT_EQ(calls[6], "onRewardVideoAdReward from the host");
  EXPECT_EQ(calls[7], "onRewardVideoAdClose");
}

TEST_F(DesktopHostTest, OverlayInterstitialClosesByItsControlAndTheBannerStays) {
  DesktopHost& host = Make(AdsMode::Overlay);
  host.Call("showInterstitialAd", std::nullopt);
  host.Call("loadBannerAd", std::nullopt);
  Frames(2);
  TestAdOverlay* ad = Overlay(TestAdOverlay::kInterstitialName);
  ASSERT_NE(ad, nullptr);
  EXPECT_NE(engine::GameObject::Find(TestAdOverlay::kCloseName), nullptr);
  EXPECT_NE(Overlay(TestAdOverlay::kBannerName), nullptr);
  ad->Close();
  Frames(1);
  EXPECT_EQ(Overlay(TestAdOverlay::kInterstitialName), nullptr);
  engine::SceneManager::LoadScene("Nowhere");
  Frames(2);
  EXPECT_NE(Overlay(TestAdOverlay::kBannerName), nullptr) << "the strip survives scene loads";
  const std::vector<std::string> calls = Calls();
  // A lower bound, as the banner's callbacks share the list; only the interstitial's fixed places,
  // its first and fourth entry and the closing one, are checked.
  ASSERT_GE(calls.size(), 9u);
  EXPECT_EQ(calls[0], "onInterstitialAdRequest");
  EXPECT_EQ(
      calls[3],
      R"(onInterstitialAdShowSuccess({"eCPM":6.25,"adnName":"TidyNestTestNetwork","ritId":"test-interstitial"}))");
  EXPECT_EQ(calls.back(), "onInterstitialAdClose");
}

TEST_F(DesktopHostTest, RecordsAndMilestonesAreLinesOfTheirFiles) {
  DesktopHost& host = Make(AdsMode::Instant);
  EXPECT_TRUE(host.Call("onEvent", R"({"eventCode":2000})"));
  EXPECT_TRUE(host.Call("trackEvent", "gameLevels1"));
  // Written through at once: readable while the host still runs.
  EXPECT_EQ(Lines(dir_ / DesktopHost::kAnalyticsFile), std::vector<std::string>{R"({"eventCode":2000})"});
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&host] {
      for (int i = 0; i < 50; ++i) host.Call("trackEvent", "gameTime1");
    });
  // Every writer must be finished before the file is read, or the count could fall short.
  for (auto& t : threads) t.join();
  const std::vector<std::string> milestones = Lines(dir_ / DesktopHost::kMilestonesFile);
  // Four threads with 50 calls each, plus the single line written before them. Lines that ran into
  // each other would change the count or match neither name.
  ASSERT_EQ(milestones.size(), 201u);
  for (const std::string& m : milestones) EXPECT_TRUE(m == "gameLevels1" || m == "gameTime1") << m;
  EXPECT_FALSE(host.Call("noSuchMethod", std::nullopt));
}

}  // namespace
