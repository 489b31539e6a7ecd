// The clock the core reads: date, time and seconds since midnight.
#pragma once

#include <string>

namespace platform {

struct DateTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  int millisecond = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() = 0;
  // Seconds since midnight, with fractions.
  virtual double SecondsSinceMidnight();
  // Milliseconds of a steady counter (the speed limiter's tick count).
  virtual long long TickCount() = 0;
};

class SystemClock : public Clock {
 public:
  DateTime Now() override;
  long long TickCount() override;
};

// A clock that stands still unless the test moves it.
class FixedClock : public Clock {
 public:
  DateTime now;
  long long ticks = 0;
  DateTime Now() override { return now; }
  long long TickCount() override { return ticks; }
};

// Date as "dd/mm/yyyy" and time as "hh:mm:ss", the forms shown in logs.
std::string DateText(const DateTime& t);
std::string TimeText(const DateTime& t);

}  // namespace platform
