#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TMathLibrary : platform::TRunTimeLibrary {
  platform::TLibraryFunction<double (*)(double)> Cosine{*this, "cos"};
  platform::TLibraryFunction<double (*)(double)> SquareRoot{*this, "sqrt"};
};

// All or nothing: a library lacking one of its names, or one that cannot be loaded, leaves every
// function unbound; a loaded one binds them all, until it is released.
TEST(RunTimeLibrary, BindsEveryFunctionOrNone) {
  struct Case {
    const char* path;
    const char* extra_name;
    bool loaded;
  };
  for (const Case& c : {Case{"libm.so.6", nullptr, true}, Case{"libm.so.6", "no_such_function_here", false},
                        Case{"libno-such-library.so", nullptr, false}}) {
    SCOPED_TRACE(std::string(c.path) + " " + (c.extra_name ? c.extra_name : ""));
    TMathLibrary math;
    if (c.extra_name) math.Require({c.extra_name});
    EXPECT_EQ(math.Load(c.path), c.loaded);
    EXPECT_EQ(math.Loaded, c.loaded);
    EXPECT_EQ(math.Cosine != nullptr, c.loaded);
    EXPECT_EQ(math.SquareRoot != nullptr, c.loaded);
    if (c.loaded) {
      EXPECT_DOUBLE_EQ(math.SquareRoot(2.25), 1.5);
    }
    math.Release();
    EXPECT_FALSE(math.Loaded);
    EXPECT_EQ(math.Cosine, nullptr);
  }
}

}  // namespace
