/*
 * Reads the system clock and splits it into local date or time fields; each call takes its own
 * reading, so a date and a time read in turn can fall on different sides of midnight.
 */
#include "console/clock.h"

#include <chrono>
#include <ctime>

namespace console {

TClockDate ReadClockDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {static_cast<std::uint16_t>(local.tm_year + 1900), static_cast<std::uint16_t>(local.tm_mon + 1),
          static_cast<std::uint16_t>(local.tm_mday), static_cast<std::uint16_t>(local.tm_wday)};
}

TClockTime ReadClockTime() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The remainder is the part within the second: 1234567 ms leaves 567, returned as 56 hundredths.
  auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return {static_cast<std::uint16_t>(local.tm_hour), static_cast<std::uint16_t>(local.tm_min),
          static_cast<std::uint16_t>(local.tm_sec), static_cast<std::uint16_t>(milliseconds / 10)};
}

}  // namespace console
