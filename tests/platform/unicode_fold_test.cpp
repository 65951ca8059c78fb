// Folding Unicode into Windows-1252: what the code page holds stays, the rest is spelled by
// compatibility decomposition, base letters or transliteration, and '?' is left for the rest.
#include "platform/unicode_fold.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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
      {0x02BC, "'"}, {0x2011, "-"},
      // Signs with a spelling of the same meaning; arrows keep a readable form.
      {0x2212, "-"}, {0x2264, "<="}, {0x2265, ">="}, {0x2260, "!="}, {0x2192, "->"}, {0x2190, "<-"},
      {0x2194, "<->"}, {0x21D2, "==>"},
      // White space and the zero-width space become a blank; invisible characters vanish.
      {0x2009, " "}, {0x202F, " "}, {0x3000, " "}, {0x2028, " "}, {0x200B, " "},
      {0x200F, ""}, {0xFEFF, ""}, {0xFE0F, ""}, {0x0080, ""},
      {0x00AD, ""}, {0x200D, ""}, {0x2060, ""}, {0xFE0E, ""}, {0xE0101, ""},
      // Nothing faithful: other scripts, symbols, private use, surrogates, beyond Unicode.
      {0x03B1, "?"}, {0x0627, "?"}, {0x05D0, "?"}, {0x4E00, "?"}, {0x0259, "?"}, {0x2665, "?"},
      {0x1F600, "?"}, {0xE000, "?"}, {0xD800, "?"}, {0x110000, "?"},
      {0x2191, "?"}, {0x21A9, "?"}, {0x2248, "?"}, {0x226E, "?"}, {0x0915, "?"},
      // An Indic vowel sign adds nothing to the '?' of its letter.
      {0x093F, ""}, {0x09CD, ""},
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
      {"a\u200Bb\u200Dc\u00ADd\u2060e", "a bcde"},
      // A stroke through a sign makes another sign: the sign alone would say something else.
      {"a =\u0338 b, x <\u0338 y", "a ? b, x ? y"},
      {"\u2192 \u21A9\uFE0E", "-> ?"},
      {"\u0928\u092E\u0938\u094D\u0924\u0947", "????"},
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

// Whether ICU's common library is mapped into this process.
bool IcuLoaded() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find("libicuuc") != std::string::npos) return true;
  return false;
}

// Each case runs in a fresh process, where nothing else has loaded ICU yet.
TEST(UnicodeFoldDeathTest, LoadsIcuOnlyForACharacterWhoseSpellingItMustWorkOut) {
  const struct { const char* utf8; bool loads; } cases[] = {
      {"p\u00E1gina \u2014 \u20AC \u00AD\u200D\uFE0F\u2060 \u2192\u21A9 \u2260", false},
      {"\u0928\u092E\u0938\u094D\u0924\u0947 \u65E5\u672C \u0634\u0645\u0633 \U0001F600", false},
      {"Erd\u0151s", true},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          std::string folded;
          AppendFoldedUtf8(c.utf8, folded);
          std::exit(IcuLoaded() ? 1 : 0);
        },
        ::testing::ExitedWithCode(c.loads ? 1 : 0), "")
        << c.utf8;
  }
}

}  // namespace
}  // namespace platform
