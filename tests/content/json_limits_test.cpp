// Parsing outside JSON and CBOR with a nesting limit: records up to the limit
// read as they are, anything deeper or malformed gives nothing and a short
// message, however large or deep the input.
#include "content/json_limits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Nested(int depth, const std::string& inner = "1") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

std::string Repeated(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

std::vector<uint8_t> Cbor(const engine::Json& value) { return engine::Json::to_cbor(value); }

TEST(JsonLimits, NestingUpToTheLimitReadsAndOneLevelMoreIsRefused) {
  std::string error;
  const auto atLimit = json_limits::ParseText(Nested(json_limits::kMaxDepth), error);
  ASSERT_TRUE(atLimit) << error;
  EXPECT_EQ(atLimit->dump(), Nested(json_limits::kMaxDepth));
  EXPECT_FALSE(json_limits::ParseText(Nested(json_limits::kMaxDepth + 1), error));
  EXPECT_NE(error.find("nested deeper than 64"), std::string::npos) << error;

  // Objects count the same as arrays, and the limit can be lowered.
  EXPECT_TRUE(json_limits::ParseText(R"({"a":{"b":[1]}})", error, 3)) << error;
  EXPECT_FALSE(json_limits::ParseText(R"({"a":{"b":[[1]]}})", error, 3));
}

TEST(JsonLimits, HostileInputGivesNothingAndAShortMessage) {
  struct Case {
    std::string name, text, error;
  };
  const std::vector<Case> cases = {
      {"deep arrays", Nested(200000), "nested deeper"},
      {"deep objects", Repeated("{\"a\":", 100000) + "1", "nested deeper"},
      {"unterminated long string", "\"" + std::string(500000, 'a'), "parse error"},
      {"long number", std::string(300000, '1'), "number overflow"},
      {"empty", "", "parse error"},
      {"two values", "1 2", "parse error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(json_limits::ParseText(c.text, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error.substr(0, 300);
    EXPECT_LE(error.size(), 210u);
  }
}

TEST(JsonLimits, CborKeepsTheSameLimit) {
  std::string error;
  const engine::Json fine = engine::Json::parse(Nested(json_limits::kMaxDepth));
  const auto read = json_limits::ParseCbor(Cbor(fine), error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(*read, fine);

  // 0x81 opens an array of one element: a long run of them is deep nesting.
  std::vector<uint8_t> deep(100000, 0x81);
  deep.push_back(0x01);
  EXPECT_FALSE(json_limits::ParseCbor(deep, error));
  EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;

  const std::vector<uint8_t> bytes = Cbor(fine);
  const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
  EXPECT_FALSE(json_limits::ParseCbor(cut, error));
  EXPECT_LE(error.size(), 210u);
}

}  // namespace
