// Trimming, whole numbers and ASCII upper case.
#include "platform/strings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace platform {
namespace {

TEST(Strings, TrimRemovesOnlyTheGivenCharactersAtBothEnds) {
  // The text with zero bytes carries its length, because a plain literal would end at the first
  // zero. Literals are split after some hex escapes so that a following "a" is not read as another
  // hex digit.
  const struct { std::string_view text, blanks, trimmed; } cases[] = {
      {"  a b  ", kBlankAndTab, "a b"},
      {"\t a\t", kBlankAndTab, "a"},
      {"\r\na\n", kBlankAndTab, "\r\na\n"},
      {"\r\n a\v\f", kWhiteSpace, "a"},
      {" \t ", kWhiteSpace, ""},
      {"", kWhiteSpace, ""},
      {"x", kWhiteSpace, "x"},
      {"\x1F \x01" "a\x7F" " \x05", kControlsAndBlank, "a\x7F"},
      {std::string_view("\0a\0", 3), kControlsAndBlank, "a"},
      {"\xA0" "a\xA0", kControlsAndBlank, "\xA0" "a\xA0"},  // the no-break space is no blank
  };
  for (const auto& c : cases) EXPECT_EQ(Trim(c.text, c.blanks), c.trimmed) << c.text;

  // Exactly the codes 0 to 32 are blanks of kControlsAndBlank, and 127 as well of the other set.
  for (int code = 0; code < 256; ++code) {
    // Where char is signed, codes from 128 up become negative, 233 turning into -23. A plain
    // signed comparison with 32 would wrongly trim them.
    const std::string one(1, static_cast<char>(code));
    EXPECT_EQ(Trim(one, kControlsAndBlank).empty(), code <= 32) << code;
    EXPECT_EQ(Trim(one, kControlsBlankAndDelete).empty(), code <= 32 || code == 127) << code;
  }
}

TEST(Strings, TrimmedTextViewsTheOriginal) {
  const std::string text = "  ab  ", blank = "   ";
  // The result points into the argument, here past two blanks, so it is valid only as long as the
  // original text.
  EXPECT_EQ(Trim(text, kBlankAndTab).data(), text.data() + 2);
  // Text made only of blanks gives an empty view at its end, here three bytes in, not a null one.
  EXPECT_EQ(Trim(blank, kBlankAndTab).data(), blank.data() + blank.size());
}

TEST(Strings, WholeNumbers) {
  // The whole text must be one decimal number with at most one sign; blanks, leftovers and values
  // out of range give no value. The lowest int is written as a subtraction because 2147483648 does
  // not fit an int literal.
  const struct { std::string_view text; std::optional<int> value; } cases[] = {
      {"0", 0},          {"42", 42},       {"+7", 7},         {"-7", -7},
      {"007", 7},        {"-0", 0},        {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},    {"2147483648", std::nullopt},
      {"", std::nullopt},   {"+", std::nullopt},  {"-", std::nullopt},  {"+-5", std::nullopt},
      {"--5", std::nullopt}, {"++5", std::nullopt}, {" 5", std::nullopt}, {"5 ", std::nullopt},
      {"5x", std::nullopt},  {"0x10", std::nullopt}, {"1.5", std::nullopt}, {"1e3", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseWholeNumber(c.text), c.value) << c.text;

  EXPECT_EQ(ParseWholeNumber<std::uint64_t>("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(ParseWholeNumber<std::uint64_t>("+5"), 5u);
  // A minus sign is refused for an unsigned type instead of wrapping to a huge value.
  EXPECT_EQ(ParseWholeNumber<std::uint64_t>("-5"), std::nullopt);
  EXPECT_EQ(ParseWholeNumber<std::uint64_t>("18446744073709551616"), std::nullopt);
}

TEST(Strings, AsciiCaseLeavesEveryOtherByte) {
  // The signs @, [, ` and { stand just outside the two letter ranges in ASCII, so a bound off by
  // one would change them.
  EXPECT_EQ(AsciiUpper("image/png; a-z@[`{"), "IMAGE/PNG; A-Z@[`{");
  EXPECT_EQ(AsciiUpper("\xE7\xE3o \xFF\x9A"), "\xE7\xE3O \xFF\x9A");  // ção ÿš keep their case
  EXPECT_EQ(AsciiUpper('q'), 'Q');
  EXPECT_EQ(AsciiUpper('\xE9'), '\xE9');
  EXPECT_EQ(AsciiLower("IMAGE/PNG; A-Z@[`{"), "image/png; a-z@[`{");
  EXPECT_EQ(AsciiLower("\xC7\xC3O \xDE"), "\xC7\xC3o \xDE");  // ÇÃ Þ keep their case
  EXPECT_EQ(AsciiLower('@'), '@');
  EXPECT_EQ(AsciiLower('Z'), 'z');
}

TEST(Strings, PercentDecode) {
  // Hex digits count in either case. An escape with wrong digits, %zz, or cut short, %4, is copied
  // as it stands.
  EXPECT_EQ(PercentDecode("a%20b%2fc%zz%4"), "a b/c%zz%4");
}

}  // namespace
}  // namespace platform
