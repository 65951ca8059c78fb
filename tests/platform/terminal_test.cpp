/*
 * Checks Base64 on inputs that need two, one or no padding signs, and on UTF-8.
 */
#include "platform/terminal.h"

#include <gtest/gtest.h>

#include "platform/clipboard.h"

using namespace platform;

TEST(TextConversion, Base64ForOsc52) {
  EXPECT_EQ(Base64(""), "");
  EXPECT_EQ(Base64("f"), "Zg==");
  EXPECT_EQ(Base64("fo"), "Zm8=");
  EXPECT_EQ(Base64("foo"), "Zm9v");
  EXPECT_EQ(Base64("Ação"), "QcOnw6Nv");
}
