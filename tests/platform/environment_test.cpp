#include <sched.h>

#include <cmath>
#include <ctime>

#include <gtest/gtest.h>

#include "platform/environment.h"

namespace platform {
namespace {

// The processors counted are those the process may run on, not the machine's.
TEST(UsableProcessors, FollowTheAffinity) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(UsableProcessors(), static_cast<unsigned>(CPU_COUNT(&all)));
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const unsigned narrowed = UsableProcessors();
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(narrowed, 1u);
}

// The moment written back is now, in UTC, whatever the local time zone.
TEST(UtcTimeNowIso8601, IsNowInUtc) {
  const std::string written = UtcTimeNowIso8601();
  ASSERT_EQ(written.size(), 20u) << written;
  std::tm utc{};
  ASSERT_NE(strptime(written.c_str(), "%Y-%m-%dT%H:%M:%SZ", &utc), nullptr) << written;
  EXPECT_LE(std::abs(std::difftime(timegm(&utc), std::time(nullptr))), 2.0) << written;
}

}  // namespace
}  // namespace platform
