/*
 * Turns the platform's local time into the console's 16-bit fields; each call reads the clock
 * anew, so a date and a time read around midnight may belong to different days.
 */
#include "console/clock.h"

#include "platform/environment.h"

namespace console {

TClockDate ReadClockDate() {
  const platform::TLocalTime now = platform::LocalTimeNow();
  return {static_cast<std::uint16_t>(now.Year), static_cast<std::uint16_t>(now.Month),
          static_cast<std::uint16_t>(now.Day), static_cast<std::uint16_t>(now.Weekday)};
}

TClockTime ReadClockTime() {
  const platform::TLocalTime now = platform::LocalTimeNow();
  // Hundredths are cut, not rounded: 987 ms gives 98.
  return {static_cast<std::uint16_t>(now.Hour), static_cast<std::uint16_t>(now.Minute),
          static_cast<std::uint16_t>(now.Second), static_cast<std::uint16_t>(now.Millisecond / 10)};
}

}  // namespace console
