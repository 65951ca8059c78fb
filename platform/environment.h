#pragma once
// The process's environment and the local clock.
#include <cstdint>
#include <string>

namespace platform {

// The value of an environment variable; empty when it is not set.
std::string EnvironmentValue(const char* name);

struct TLocalTime {
  int Year = 0, Month = 0, Day = 0, Weekday = 0;  // month 1-12, weekday 0 = Sunday
  int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};
// Now, in the local time zone.
TLocalTime LocalTimeNow();
// Now in UTC to the second, as ISO 8601 writes it: "2027-01-03T13:30:00Z".
std::string UtcTimeNowIso8601();

// The processors this process may run on (fewer than the machine's when its affinity is
// narrowed, as by taskset or a container's limit); at least 1.
unsigned UsableProcessors();

}  // namespace platform
