/*
 * Drives the ad callbacks against a recording host and checks what they log, store and report. A
 * reward request stores its code under kAdType; the reward may arrive on another thread, and the
 * next engine step runs the completion registered for the stored code. The other callbacks log in
 * any case, but hand JSON records to the host only while kIsOpenLog is on. Show-success callbacks
 * also parse a JSON parameter and send revenue from it. The last test polls Common without an
 * engine.
 */
#include <nlohmann/json.hpp>
#include <thread>

#include "analytics_fixture.h"
#include "engine/messages.h"
#include "platform/ads/ad_callback_obj.h"
#include "platform/ads/ad_keys.h"
#include "platform/sound/common.h"

namespace analytics_test {
namespace {

using engine::PlayerPrefs::GetInt;
using engine::PlayerPrefs::SetInt;

class AdCallbackTest : public AnalyticsTest {
 protected:
  // The controller comes first because it picks up the host as it wakes; without it no record
  // would reach the recording host. The callback object must be named "AdCallback", since the
  // tests by name address it that way.
  AdCallbackTest() {
    AddController();
    callbacks_ = engine::GameObject::Create("AdCallback").AddComponent<AdCallbackObj>();
  }
  // Parsing throws on malformed text, so a broken record fails the test that reads it.
  std::vector<nlohmann::json> Records() const {
    std::vector<nlohmann::json> out;
    for (const std::string& s : host_->events()) out.push_back(nlohmann::json::parse(s));
    return out;
  }
  std::vector<int> Codes() const {
    std::vector<int> out;
    for (const auto& r : Records()) out.push_back(r["eventCode"]);
    return out;
  }
  AdCallbackObj* callbacks_ = nullptr;
};

// ---------------------------------------------------------------- reward dispatch

TEST_F(AdCallbackTest, TwoRequestsThenOneRewardRunOnlyTheLastCodeOnTheMainThread) {
  std::vector<int> ran;
  SetRewardCompletion(5, [&] { ran.push_back(5); });
  DebugLogController::showRewardVideoAd(5);
  SetRewardCompletion(9, [&] { ran.push_back(9); });
  DebugLogController::showRewardVideoAd(9);
  // Both requests reach the host, but the store has room for one code, so the second overwrites
  // the first.
  EXPECT_EQ(host_->args("showRewardVideoAd").size(), 2u);
  EXPECT_EQ(GetInt(kAdType.key, 0), 9);

  // The join proves the callback has returned, so an empty list afterwards means the reward is
  // waiting, not late.
  std::thread sdk([] { AdCallbackObj::onRewardVideoAdReward(); });
  sdk.join();
  EXPECT_TRUE(ran.empty()) << "the reward must wait for the main thread";
  EXPECT_TRUE(log_.Contains("激励视频广告获得奖励"));
  // Cleared after both requests so that the 1 found after the step can come only from the
  // dispatch.
  SetInt(kCuntDown.key, 0);
  engine_->Step();
  EXPECT_EQ(ran, std::vector<int>{9});
  EXPECT_EQ(GetInt(kCuntDown.key, -1), 1);
}

// A countDownAfter of 1 means the dispatch switches the countdown on again; 0 means it leaves the
// cleared value alone.
struct CountdownCase {
  int code;
  int countDownAfter;
};

class RewardCodeTest : public AdCallbackTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(RewardCodeTest, CodesFiveSevenEightAndNineRestartTheCountdown) {
  bool ran = false;
  SetRewardCompletion(GetParam().code, [&] { ran = true; });
  // The code is written straight to the store and the dispatch called directly, which leaves the
  // request and the thread hop out of this check.
  SetInt(kAdType.key, GetParam().code);
  SetInt(kCuntDown.key, 0);
  DispatchReward();
  EXPECT_TRUE(ran);
  EXPECT_EQ(GetInt(kCuntDown.key, -1), GetParam().countDownAfter);
}

INSTANTIATE_TEST_SUITE_P(Codes, RewardCodeTest,
                         ::testing::Values(CountdownCase{1, 0}, CountdownCase{2, 0}, CountdownCase{3, 0},
                                           CountdownCase{4, 0}, CountdownCase{5, 1}, CountdownCase{6, 0},
                                           CountdownCase{7, 1}, CountdownCase{8, 1}, CountdownCase{9, 1},
                                           CountdownCase{10, 0}));

TEST_F(AdCallbackTest, AStoredCodeOutsideOneToTenGrantsNothingButIsReported) {
  SetInt(kIsOpenLog.key, 1);
  bool ran = false;
  SetRewardCompletion(1, [&] { ran = true; });
  // 0 and 11 sit just outside the valid range. Code 1 has a completion registered, so an
  // out-of-range code mapped onto it would show. Each dispatch still sends its 22007 record.
  for (int code : {0, 11, -3}) {
    SetInt(kAdType.key, code);
    DispatchReward();
  }
  EXPECT_FALSE(ran);
  EXPECT_EQ(Codes(), (std::vector<int>{22007, 22007, 22007}));
}

// The switch is left unset, which counts as off. The second dispatch finds its completion used up,
// so runs stays at 1, yet the log line about reporting being off appears both times.
TEST_F(AdCallbackTest, ARewardIsUsedUpAndReportingFollowsTheSwitch) {
  int runs = 0;
  SetRewardCompletion(2, [&] { ++runs; });
  SetInt(kAdType.key, 2);
  DispatchReward();
  DispatchReward();  // a repeated reward grants nothing more
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(log_.Count("关闭激励视频广告获得奖励日志上报"), 2);
  EXPECT_TRUE(host_->events().empty());
}

// The dispatch catches the exception, logs its text and carries on to the report, so a failing
// completion does not cost the record.
TEST_F(AdCallbackTest, AThrowingCompletionIsLoggedAndTheRewardStillReported) {
  SetInt(kIsOpenLog.key, 1);
  SetRewardCompletion(6, [] { throw std::runtime_error("gone"); });
  SetInt(kAdType.key, 6);
  EXPECT_NO_THROW(DispatchReward());
  EXPECT_EQ(log_.Count("failed: gone"), 1);
  EXPECT_EQ(Codes(), std::vector<int>{22007});
}

// ---------------------------------------------------------------- callback logging

TEST_F(AdCallbackTest, CallbacksReportWhileTheSwitchIsOn) {
  SetInt(kIsOpenLog.key, 1);
  // The level goes into the record from the store, so 14 must come back in currentGameLevel.
  SetInt(kCurrentGameLevel.key, 14);
  callbacks_->onRewardVideoAdRequest();
  callbacks_->onInterstitialAdFailed("timeout");
  callbacks_->onBannerAdClick();
  EXPECT_TRUE(log_.Contains("激励视频广告请求"));
  EXPECT_TRUE(log_.Contains("插屏广告加载失败：timeout"));
  EXPECT_TRUE(log_.Contains("开启 Banner 广告点击日志上报"));
  const auto r = Records();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0]["eventCode"], 22009);
  EXPECT_EQ(r[0]["adFormat"], "RewardedVideo");
  EXPECT_EQ(r[0]["currentGameLevel"], 14);
  EXPECT_EQ(r[1]["eventCode"], 20001);
  EXPECT_EQ(r[1]["adFormat"], "Interstitial");
  EXPECT_EQ(r[2]["eventCode"], 24002);
  EXPECT_EQ(r[2]["adFormat"], "Banner");
  EXPECT_TRUE(log_.Contains("Banner 广告点击 → 上报实例可用，上报信息" + host_->events()[2]));
}

