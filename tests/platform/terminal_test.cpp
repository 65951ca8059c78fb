#include "platform/terminal.h"

#include <gtest/gtest.h>

#include "platform/clipboard.h"

using namespace platform;

TEST(TextConversion, Cp1252AndUtf8BothWays) {
  const struct { std::string cp1252, utf8; } cases[] = {
      {"abc", "abc"},
      {"A\xe7\xe3o", "Ação"},
      {"\x80\x96\x93\x94\x9f", "€–“”Ÿ"},
      {"\xa0\xff", "\u00a0ÿ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
  }
  // Bytes the code page leaves undefined are shown as '?'.
  EXPECT_EQ(Cp1252ToUtf8("\x81\x8d"), "??");
  // Characters it lacks, C1 controls and broken sequences become '?'.
  EXPECT_EQ(Utf8ToCp1252("ł\u0085x\xc3"), "??x?");
  EXPECT_EQ(Utf8ToCp1252("\xe2\x82"), "??");
}

TEST(TextConversion, Base64ForOsc52) {
  EXPECT_EQ(Base64(""), "");
  EXPECT_EQ(Base64("f"), "Zg==");
  EXPECT_EQ(Base64("fo"), "Zm8=");
  EXPECT_EQ(Base64("foo"), "Zm9v");
  EXPECT_EQ(Base64("Ação"), "QcOnw6Nv");
}
