// Folding Unicode into Windows-1252: what the code page holds stays, the rest is spelled by
// compatibility decomposition, base letters or transliteration, and '?' is left for the rest.
#include "platform/unicode_fold.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp1252.h"

namespace platform {
namespace {

TEST(UnicodeFold, OneCodePoint) {
  const struct { char32_t codePoint; std::string cp1252; } cases[] = {
      // The code page's own characters.
      {'a', "a"}, {0xE9, "\xE9"}, {0x20AC, "\x80"}, {0x2014, "\x97"}, {0xA0, "\xA0"}, {0x81, "\x81"},
      // Compatibility decompositions: ligatures, full-width and circled forms, letter-like symbols.
      {0xFB01, "fi"}, {0xFB03, "ffi"}, {0xFF21, "A"}, {0xFF10, "0"}, {0xFF01, "!"},
      {0x2460, "1"}, {0x2475, "(2)"}, {0x216B, "XII"}, {0x1D400, "A"}, {0x338F, "kg"},
      {0x2116, "No"}, {0x2153, "1/3"}, {0x2075, "5"},
      // An accent the code page lacks leaves its base letter; one it has stays on it.
      {0x0151, "o"}, {0x0150, "O"}, {0x1EBD, "e"}, {0x01D8, "\xFC"}, {0x1E09, "\xE7"}, {0x01C4, "D\x8E"},
      // Letters without a decomposition take their Latin transliteration.
      {0x0142, "l"}, {0x0141, "L"}, {0x0111, "d"}, {0x0127, "h"}, {0x0131, "i"}, {0x1E9E, "SS"},
      {0x02BC, "'"}, {0x2212, "-"}, {0x2011, "-"}, {0x2192, "->"},
      // White space and the zero-width space become a blank; invisible characters vanish.
      {0x2009, " "}, {0x202F, " "}, {0x3000, " "}, {0x2028, " "}, {0x200B, " "},
      {0x200F, ""}, {0xFEFF, ""}, {0xFE0F, ""}, {0x0080, ""},
      // Nothing faithful: other scripts, symbols, private use, surrogates, beyond Unicode.
      {0x03B1, "?"}, {0x0627, "?"}, {0x05D0, "?"}, {0x4E00, "?"}, {0x0259, "?"}, {0x2665, "?"},
      {0x1F600, "?"}, {0xE000, "?"}, {0xD800, "?"}, {0x110000, "?"},
  };
  for (const auto& c : cases) {
    std::string out = "<";
    AppendFoldedCp1252(c.codePoint, out);
    EXPECT_EQ(out, "<" + c.cp1252) << std::hex << static_cast<unsigned>(c.codePoint);
  }
}

TEST(UnicodeFold, Texts) {
  const struct { const char* utf8; std::string cp1252; } cases[] = {
      {"magniﬁque, ﬁﬁ", "magnifique, fifi"},
      {"Ação, Œuvre…", "A\xE7\xE3o, \x8Cuvre\x85"},
      {"Łódź, Erdős", "L\xF3" "dz, Erdos"},
      {"ＡＢＣ１２３", "ABC123"},
      // Decomposed text: marks join the letter before them when the code page has the pair.
      {"ac\u0327a\u0303o", "a\xE7\xE3o"},
      {"e\u0301e\u0323x\u0301", "\xE9" "ex"},
      {"\u0301a", "a"},
      {"a\u200Bb\u200Dc\u00ADd", "a bc\xAD" "d"},
      {"שלום سلام 日本", "???? ???? ??"},
      // Each byte outside a well-formed sequence is one '?'.
      {"a\xE2\x82", "a??"},
      {"\xC3" "a\x80", "?a?"},
      {"\xF0\x9F\x98\x80!", "?!"},
      {"\xED\xA0\x80", "???"},
      // Long runs of ASCII around the others.
      {"Marina desceu do barco cedo, ﬁnalmente em casa.", "Marina desceu do barco cedo, finalmente em casa."},
      {"no fim do texto \xC3", "no fim do texto ?"},
  };
  for (const auto& c : cases) {
    std::string folded = "x";
    AppendFoldedUtf8(c.utf8, folded);
    EXPECT_EQ(folded, "x" + c.cp1252) << c.utf8;
  }
}

}  // namespace
}  // namespace platform