TEST_F(AdCallbackTest, CallbacksOnlyLogWhileTheSwitchIsOff) {
  SetInt(kIsOpenLog.key, 0);
  callbacks_->onBannerAdClick();
  callbacks_->onRewardVideoAdClose();
  // The parameter is valid revenue JSON, so the empty host below is due to the switch and not to a
  // parse failure.
  callbacks_->onInterstitialAdShowSuccess(R"({"eCPM":1,"adnName":"n","ritId":"r"})");
  EXPECT_TRUE(log_.Contains("Banner 广告点击"));
  EXPECT_TRUE(log_.Contains("关闭 Banner 广告点击日志上报"));
  EXPECT_TRUE(log_.Contains("关闭激励视频广告关闭日志上报"));
  EXPECT_TRUE(log_.Contains("关闭插屏广告展示成功日志上报"));
  EXPECT_TRUE(host_->events().empty());
}

// Every callback by name, as the host calls it, with its event code.
TEST_F(AdCallbackTest, EveryCallbackAnswersByNameWithItsCode) {
  SetInt(kIsOpenLog.key, 1);
  const std::vector<std::pair<const char*, int>> table = {
      {"onRewardVideoAdRequest", 22009},   {"onRewardVideoAdLoad", 22000},
      {"onRewardVideoAdShow", 22010},      {"onRewardVideoAdClick", 22004},
      {"onRewardVideoAdClose", 22008},     {"onRewardVideoAdFailed", 22001},
      {"onRewardVideoAdPlayError", 22003}, {"onInterstitialAdRequest", 20008},
      {"onInterstitialAdReady", 20000},    {"onInterstitialAdFailed", 20001},
      {"onInterstitialAdShow", 20009},     {"onInterstitialAdShowFailed", 20003},
      {"onInterstitialAdClick", 20004},    {"onInterstitialAdClose", 20007},
      {"onBannerAdRequest", 24007},        {"onBannerAdReady", 24000},
      {"onBannerAdShow", 24009},           {"onBannerAdShowFailed", 24010},
      {"onBannerAdClick", 24002},          {"onBannerAdClose", 24011},
      {"onBannerAdFailed", 24001}};
  std::vector<int> expected;
  for (const auto& [method, code] : table) {
    // An argument is passed even to callbacks that take none, such as onBannerAdClick; the call by
    // name must still find them and return true.
    EXPECT_TRUE(engine::SendMessage("AdCallback", method, "free text")) << method;
    expected.push_back(code);
  }
  EXPECT_EQ(Codes(), expected);
}

