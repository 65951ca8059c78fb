#pragma once
// The local date and time, as the clock readings of the console.
#include <cstdint>

namespace console {

struct TClockDate {
  std::uint16_t Year, Month, Day, DayOfWeek;  // DayOfWeek 0 = Sunday
};
struct TClockTime {
  std::uint16_t Hour, Minute, Second, Hundredths;
};
TClockDate ReadClockDate();
TClockTime ReadClockTime();

}  // namespace console
