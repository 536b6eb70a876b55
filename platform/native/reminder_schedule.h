// When the seven common reminders go off: the next day, days three, five and
// seven at noon, days four, six and eight at 18:00, counted from the local
// time `now` (late-night and early-morning hours move the targets, see the
// .cpp). Pure: the caller picks the texts and hands the delays on.
#pragma once

#include <array>
#include <ctime>
#include <string>
#include <vector>

struct Reminder {
  int message = 0;      // 0 next day, 1 days 3/5/7, 2 days 4/6/8
  long long delay = 0;  // whole seconds from now
};

std::array<Reminder, 7> ReminderSchedule(const std::tm& now);

// The variants of one message argument ("a|||b|||c").
std::vector<std::string> ReminderVariants(const std::string& messages);