// ---------------------------------------------------------------- revenue

TEST_F(AdCallbackTest, ShowSuccessSendsDisplayImpressionAndRevenue) {
  SetInt(kIsOpenLog.key, 1);
  callbacks_->onInterstitialAdShowSuccess(R"({"eCPM": 12.5, "adnName": "n", "ritId": "r"})");
  const auto r = Records();
  ASSERT_EQ(r.size(), 3u);
  // One call yields three records in a fixed order: the format's own event, the shared 2005, then
  // revenue. In the last, eCPM becomes adPrice, adnName becomes adNetworkName and ritId becomes
  // adNetworkPlacementId.
  EXPECT_EQ(Codes(), (std::vector<int>{20002, 2005, 20005}));
  EXPECT_EQ(r[1]["adFormat"], "Interstitial");
  EXPECT_EQ(r[2]["adPrice"], 12.5);
  EXPECT_EQ(r[2]["adNetworkName"], "n");
  EXPECT_EQ(r[2]["adNetworkPlacementId"], "r");
  EXPECT_TRUE(log_.Contains("插屏广告展示成功，通用上报 → 上报实例可用，上报信息" + host_->events()[1]));
  EXPECT_TRUE(log_.Contains("插屏广告展示成功，确认收入 → 上报实例可用，上报信息" + host_->events()[2]));
  EXPECT_TRUE(log_.Contains("插屏广告确认收入日志上报：eCPM: 12.5, ritID: r, adnName: n"));
}

// Each format has its own first and third code around the shared 2005. The log line prints an eCPM
// of 3 as "3", without a decimal part.
TEST_F(AdCallbackTest, EachFormatHasItsRevenueEventAndLine) {
  SetInt(kIsOpenLog.key, 1);
  callbacks_->onRewardVideoAdPlaySuccess(R"({"eCPM":3,"adnName":"a","ritId":"b"})");
  callbacks_->onBannerAdShowSuccess(R"({"eCPM":0.25,"adnName":"c","ritId":"d"})");
  EXPECT_EQ(Codes(), (std::vector<int>{22002, 2005, 22005, 24008, 2005, 24003}));
  EXPECT_TRUE(log_.Contains("激励视频广告确认收入日志上报：eCPM: 3, ritID: b, adnName: a"));
  EXPECT_TRUE(log_.Contains("Banner 广告确认收入日志上报：eCPM: 0.25, ritID: d, adnName: c"));
}

