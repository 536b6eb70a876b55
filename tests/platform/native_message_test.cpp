/*
 * Pins the numbers and strings of the native message protocol and checks its parsers. The
 * assertions at the top work at compile time, so a changed action number stops the build before a
 * test can run. The tests then feed literal strings to the parsers for messages, notifications and
 * banner sizes. A table of cases drives one shared body for messages, and a loop does the same for
 * sizes.
 */
#include "platform/native/native_message.h"

#include <gtest/gtest.h>

#include "platform/native/native_action.h"
#include "platform/native/native_constants.h"

// Old and new names of one action travel as one number.
static_assert(VTNativeAction::ACTION_VOID_INTERSTITIAL == VTNativeAction::ACTION_VOID_CHARTBOOST);
// Both names are compared with a literal and not just with each other, so moving the pair together
// to a new number fails too.
static_assert(VTNativeAction::_ACTION_VOID_SHOW_ADS == 12 && VTNativeAction::_ACTION_VOID_SHOW_BANNER == 12);
static_assert(VTNativeAction::_ACTION_VOID_HIDE_ADS == 13 && VTNativeAction::_ACTION_VOID_HIDE_BANNER == 13);
static_assert(VTNativeAction::_ACTION_VOID_REMOVE_ADS == 35 &&
              VTNativeAction::_ACTION_VOID_REMOVE_BANNER == 35);
static_assert(VTNativeAction::_ACTION_RETSTR_ADS_VISIBLE == 36 &&
              VTNativeAction::_ACTION_RETSTR_BANNER_VISIBLE == 36);
static_assert(VTNativeAction::ACTION_VOID_ADCOLONY_PLAY_VIDEO == 51 &&
              VTNativeAction::ACTION_VOID_REWARDEDVIDEO_PLAY == 51);
static_assert(VTNativeAction::ACTION_RETSTR_ADCOLONY_IS_READY == 52 &&
              VTNativeAction::ACTION_RETSTR_REWARDEDVIDEO_IS_READY == 52);
static_assert(VTNativeAction::_ACTION_VOID_CALLBACK_ADCOLONY_REWARD == 53 &&
              VTNativeAction::_ACTION_VOID_CALLBACK_REWARDEDVIDEO_REWARD == 53);
static_assert(VTNativeAction::_ACTION_VOID_CALLBACK_ADCOLONY_VIDEO_START == 54 &&
              VTNativeAction::_ACTION_VOID_CALLBACK_REWARDEDVIDEO_START == 54);
static_assert(VTNativeAction::_ACTION_VOID_CALLBACK_REWARDEDVIDEO_STOP == 55 &&
              VTNativeAction::_ACTION_VOID_CALLBACK_ADCOLONY_VIDEO_STOP == 55);
static_assert(VTNativeAction::_ACTION_RETSTR_ADS_REALLY_VISIBLE == 57 &&
              VTNativeAction::_ACTION_RETSTR_BANNER_REALLY_VISIBLE == 57);
static_assert(VTNativeAction::_ACTION_RETSTR_GET_ADS_REAL_SIZE == 102 &&
              VTNativeAction::_ACTION_RETSTR_GET_BANNER_REAL_SIZE == 102);
// Block edges of the wire protocol.
static_assert(VTNativeAction::ACTION_VOID_OPENURL == 1 && VTNativeAction::_ACTION_RETSTR_USER_INFO == 155);
static_assert(VTNativeAction::ACTION_VOID_CALLBACK_BANNER_LOADED == 180 &&
              VTNativeAction::ACTION_VOID_CALLBACK_FEEDLIST_LOAD_FAIL == 187);
static_assert(VTNativeAction::ACTION_RETSTR_WEBGL_PLATFORM == 3000 &&
              VTNativeAction::_ACTION_VOID_VERIFIED_DIALOG_CLOSE == 8003);
static_assert(VTNativeConstants::ADSIZE_BANNER == 49 && VTNativeConstants::ADSIZE_BANNER_AUTO == 53);
static_assert(QSChannelUtils::ACTION_RETURN_STR_GET_NOTCH_WIDTH == 1502 &&
              QSAdUtils::ACTION_VOID_SET_AD_SWITCH == 2100);

TEST(NativeActionCodes, AnswerWordsAreOneCharacter) {
  EXPECT_STREQ(VTNativeAction::ACTION_RESULT_YES, "Y");
  EXPECT_STREQ(VTNativeAction::ACTION_RESULT_NO, "N");
  EXPECT_STREQ(VTNativeAction::ACTION_RESULT_OK, "O");
  EXPECT_STREQ(VTNativeConstants::DEVICE_ORIENTATION_PortraitUpsideDown, "6");
}

