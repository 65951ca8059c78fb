// The Windows-1252 table, its letter case, and the conversions to and from UTF-8.
#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(Cp1252, EveryByteSurvivesTheRoundTripThroughUtf8) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Cp1252Byte(Cp1252CodePoint(static_cast<unsigned char>(b)), '#'), byte[0]) << b;
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(byte), '#'), byte) << b;
  }
}

TEST(Cp1252, CodePointsAndTheirBytes) {
  const struct { char32_t codePoint; char byte; } cases[] = {
      {'A', 'A'},         {0xE7, '\xE7'},     {0xA0, '\xA0'},     {0x20AC, '\x80'},
      {0x2122, '\x99'},   {0x0178, '\x9F'},   {0x0152, '\x8C'},   {0x0081, '\x81'},
      {0x009D, '\x9D'},   {0x0080, '#'},      {0x0085, '#'},      {0x03B1, '#'},
      {0x0100, '#'},      {0xFFFF, '#'},      {0x1F600, '#'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Cp1252Byte(c.codePoint, '#'), c.byte) << std::hex << static_cast<unsigned>(c.codePoint);
  EXPECT_EQ(Cp1252Byte(0x3B1), '?');  // the usual replacement
}

// Whole texts one way or both ways; each byte that breaks UTF-8 becomes one '?'.
TEST(Cp1252, TextConversions) {
  enum Way { Both, ToCp1252 };
  const struct { Way way; std::string cp1252, utf8; } cases[] = {
      {Both, "abc", "abc"},
      {Both, "A\xE7\xE3o", "Ação"},
      {Both, "\x80\x96\x93\x94\x9F", "€–“”Ÿ"},
      {Both, "\xA0\xFF", "\u00A0ÿ"},
      {Both, "a\xE7\x80\x81\x9F", "a\xC3\xA7\xE2\x82\xAC\xC2\x81\xC5\xB8"},  // 81: a C1 control
      {ToCp1252, "??x?", "ł\u0085x\xC3"},             // no byte; cut off at the end
      {ToCp1252, "??", "\xE2\x82"},                   // cut off, byte by byte
      {ToCp1252, "?AB", "\xE2" "AB"},                 // a broken sequence eats nothing after it
      {ToCp1252, "?x", "\xF0\x9F\x98\x80x"},          // a whole four-byte character: one '?'
      {ToCp1252, "??", "\xC0\x80"},                   // overlong
      {ToCp1252, "???", "\xE0\x80\xAF"},              // overlong three-byte form
      {ToCp1252, "???", "\xED\xA0\x80"},              // surrogate
      {ToCp1252, "????", "\xF4\x90\x80\x80"},         // beyond U+10FFFF
      {ToCp1252, "?\xE9", "\x80\xC3\xA9"},            // lone continuation byte
      {ToCp1252, "?a", "\xC3" "a"},                   // Latin-1 lead without its continuation
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
    std::string inPlace = c.utf8;
    bool replaced = false;
    inPlace.resize(Utf8ToCp1252Into(inPlace.data(), inPlace.size(), inPlace.data(), '?', &replaced));
    EXPECT_EQ(inPlace, c.cp1252) << c.utf8;
    EXPECT_EQ(replaced, c.cp1252.find('?') != std::string::npos) << c.utf8;
    if (c.way == Both) {
      EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
    }
  }
  EXPECT_EQ(Utf8ToCp1252("\xE2\x98\x83", '\xBF'), "\xBF");  // the caller's replacement
}

TEST(Cp1252, LongRunsWithALetterAtEveryOffset) {
  const std::string ascii = "Marina desceu do barco cedo.";
  for (std::size_t at = 0; at <= ascii.size(); ++at) {
    std::string utf8 = ascii, expected = ascii;
    utf8.insert(at, "\xC3\xA7\xE2\x82\xAC");
    expected.insert(at, "\xE7\x80");
    // Eight copies: the text shrinks by 3 bytes a copy, so later copies move while write lags
    // read by less than eight bytes, then by less than sixteen, then by more.
    std::string text, expectedText;
    for (int copy = 0; copy < 8; ++copy) {
      text += utf8;
      expectedText += expected;
    }
    EXPECT_EQ(platform::Utf8ToCp1252(text, '?'), expectedText) << at;
    std::string inPlace = text;
    inPlace.resize(Utf8ToCp1252Into(inPlace.data(), inPlace.size(), inPlace.data()));
    EXPECT_EQ(inPlace, expectedText) << at;
  }
}

TEST(Cp1252, UnassignedBytesForATerminal) {
  EXPECT_EQ(Cp1252ToUtf8("\x81\x8D\x8F\x90\x9D", '?'), "?????");
  EXPECT_EQ(Cp1252ToUtf8("\x80\xE7\x9F", '?'), "€çŸ");
  std::string out;
  AppendCp1252AsUtf8(out, 0x90, '?');
  AppendCp1252AsUtf8(out, 0x90);
  EXPECT_EQ(out, "?\xC2\x90");
}

TEST(Cp1252, IncompleteUtf8Tail) {
  const struct { std::string text; std::size_t tail; } cases[] = {
      {"", 0},          {"a", 0},           {"a\xC3", 1},          {"a\xC3\xA9", 0},
      {"a\xE2\x82", 2}, {"\xE2\x82\xAC", 0}, {"\xF0\x9F\x98", 3},  {"\xF0\x9F\x98\x80", 0},
      {"\x80", 0},      {"a\x80\x80\x80", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(IncompleteUtf8Tail(c.text), c.tail) << c.text;
}

TEST(Cp1252, LetterCase) {
  const struct { char lower, upper; } pairs[] = {
      {'a', 'A'}, {'z', 'Z'}, {'\xE0', '\xC0'}, {'\xE7', '\xC7'}, {'\xFE', '\xDE'},
      {'\x9A', '\x8A'}, {'\x9C', '\x8C'}, {'\x9E', '\x8E'}, {'\xFF', '\x9F'},
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(UpperChar1252(p.lower), p.upper) << p.lower;
    EXPECT_EQ(LowerChar1252(p.upper), p.lower) << p.upper;
  }
  // Signs and letters without a partner in the code page keep their byte.
  for (char c : {'\xF7', '\xD7', '\xDF', '\xB5', '\xAA', '@', '[', '1', '\x83'}) {
    EXPECT_EQ(UpperChar1252(c), c) << c;
    EXPECT_EQ(LowerChar1252(c), c) << c;
  }
  EXPECT_EQ(UpperCase1252("a\xE7\xE3o \x9C"), "A\xC7\xC3O \x8C");
  EXPECT_EQ(LowerCase1252("A\xC7\xC3O \x8C"), "a\xe7\xe3o \x9C");
}

TEST(Utf8, CodePoints) {
  struct Case {
    const char* Utf8;
    std::u32string CodePoints;
  } cases[] = {
      {"a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x94\xB8", U"a\u00E9\u20AC\U0001D538"},
      {"\xC3", U"\uFFFD"},                             // cut short
      {"\xE0\x80\x80z", U"\uFFFD\uFFFD\uFFFDz"},   // overlong: each byte
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},     // a surrogate
      {"", U""},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8CodePoints(c.Utf8), c.CodePoints) << c.Utf8;
}

}  // namespace
}  // namespace platform
