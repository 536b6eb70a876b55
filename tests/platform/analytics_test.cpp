/*
 * Checks the analytics path from the JSON text of a record to the calls that reach the host. The
 * first tests pin the wire form alone, with no engine. The event tests then go through the static
 * operations of DebugLogController, which need a controller object to hold the host, and which are
 * also gated by sendHeartLog and the stored consent. The milestone tests feed counters and
 * simulated play time to FirebaseLog and compare the names that arrive as "trackEvent" calls.
 */
#include <nlohmann/json.hpp>

#include "analytics_fixture.h"
#include "game/stored_keys.h"
#include "platform/analytics/analytics_keys.h"
#include "platform/analytics/json_text.h"

namespace analytics_test {
namespace {

using engine::PlayerPrefs::GetInt;
using engine::PlayerPrefs::GetString;
using engine::PlayerPrefs::SetInt;

// The expected record as exact text, because comparing parsed JSON would hide the key order and
// the ".0" on whole doubles. Unset members differ on purpose: some are written as null, others as
// an empty string.
constexpr const char* kLevelStart7 =
    R"({"eventCode":2008,"currentGameLevel":7,"currentGameLevelCompleteness":0.0,)"
    R"("currentGameLevelTimeConsuming":0,"currentGameLevelSkip":0,"adFormat":null,"engineAdPlacementId":null,)"
    R"("engineAdPlacementName":null,"adPrice":0.0,"adNetworkId":null,"adNetworkPlacementId":null,)"
    R"("virtualCurrency":0.0,"virtualPropsCode":null,"currentBundle":"","adNetworkName":"",)"
    R"("maxSdkName":"AppLovinMAX","gameVersionCode":"","gameName":"Lumora_GooglePlay"})";

// ---------------------------------------------------------------- wire form

TEST(LogJsonEntityTest, FreshRecordHasEveryKeyInTheHostsOrder) {
  LogJsonEntity r;
  r.eventCode = 2008;
  r.currentGameLevel = 7;
  EXPECT_EQ(r.ToJson(), kLevelStart7);
}

struct DoubleCase {
  double value;
  const char* text;
};

class DoubleTextTest : public ::testing::TestWithParam<DoubleCase> {};

// The shortest form is the fewest digits that read back to the same double, so 0.1 stays "0.1" and
// a third needs sixteen digits.
TEST_P(DoubleTextTest, WritesTheShortestFormWithPointZero) {
  std::string out;
  json_text::AppendDouble(out, GetParam().value);
  EXPECT_EQ(out, GetParam().text);
}

// Plain notation holds from 0.0001 up to 1e14, with ".0" added to whole numbers; 0.00001 and 1e15
// switch to an exponent of at least two digits, giving "1E-05" and "1E+15". NaN and infinity
// become null because JSON has no number for them.
INSTANTIATE_TEST_SUITE_P(Doubles, DoubleTextTest,
                         ::testing::Values(DoubleCase{0, "0.0"}, DoubleCase{-100, "-100.0"},
                                           DoubleCase{12.5, "12.5"}, DoubleCase{100, "100.0"},
                                           DoubleCase{0.1, "0.1"}, DoubleCase{1.0 / 3, "0.3333333333333333"},
                                           DoubleCase{123456.789, "123456.789"}, DoubleCase{0.0001, "0.0001"},
                                           DoubleCase{0.00001, "1E-05"},
                                           DoubleCase{1e14, "100000000000000.0"}, DoubleCase{1e15, "1E+15"},
                                           DoubleCase{1.5e20, "1.5E+20"}, DoubleCase{-2.5e-7, "-2.5E-07"},
                                           DoubleCase{1e300, "1E+300"},
                                           DoubleCase{std::numeric_limits<double>::quiet_NaN(), "null"},
                                           DoubleCase{std::numeric_limits<double>::infinity(), "null"}));

struct StringCase {
  const char* name;
  std::string in;
  std::string out;
};

class StringTextTest : public ::testing::TestWithParam<StringCase> {};

TEST_P(StringTextTest, EscapesWhatJsonNeedsAndKeepsUtf8) {
  std::string out;
  json_text::AppendString(out, GetParam().in);
  EXPECT_EQ(out, GetParam().out);
  // The non-throwing parse makes sure the escaped text is valid JSON as well as equal to the
  // expected text.
  EXPECT_FALSE(nlohmann::json::parse(out, nullptr, false).is_discarded());
}

// Each byte that is not valid UTF-8 turns into one replacement character: the overlong pair gives
// two and the encoded surrogate three. U+2028 is escaped although JSON allows it raw. The Nul row
// passes its length because a plain literal would end at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Strings, StringTextTest,
    ::testing::Values(StringCase{"Plain", "abc", "\"abc\""}, StringCase{"Quote", "a\"b\\c", R"("a\"b\\c")"},
                      StringCase{"Controls", std::string("\n\t\x01", 3), R"("\n\t\u0001")"},
                      StringCase{"Nul", std::string("a\0b", 3), R"("a\u0000b")"},
                      StringCase{"Chinese", "激励视频", "\"激励视频\""},
                      StringCase{"LineSeparator", "a\xE2\x80\xA8z", R"("a\u2028z")"},
                      StringCase{"BrokenUtf8", "a\xC3", "\"a\xEF\xBF\xBD\""},
                      StringCase{"Overlong", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
                      StringCase{"Surrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""}),
    [](const auto& info) { return std::string(info.param.name); });

// A reset string is written as a bare null, while the text "null" stays a quoted string. The two
// must remain distinct for the host.
TEST(LogJsonEntityTest, NullStringsAndSetMembers) {
  LogJsonEntity r;
  r.gameName.reset();
  r.adFormat = "Banner";
  r.adPrice = 12.5;
  r.virtualPropsCode = "null";
  const nlohmann::json j = nlohmann::json::parse(r.ToJson());
  EXPECT_TRUE(j["gameName"].is_null());
  EXPECT_EQ(j["adFormat"], "Banner");
  EXPECT_EQ(j["virtualPropsCode"], "null");
  EXPECT_NE(r.ToJson().find(R"("adPrice":12.5,)"), std::string::npos);
}

// ---------------------------------------------------------------- event operations

TEST_F(AnalyticsTest, LevelStartIsLoggedAndHandedToTheHost) {
  AddController();
  DebugLogController::markLevelStart(7);
  EXPECT_EQ(host_->events(), std::vector<std::string>{kLevelStart7});
  EXPECT_TRUE(log_.Contains(std::string("当用户在游戏中开始新关卡时触发") + kLevelStart7));
}

TEST_F(AnalyticsTest, OperationsSetTheirCodesAndMembers) {
  AddController();
  // These stored values feed the operations that are not given them: the level 12 and the progress
  // 87 both turn up in records below.
  SetInt(kCurrentGameLevel.key, 12);
  SetInt(kProgress.key, 87);
  DebugLogController::markAppOppn();
  // With a last argument of 0 the completeness is -100; with 1 it is the stored progress, 87.
  DebugLogController::markLevelEnd(2, 35, 0);
  DebugLogController::markLevelEnd(5, 35, 1);
  DebugLogController::markEarnVirtualCurrency(5, 0, "");
  // This shorter form takes its level from the store, so its record carries 12. The empty code in
  // the call above becomes null, whereas the text "null" is kept as text.
  DebugLogController::markEarnVirtualCurrency(40, "null");
  DebugLogController::markSpendVirtualCurrency(3, 250);
  DebugLogController::getEarnVirtualProps(4, 600, "Dress");
  DebugLogController::markStartTutorial(DebugLogController::guidebookForBeginnersLevel);
  DebugLogController::markHeartbeat();
  DebugLogController::OnBannerTotal(9, "ignored");
  DebugLogController::OnAdRevenuePaidEventInterstitial(9, 3.25, "net", "place");

  std::vector<nlohmann::json> e;
  for (const std::string& s : host_->events()) e.push_back(nlohmann::json::parse(s));
  // Eleven operations give eleven records in call order, which the indexes below rely on.
  ASSERT_EQ(e.size(), 11u);
  EXPECT_EQ(e[0]["eventCode"], 2000);
  EXPECT_EQ(e[0]["currentGameLevel"], 0);
  EXPECT_EQ(GetString(kGameName.key, ""), "Lumora_GooglePlay");
  EXPECT_EQ(e[1]["currentGameLevelCompleteness"], -100.0);
  // Checked as text because a parsed -100 would compare equal to -100.0 and hide a lost ".0".
  EXPECT_NE(
      host_->events()[1].find(R"("currentGameLevelCompleteness":-100.0,"currentGameLevelTimeConsuming":35,)"),
      std::string::npos);
  EXPECT_EQ(e[2]["currentGameLevelCompleteness"], 87.0);
  EXPECT_EQ(e[2]["currentGameLevelSkip"], 1);
  EXPECT_EQ(e[3]["eventCode"], 2006);
  EXPECT_EQ(e[3]["virtualCurrency"], 0.0);
  EXPECT_TRUE(e[3]["virtualPropsCode"].is_null());
  EXPECT_EQ(e[4]["currentGameLevel"], 12);
  EXPECT_EQ(e[4]["virtualCurrency"], 40.0);
  EXPECT_EQ(e[4]["virtualPropsCode"], "null");
  EXPECT_EQ(e[5]["eventCode"], 2011);
  EXPECT_EQ(e[5]["virtualCurrency"], 250.0);
  EXPECT_EQ(e[6]["eventCode"], 2013);
  EXPECT_EQ(e[6]["virtualPropsCode"], "Dress");
  EXPECT_EQ(e[7]["eventCode"], 2003);
  EXPECT_EQ(e[7]["currentGameLevel"], -100);
  EXPECT_EQ(e[8]["eventCode"], 2999);
  EXPECT_EQ(e[8]["currentGameLevel"], 12);
  EXPECT_EQ(e[9]["eventCode"], 24007);
  EXPECT_EQ(e[9]["adFormat"], "Banner");
  EXPECT_EQ(e[10]["eventCode"], 20005);
  EXPECT_EQ(e[10]["adPrice"], 3.25);
  EXPECT_EQ(e[10]["adNetworkName"], "net");
  EXPECT_EQ(e[10]["adNetworkPlacementId"], "place");
}

TEST_F(AnalyticsTest, NothingLeavesWithoutHostOrWithSendingOff) {
  // The log line is written before any question of a host, so it appears although nothing is sent.
  DebugLogController::markLevelStart(3);  // no controller, so no host held
  EXPECT_TRUE(host_->calls().empty());
  EXPECT_EQ(log_.Count(R"(当用户在游戏中开始新关卡时触发{"eventCode":2008,"currentGameLevel":3,)"), 1);
  // Despite its name this flag holds back level records and milestones too, not just the
  // heartbeat.
  DebugLogController::sendHeartLog = false;
  AddController();
  DebugLogController::markLevelStart(3);
  DebugLogController::trackEvent("gameLevels3");
  EXPECT_TRUE(host_->calls().empty());
}

// Refusal blocks all three ways out used here: a level record, a milestone and reportLog. Once the
// stored value is back at 0 exactly two calls arrive, so what was refused earlier has been dropped
// and not queued.
TEST_F(AnalyticsTest, RefusedConsentKeepsRecordsAndMilestonesIn) {
  AddController();
  SetInt(kAnalyticsConsent.key, kConsentRefused);
  DebugLogController::markLevelStart(1);
  DebugLogController::trackEvent("gameLevels1");
  const LogJsonEntity r;
  DebugLogController::reportLog("tag", &r);
  EXPECT_TRUE(host_->calls().empty());
  SetInt(kAnalyticsConsent.key, 0);
  DebugLogController::markLevelStart(1);
  DebugLogController::trackEvent("gameLevels1");
  EXPECT_EQ(host_->calls().size(), 2u);
}

// The host throws before it records the call. The controller must catch that, log the method name
// with the exception text, and let the game continue.
TEST_F(AnalyticsTest, AFailingHostCallIsLoggedAndDropped) {
  AddController();
  host_->throwOn = "onEvent";
  EXPECT_NO_THROW(DebugLogController::markLevelStart(1));
  EXPECT_EQ(log_.Count("\"onEvent\" failed: host exploded"), 1);
}

// A null record gives a log line and no host call, so the single event at the end belongs to the
// second call.
TEST_F(AnalyticsTest, ReportLogNamesAMissingRecord) {
  AddController();
  DebugLogController::reportLog("插屏广告点击", nullptr);
  EXPECT_TRUE(log_.Contains("插屏广告点击 → 上报实例为空"));
  LogJsonEntity r;
  r.eventCode = 20004;
  DebugLogController::reportLog("插屏广告点击", &r);
  EXPECT_TRUE(log_.Contains("插屏广告点击 → 上报实例可用，上报信息" + r.ToJson()));
  EXPECT_EQ(host_->events(), std::vector<std::string>{r.ToJson()});
}

// The second controller is marked for destruction as soon as it is added. The check after the step
// matters as well: its removal must not clear the instance that points to the first.
TEST_F(AnalyticsTest, ASecondControllerRemovesItself) {
  DebugLogController& first = AddController();
  DebugLogController& second = AddController();
  EXPECT_EQ(DebugLogController::instance.get(), &first);
  EXPECT_TRUE(second.gameObject().isDestroying());
  engine_->Step();
  EXPECT_EQ(DebugLogController::instance.get(), &first);
}

// ---------------------------------------------------------------- milestones

TEST_F(AnalyticsTest, LevelAndPassMilestonesFollowTheirLists) {
  AddController();
  // Level and pass numbers climb together from 1 to 100. Where a number is on both lists the level
  // name comes first, following the call order, as with 10. After 10 the lists part: 13 is a pass
  // milestone only, 15 a level one only, and 90 is on neither.
  for (int n = 1; n <= 100; ++n) {
    FirebaseLog::GameLevel(FirebaseLog::gameLevels, n);
    FirebaseLog::FirebaseLogEvent(FirebaseLog::gamePass, n);
  }
  const std::vector<std::string> expected = {
      "gameLevels1",  "gamePass1",    "gameLevels2",  "gamePass2",    "gameLevels3",  "gamePass3",
      "gameLevels4",  "gamePass4",    "gameLevels5",  "gamePass5",    "gameLevels6",  "gamePass6",
      "gameLevels7",  "gamePass7",    "gameLevels8",  "gamePass8",    "gameLevels9",  "gamePass9",
      "gameLevels10", "gamePass10",   "gamePass13",   "gameLevels15", "gamePass16",   "gamePass19",
      "gameLevels20", "gamePass20",   "gamePass23",   "gameLevels25", "gamePass26",   "gamePass29",
      "gameLevels30", "gamePass30",   "gameLevels40", "gamePass40",   "gameLevels50", "gamePass50",
      "gameLevels60", "gameLevels70", "gameLevels80", "gamePass100"};
  EXPECT_EQ(host_->args("trackEvent"), expected);
}

// Reading an absent counter returns 1 and also stores it. Incrementing an absent one writes 1 and
// not 2, so the first pass counts as 1 whichever call comes first; the next increment gives 2.
TEST_F(AnalyticsTest, PassCounterStartsAtOne) {
  EXPECT_EQ(FirebaseLog::getNum("gamePass"), 1);
  EXPECT_EQ(GetInt(kGamePass.key, 0), 1);
  engine::PlayerPrefs::DeleteKey(kGamePass.key);
  FirebaseLog::incrementNum("gamePass");
  EXPECT_EQ(GetInt(kGamePass.key, 0), 1);
  FirebaseLog::incrementNum("gamePass");
  EXPECT_EQ(FirebaseLog::getNum("gamePass"), 2);
}

TEST_F(AnalyticsTest, PlayMinutesSendTheirMilestones) {
  AddController();
  engine::GameObject::Create("Firebase").AddComponent<FirebaseLog>();
  // Six minutes and a little of simulated play.
  for (int frame = 0; frame < 60 * 60 * 6 + 30; ++frame) engine_->Step();
  EXPECT_EQ(host_->args("trackEvent"),
            (std::vector<std::string>{"gameTime1", "gameTime2", "gameTime3", "gameTime4", "gameTime5"}));
}

}  // namespace
}  // namespace analytics_test