// The name becomes part of the gtest test name, so it must be unique and hold only letters, digits
// and underscores. With ok false, the tag, value and action are fillers that the test does not
// compare.
struct MessageCase {
  const char* name;
  const char* text;
  bool ok;
  int tag;
  const char* value;
  int action;
  NativeMessageFault fault;
};

class NativeMessageParse : public ::testing::TestWithParam<MessageCase> {};

TEST_P(NativeMessageParse, ReadsExactlyThreeFieldsWithDecimalTagAndAction) {
  const MessageCase& c = GetParam();
  NativeMessageFault fault = NativeMessageFault::None;
  const auto m = ParseNativeMessage(c.text, &fault);
  // A mismatch ends the test here, before the result is dereferenced. A message that is rightly
  // rejected leaves at the return below, after its fault has been compared.
  ASSERT_EQ(m.has_value(), c.ok);
  EXPECT_EQ(fault, c.fault);
  if (!m) return;
  EXPECT_EQ(m->tag, c.tag);
  EXPECT_EQ(m->value, c.value);
  EXPECT_EQ(m->action, c.action);
}

using F = NativeMessageFault;
// The rows also fix the order of the checks: "#$##$#" has three empty fields, so it passes the
// count and fails on the tag, though its action is empty as well. Numbers may have blanks around
// them and one sign, so " +3 " gives 3. 2147483648 is one above the int32 maximum and is refused,
// not wrapped, while both int32 limits in the last row parse.
INSTANTIATE_TEST_SUITE_P(
    Cases, NativeMessageParse,
    ::testing::Values(
        MessageCase{"plain", "5#$#abc#$#999", true, 5, "abc", 999, F::None},
        MessageCase{"empty_value", "1#$##$#53", true, 1, "", 53, F::None},
        MessageCase{"negative_tag", "-1#$#x#$#7", true, -1, "x", 7, F::None},
        MessageCase{"blanks_and_sign", " +3 #$#v#$# 54\n", true, 3, "v", 54, F::None},
        MessageCase{"value_with_commas", "0#$#OnPaused,now#$#56", true, 0, "OnPaused,now", 56, F::None},
        MessageCase{"two_fields", "5#$#abc", false, 0, "", 0, F::FieldCount},
        MessageCase{"four_fields", "5#$#a#$#b#$#53", false, 0, "", 0, F::FieldCount},
        MessageCase{"empty", "", false, 0, "", 0, F::FieldCount},
        MessageCase{"only_separators", "#$##$#", false, 0, "", 0, F::Tag},
        MessageCase{"tag_letters", "x#$#v#$#53", false, 0, "", 0, F::Tag},
        MessageCase{"tag_overflow", "2147483648#$#v#$#53", false, 0, "", 0, F::Tag},
        MessageCase{"tag_fraction", "1.5#$#v#$#53", false, 0, "", 0, F::Tag},
        MessageCase{"action_empty", "1#$#v#$#", false, 0, "", 0, F::Action},
        MessageCase{"action_double_sign", "1#$#v#$#--53", false, 0, "", 0, F::Action},
        MessageCase{"action_hex", "1#$#v#$#0x35", false, 0, "", 0, F::Action},
        MessageCase{"int_min", "-2147483648#$#v#$#2147483647", true, INT32_MIN, "v", INT32_MAX, F::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NativeMessage, NotificationSplitsAtTheFirstComma) {
  auto n = ParseNativeNotification("OnPaused,now,later");
  ASSERT_TRUE(n);
  EXPECT_EQ(n->handler, "OnPaused");
  EXPECT_EQ(n->argument, "now,later");
  // An empty handler still counts as a notification; it is text without a comma that gives no
  // result.
  n = ParseNativeNotification(",x");
  ASSERT_TRUE(n);
  EXPECT_EQ(n->handler, "");
  EXPECT_FALSE(ParseNativeNotification("OnPaused"));
}

struct SizeCase {
  const char* text;
  BannerSize size;
};

// The part before the comma loses its first character and the part after it loses its last,
// whatever they are, so "320,50" gives 20 and 5. An empty height leaves the width standing, as
// "(320," gives 320 and 0, but an empty first part zeroes both, as ",50)" shows. Exponents and
// minus signs are read; inf and nan become 0.
TEST(NativeMessage, BannerSizeAnswers) {
  const SizeCase cases[] = {
      {"(320.5,50)", {320.5f, 50}},
      {"320,50", {20, 5}},
      {"unknown", {0, 0}},
      {"", {0, 0}},
      {",50)", {0, 0}},
      {"(320,)", {320, 0}},
      {"(320,", {320, 0}},
      {"(,)", {0, 0}},
      {"(a,b)", {0, 0}},
      {"(1e2,7)", {100, 7}},
      {"(inf,nan)", {0, 0}},
      {"(-3,4)", {-3, 4}},
  };
  for (const SizeCase& c : cases) EXPECT_EQ(ParseBannerSize(c.text), c.size) << c.text;
}
