// The ad helpers of Common on the bridge of this build, by distribution
// channel (the settings record's channelName): an audit package counts as
// ads removed whatever is stored, so the banner helpers stay silent there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/player_prefs.h"
#include "engine/prefs.h"
#include "engine/run_state.h"
#include "platform/ads/ad_keys.h"
#include "platform/native/native_action.h"
#include "platform/native/vt_native_android.h"
#include "platform/sound/common.h"

namespace {

namespace fs = std::filesystem;
using A = VTNativeAction;

struct ChannelCase {
  const char* channel;
  int removedAds;  // stored "isRemovedAds"
  bool removed;    // Common::IsAdsRemoved()
};

class CommonAdsChannel : public ::testing::TestWithParam<ChannelCase> {
 protected:
  CommonAdsChannel() {
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() /
            ("tn_channel_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(root_);
    std::ofstream(root_ / "settingasset.asset")
        << R"({"GameName": "TidyNest", "channelName": ")" << GetParam().channel << R"("})";
    engine::ResetRunState();
    engine::EngineConfig config;
    config.assetsRoot = root_;
    engine_ = std::make_unique<engine::Engine>(config);
    engine_->SetPrefs(engine::PrefsStore::InMemory());
    engine::PlayerPrefs::SetInt(kIsRemovedAds.key, GetParam().removedAds);
    // The native layer would say a banner is up, of 320 x 50.
    VTNative_Android& bridge = VTNative_Android::Current();
    bridge.SetDesktopAnswer(A::_ACTION_RETSTR_BANNER_REALLY_VISIBLE, "Y");
    bridge.SetDesktopAnswer(A::_ACTION_RETSTR_GET_BANNER_REAL_SIZE, "(320,50)");
  }
  ~CommonAdsChannel() override {
    engine_.reset();
    engine::ResetRunState();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path root_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_P(CommonAdsChannel, AuditPackagesCountAsAdsRemovedAndKeepTheBannerHelpersSilent) {
  const ChannelCase& c = GetParam();
  EXPECT_EQ(Common::IsAdsRemoved(), c.removed);
  // While ads count as removed the bridge's banner is neither seen nor measured.
  EXPECT_EQ(Common::IsAdsReallyVisible(), !c.removed);
  const BannerSize measured = c.removed ? BannerSize{} : BannerSize{320, 50};
  EXPECT_EQ(Common::GetAdsRealSize(), measured);
  // A banner that is really visible is not asked for again either way.
  Common::ShowBanner(Common::AdsPosition::Top);
  EXPECT_EQ(Common::GetAdsLastPos(), Common::AdsPosition::Bottom);
}

INSTANTIATE_TEST_SUITE_P(Channels, CommonAdsChannel,
                         ::testing::Values(ChannelCase{"GOOGLE", 0, false}, ChannelCase{"AUDIT", 0, true},
                                           ChannelCase{"TELECOM", 0, true}, ChannelCase{"GOOGLE", 1, true}),
                         [](const auto& info) {
                           return std::string(info.param.channel) + "Stored" +
                                  std::to_string(info.param.removedAds);
                         });

TEST(CommonAdsBanner, WithAdsShownAndNoBannerUpTheBannerIsAskedForWhereTheGameWantsIt) {
  engine::ResetRunState();
  engine::Engine engine{engine::EngineConfig{}};
  engine.SetPrefs(engine::PrefsStore::InMemory());
  int asked = 0;
  VTNative_Android& bridge = VTNative_Android::Current();
  const int listener = bridge.onCallShowBanner.Add([&] { ++asked; });
  Common::ShowBanner(Common::AdsPosition::Top);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Common::GetAdsLastPos(), Common::AdsPosition::Top);
  engine::PlayerPrefs::SetInt(kIsRemovedAds.key, 1);
  Common::ShowBanner(Common::AdsPosition::Bottom);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Common::GetAdsLastPos(), Common::AdsPosition::Top);
  bridge.onCallShowBanner.Remove(listener);
  engine::ResetRunState();
}

}  // namespace
