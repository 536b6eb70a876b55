#include "platform/native/reminder_schedule.h"

#include <cmath>

namespace {

// Seconds from `now` to `hour`:00 on the date `now` + `days` (local time).
long long SecondsUntil(const std::tm& now, int days, int hour) {
  std::tm from = now;
  from.tm_isdst = -1;
  std::tm target = now;
  target.tm_mday += days;
  target.tm_hour = hour;
  target.tm_min = 0;
  target.tm_sec = 0;
  target.tm_isdst = -1;
  const std::time_t a = std::mktime(&from);
  const std::time_t b = std::mktime(&target);
  return static_cast<long long>(std::floor(std::difftime(b, a)));
}

}  // namespace

std::array<Reminder, 7> ReminderSchedule(const std::tm& now) {
  const int h = now.tm_hour;
  std::array<Reminder, 7> out{};
  // Next day: a day from now, but before 6:00 at 22:00 today and after
  // 22:59 at 22:00 tomorrow.
  long long nextDay = 86400;
  if (h < 6)
    nextDay = SecondsUntil(now, 0, 22);
  else if (h > 22)
    nextDay = SecondsUntil(now, 1, 22);
  out[0] = {0, nextDay};
  const int early = h < 6 ? 1 : 0;  // before 6:00 "today" still counts as yesterday
  for (int i = 0; i < 3; ++i) {
    out[1 + i] = {1, SecondsUntil(now, 2 + 2 * i - early, 12)};
    out[4 + i] = {2, SecondsUntil(now, 3 + 2 * i - early, 18)};
  }
  return out;
}

std::vector<std::string> ReminderVariants(const std::string& messages) {
  std::vector<std::string> out;
  const std::string sep = "|||";
  size_t from = 0;
  for (;;) {
    const size_t at = messages.find(sep, from);
    if (at == std::string::npos) {
      out.push_back(messages.substr(from));
      return out;
    }
    out.push_back(messages.substr(from, at - from));
    from = at + sep.size();
  }
}
