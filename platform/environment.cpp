/*
 * Wraps the C library and scheduler calls behind plain values, with no state kept between calls.
 */
#include "platform/environment.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace platform {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  // getenv returns null for an unset name, which a std::string must not be built from.
  return value ? value : "";
}

TLocalTime LocalTimeNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // tm counts years from 1900 and months from 0, so January 2027 arrives as 127 and 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
          local.tm_hour,        local.tm_min,     local.tm_sec,  static_cast<int>(milliseconds)};
}

std::string UtcTimeNowIso8601() {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char written[32];
  std::strftime(written, sizeof written, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return written;
}

unsigned UsableProcessors() {
  cpu_set_t set;
  // CPU_COUNT honours a narrowed affinity; if the call fails, hardware_concurrency may answer 0,
  // hence the floor of 1.
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace platform
