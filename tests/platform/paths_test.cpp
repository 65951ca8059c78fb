// Relative paths that could climb out of their folder.
#include "platform/paths.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Paths, ParentStepIsAWholeStepBetweenEitherSeparator) {
  const struct { const char* path; bool climbs; } cases[] = {
      {"..", true},          {"../a", true},      {"a/../b", true},   {"a/..", true},
      {"a\\..\\b", true},    {"a/..\\b", true},   {"a..b/c", false},  {"a/...", false},
      {"..a/b", false},      {"a/b..", false},    {"", false},        {"a//b", false},
      {"./a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HasParentStep(c.path), c.climbs) << c.path;
}

}  // namespace
}  // namespace platform
