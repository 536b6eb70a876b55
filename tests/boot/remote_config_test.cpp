/*
 * Checks the three pure steps of the remote configuration: building the request body, forming the
 * address and parsing the reply. No engine or server is started, so the tests work on plain
 * strings. A refusal comes back as an empty address or an empty result, with the reason in the
 * `error` argument, and the tables match a fragment of that reason. Most replies are built by the
 * fixture's Reply, which puts the countdown table in as text; replies with a damaged outer shape
 * are written out by hand.
 */
#include "platform/boot/remote_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot_fixture.h"

namespace {

using remote_config::ParseReply;

// Zero times gives an empty string. Repeated("1,", 60000) followed by "1]" makes the tail of an
// array with 60001 elements.
std::string Repeated(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

// A reply whose "isOpenLog" switch holds `value` (JSON text).
std::string WithLogSwitch(const std::string& value) {
  // The value is put in without quotes, so it can be any JSON, an array included. The rest of the
  // reply is valid, which leaves the log switch as the only reason to refuse it.
  return R"({"data":{"countdownTimePerLevel":"{}","isOpenLog":)" + value +
         R"(,"isOpenInterstitial":1,"isOpenRewardedVideo":1,"isOpenBanner":1}})";
}

TEST(RemoteConfigRequest, TheBodyKeepsItsKeysInOrderWithTheCountdownsAsNull) {
  // The comparison is on the exact text, so a JSON writer that sorts its keys or leaves out the
  // null would fail.
  EXPECT_EQ(
      remote_config::RequestBody("com.tidynest.game"),
      R"({"gamePackage":"com.tidynest.game","gameName":"Lumora","version":"1.1.7","countdownTimePerLevel":null})");
  // A package name is written as a JSON string, quotes and all.
  EXPECT_EQ(remote_config::RequestBody("a\"b"),
            R"({"gamePackage":"a\"b","gameName":"Lumora","version":"1.1.7","countdownTimePerLevel":null})");
}

TEST(RemoteConfigRequest, TheEndpointIsTheBaseAddressWithThePathAndOnlyHttpIsUsed) {
  struct Case {
    std::string base, url, error;
  };
  // A single trailing slash is absorbed, and a path already in the base is kept in front of the
  // endpoint path. A refused base gives an empty address together with a reason.
  const std::vector<Case> cases = {
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/demand/getConfig", ""},
      {"https://config.example/", "https://config.example/demand/getConfig", ""},
      {"http://h/api", "http://h/api/demand/getConfig", ""},
      {"", "", "no configuration server"},
      {"file:///etc/passwd", "", "not an http:// or https:// address"},
      {"ftp://h", "", "not an http:// or https:// address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    std::string error;
    EXPECT_EQ(remote_config::EndpointUrl(c.base, error), c.url);
    // Searching for an empty text succeeds in any string, so the cases that expect no error need
    // an equality check.
    if (c.error.empty())
      EXPECT_EQ(error, "");
    else
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(RemoteConfigReply, AReadableReplyGivesItsSwitchesAndTheLevelsItMaps) {
  std::string error;
  // Level 120 is the highest one accepted. The video switch is 2 because switches are whole
  // numbers and are handed on as they came, not reduced to 0 or 1.
  const auto reply = ParseReply(boot_test::Reply(R"({"1":30,"2":45,"120":7})", 0, 1, 2, 0), error);
  ASSERT_TRUE(reply) << error;
  EXPECT_EQ(reply->levelSeconds, (std::map<int32_t, int32_t>{{1, 30}, {2, 45}, {120, 7}}));
  EXPECT_EQ(reply->isOpenLog, 0);
  EXPECT_EQ(reply->isOpenInterstitial, 1);
  EXPECT_EQ(reply->isOpenRewardedVideo, 2);
  EXPECT_EQ(reply->isOpenBanner, 0);
  EXPECT_NE(reply->text.find("\"data\""), std::string::npos);
  // An empty table is a table.
  EXPECT_TRUE(ParseReply(boot_test::Reply("{}", 1, 1, 1, 1), error)) << error;
}

TEST(RemoteConfigReply, AnUnreadableReplyIsRefusedWholeAndSaysWhatWasWrong) {
  const std::string good = R"({"1":30})";
  struct Case {
    std::string name, text, error;
  };
  // Level names must be plain decimals from 1 to 120, so "01" is refused although it reads as 1.
  // The seconds must be positive and fit 32 bits: 4294967296 is 2 to the 32nd and would wrap to 0
  // if it were simply cut down. The oversized reply is all spaces and must fail for its size, so
  // the size is checked before parsing. The nested and long cases must give their own reasons, so
  // they have to stay below that limit.
  const std::vector<Case> cases = {
      {"empty", "", "not JSON"},
      {"html", "<html>502 Bad Gateway</html>", "not JSON"},
      {"truncated", R"({"data":{"isOpenLog":1,)", "not JSON"},
      {"array", "[1,2]", "not a JSON object"},
      {"no data", R"({"code":0})", "no \"data\""},
      {"data not an object", R"({"data":"x"})", "\"data\" is not an object"},
      {"no countdowns",
       R"({"data":{"isOpenLog":1,"isOpenInterstitial":1,"isOpenRewardedVideo":1,"isOpenBanner":1}})",
       "no \"countdownTimePerLevel\""},
      {"countdowns not text", R"({"data":{"countdownTimePerLevel":{"1":30}}})", "is not a string"},
      {"countdown text not JSON", boot_test::Reply("{1:30", 1, 1, 1, 1), "does not hold a JSON object"},
      {"countdown text an array", boot_test::Reply("[30,40]", 1, 1, 1, 1), "does not hold a JSON object"},
      {"level 0", boot_test::Reply(R"({"0":30})", 1, 1, 1, 1), "not a level"},
      {"level 121", boot_test::Reply(R"({"121":30})", 1, 1, 1, 1), "not a level"},
      {"level with a leading zero", boot_test::Reply(R"({"01":30})", 1, 1, 1, 1), "not a level"},
      {"level not a number", boot_test::Reply(R"({"../x":30})", 1, 1, 1, 1), "not a level"},
      {"seconds as text", boot_test::Reply(R"({"1":"30"})", 1, 1, 1, 1), "not a positive whole number"},
      {"seconds fractional", boot_test::Reply(R"({"1":30.5})", 1, 1, 1, 1), "not a positive whole number"},
      {"seconds zero", boot_test::Reply(R"({"1":0})", 1, 1, 1, 1), "not a positive whole number"},
      {"seconds beyond 32 bits", boot_test::Reply(R"({"1":4294967296})", 1, 1, 1, 1),
       "not a positive whole number"},
      {"switch missing",
       R"({"data":{"countdownTimePerLevel":"{}","isOpenLog":1,"isOpenInterstitial":1,"isOpenRewardedVideo":1}})",
       "no \"isOpenBanner\""},
      {"switch as text",
       R"({"data":{"countdownTimePerLevel":"{}","isOpenLog":"1","isOpenInterstitial":1,"isOpenRewardedVideo":1,"isOpenBanner":1}})",
       "\"isOpenLog\" is not a whole number"},
      {"switch as true",
       R"({"data":{"countdownTimePerLevel":"{}","isOpenLog":1,"isOpenInterstitial":true,"isOpenRewardedVideo":1,"isOpenBanner":1}})",
       "\"isOpenInterstitial\" is not a whole number"},
      {"too large", std::string(remote_config::kMaxReplyBytes + 1, ' '), "larger than"},
      // Hostile replies: the reply is logged and written back as text, so
      // neither deep nesting nor a huge value may reach the log or the writer.
      {"nested deeply",
       R"({"data":{"isOpenLog":)" + std::string(100000, '[') + std::string(100000, ']') + "}}",
       "not JSON (nested deeper"},
      {"countdowns nested deeply",
       boot_test::Reply(std::string(100000, '[') + std::string(100000, ']'), 1, 1, 1, 1),
       "does not hold a JSON object"},
      {"switch a long array", WithLogSwitch("[" + Repeated("1,", 60000) + "1]"),
       "\"isOpenLog\" is not a whole number"},
      {"unterminated long string", "\"" + std::string(500000, 'a'), "not JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh string for each case, so a reason left by the previous one cannot satisfy the
    // search.
    std::string error;
    EXPECT_FALSE(ParseReply(c.text, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error.substr(0, 300);
    // The reason may quote part of the reply, so its length has to be bounded even when the reply
    // holds half a million characters.
    EXPECT_LE(error.size(), 300u) << "the reason is one readable log line";
  }
}

}  // namespace
