/*
 * Checks the delays, in seconds, and the message numbers that ReminderSchedule derives from a
 * local time, and how ReminderVariants cuts a text. Entry 0 is the next-day reminder, entries 1 to
 * 3 carry message 1 and entries 4 to 6 message 2, with two days between the entries of a group.
 */
#include <gtest/gtest.h>

#include "platform/native/reminder_schedule.h"

namespace {
std::tm At(int hour, int minute) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 5;  // June: no clock change nearby
  t.tm_mday = 10;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = -1;
  return t;
}
constexpr long long kHour = 3600, kDay = 86400;
}  // namespace

struct ReminderCase {
  int hour, minute;
  long long nextDay;
  long long day3;  // noon, two days on (one when before 6:00)
  long long day4;  // 18:00, three days on (two when before 6:00)
};

TEST(ReminderSchedule, BoundaryHours) {
  // From 6:00 to 22:59 the first reminder comes exactly a day later. Outside those hours it lands
  // on the next 22:00, so 23:30 waits 86400 - 5400 = 81000 s.
  const ReminderCase cases[] = {
      {10, 0, kDay, 2 * kDay + 2 * kHour, 3 * kDay + 8 * kHour},
      {23, 30, kDay - 90 * 60, 2 * kDay - 11 * kHour - 30 * 60, 3 * kDay - 5 * kHour - 30 * 60},
      {3, 0, 19 * kHour, kDay + 9 * kHour, 2 * kDay + 15 * kHour},
      {5, 59, 16 * kHour + 60, kDay + 6 * kHour + 60, 2 * kDay + 12 * kHour + 60},
      {6, 0, kDay, 2 * kDay + 6 * kHour, 3 * kDay + 12 * kHour},
      {22, 59, kDay, 2 * kDay - 10 * kHour - 59 * 60, 3 * kDay - 4 * kHour - 59 * 60},
      {0, 0, 22 * kHour, kDay + 12 * kHour, 2 * kDay + 18 * kHour},
  };
  for (const ReminderCase& c : cases) {
    const auto r = ReminderSchedule(At(c.hour, c.minute));
    const std::string at = std::to_string(c.hour) + ":" + std::to_string(c.minute);
    EXPECT_EQ(r[0].delay, c.nextDay) << at;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(r[1 + i].delay, c.day3 + 2 * i * kDay) << at << " day " << 3 + 2 * i;
      EXPECT_EQ(r[4 + i].delay, c.day4 + 2 * i * kDay) << at << " day " << 4 + 2 * i;
      EXPECT_EQ(r[1 + i].message, 1);
      EXPECT_EQ(r[4 + i].message, 2);
    }
    EXPECT_EQ(r[0].message, 0);
  }
}

TEST(ReminderSchedule, VariantsSplitAtTripleBars) {
  // A pair of bars stays in the text, and a separator at the end adds an empty last variant.
  EXPECT_EQ(ReminderVariants("a|||b||c|||"), (std::vector<std::string>{"a", "b||c", ""}));
  EXPECT_EQ(ReminderVariants("only"), (std::vector<std::string>{"only"}));
}