struct BadParam {
  const char* name;
  const char* param;
};

class BadRevenueParamTest : public AdCallbackTest, public ::testing::WithParamInterface<BadParam> {};

// The two records that do not need the parameter still go out; only the revenue record, 22005, is
// missing. The two log counts tell the error line from the success line, which share a beginning.
TEST_P(BadRevenueParamTest, LogsTheErrorLineAndKeepsTheOtherRecords) {
  SetInt(kIsOpenLog.key, 1);
  EXPECT_NO_THROW(callbacks_->onRewardVideoAdPlaySuccess(GetParam().param));
  EXPECT_EQ(Codes(), (std::vector<int>{22002, 2005}));
  EXPECT_EQ(log_.Count("激励视频广告确认收入日志上报异常："), 1);
  EXPECT_EQ(log_.Count("激励视频广告确认收入日志上报：eCPM"), 0);
}

// The rows cover text that is not JSON, JSON of the wrong shape, absent members and members of the
// wrong type. A numeric string such as "12.5" is refused, not converted. BrokenUtf8 uses an
// ordinary literal because a raw one would not turn \xC3 into a byte.
INSTANTIATE_TEST_SUITE_P(
    Params, BadRevenueParamTest,
    ::testing::Values(BadParam{"NotJson", "eCPM=1"}, BadParam{"Empty", ""}, BadParam{"Array", "[1,2]"},
                      BadParam{"NoEcpm", R"({"adnName":"n","ritId":"r"})"},
                      BadParam{"EcpmText", R"({"eCPM":"12.5","adnName":"n","ritId":"r"})"},
                      BadParam{"NoRitId", R"({"eCPM":1,"adnName":"n"})"},
                      BadParam{"NetworkNumber", R"({"eCPM":1,"adnName":7,"ritId":"r"})"},
                      BadParam{"Truncated", R"({"eCPM":1,"adnName":"n","ritId":")"},
                      BadParam{"BrokenUtf8", "{\"eCPM\":1,\"adnName\":\"\xC3\",\"ritId\":\"r\"}"}),
    [](const auto& info) { return std::string(info.param.name); });

// With the switch off the parameter is not parsed for revenue, so even unusable text gives no
// error line. It is still logged as received.
TEST_F(AdCallbackTest, RevenueStepsWaitForTheSwitch) {
  SetInt(kIsOpenLog.key, 0);
  callbacks_->onBannerAdShowSuccess("not json at all");
  EXPECT_EQ(log_.Count("确认收入"), 0);
  EXPECT_TRUE(log_.Contains("Banner 广告展示成功：not json at all"));
}

// ---------------------------------------------------------------- host thread

TEST_F(AdCallbackTest, OtherCallbacksFromAHostThreadRunByNameOnTheMainThread) {
  SetInt(kIsOpenLog.key, 1);
  // The call comes in by object and method name with no argument. After the join nothing has been
  // sent; the engine step then delivers it on the main thread.
  std::thread sdk(
      [] { AdCallbackObj::ReceiveFromHostThread("AdCallback", "onRewardVideoAdClose", std::nullopt); });
  sdk.join();
  EXPECT_TRUE(host_->events().empty());
  engine_->Step();
  EXPECT_EQ(Codes(), std::vector<int>{22008});
}

}  // namespace
}  // namespace analytics_test

namespace {

// The poll count is static, so it is reset before the loop to start from zero and again at the end
// for later tests. Polls 1 to 6 answer false; from the seventh on the answer stays true.
TEST(CommonAdsTest, TheFirstSixPollsOfTheRunAnswerNotYet) {
  Common::ResetAdStatics();
  for (int i = 1; i <= 6; ++i) EXPECT_FALSE(Common::IsMaxSDKInitialized()) << "poll " << i;
  EXPECT_TRUE(Common::IsMaxSDKInitialized());
  EXPECT_TRUE(Common::IsMaxSDKInitialized());
  EXPECT_EQ(Common::GetAdsLastPos(), Common::AdsPosition::Bottom);
  Common::ResetAdStatics();
}

}  // namespace
