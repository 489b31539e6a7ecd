/*
 * Turns the system's clocks into calendar fields, seconds since midnight and a millisecond tick,
 * and writes those fields out as zero-padded text.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace platform {

double Clock::SecondsSinceMidnight() {
  // One reading serves all four fields, so they cannot straddle a tick; 01:02:03.500 gives 3723.5.
  DateTime t = Now();
  return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.millisecond / 1000.0;
}

DateTime SystemClock::Now() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t tt = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&tt, &tm);
  DateTime d;
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  d.hour = tm.tm_hour;
  d.minute = tm.tm_min;
  d.second = tm.tm_sec;
  // Taken from the same reading as the seconds, so the two belong together.
  d.millisecond = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return d;
}

long long SystemClock::TickCount() {
  using namespace std::chrono;
  // Steady, so setting the system time cannot make it jump.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string DateText(const DateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", t.day, t.month, t.year);
  return buf;
}

std::string TimeText(const DateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

}  // namespace platform
