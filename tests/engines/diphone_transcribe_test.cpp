/*
 * Tests the diphone transcription piece by piece and then whole. Text is preprocessed, read word
 * by word into a TDiphoneWord, and turned into units joined by slashes inside brackets. Stress
 * marking and exception lookup rewrite Letters in place, while the rules write to a separate
 * string. Loaded rules and exceptions are shared state behind the engine functions, so a test has
 * to load what it needs before using them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engines/diphone_transcribe.h"

namespace {

using engines::TDiphoneWord;

std::string TempFile(const std::string& name, const std::string& text) {
  std::string path = (std::filesystem::temp_directory_path() / ("diphone_tr_" + name)).string();
  // The stream is a temporary, so the file is written and closed before the path is returned.
  // Reusing a name overwrites the file, as the rule test does for each case.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

const std::string kRules = std::string(LIVRAUD_SOURCE_DIR) + "/data/difones/regras.rgr";
const std::string kExceptions = std::string(LIVRAUD_SOURCE_DIR) + "/data/difones/portug.exc";

// Input bytes are Windows-1252, and an accent becomes a mark behind its vowel: \xC1 gives a'. An
// apostrophe already in the text is dropped. A tab becomes a NUL between blanks; those expected
// strings state their length, since a plain literal would end at the NUL.
TEST(DiphonePreprocess, FoldsAccentsAndReplacesOddCharacters) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"\xC1gua", "a'gua"},
      {"www", "uuu"},
      {"a W b", "a W b"},
      {"Yara y", "iara y"},
      {"d'\xE1gua", "da'gua"},
      {"a\tb", std::string("a \0 b", 5)},
      {"\xE7\xF1\xDF", "ssnhss"},
      {"p\xE3o p\xF5" "e", "pa~o po~e"},
      {"\xEA\xE8\xEB\xFC\xE5", "e^e`e\"uaa"},
      {"x\x81y", std::string("x \0 y", 5)},
      {"\x80\xA0!", "\x80 !"},
  };
  for (const Case& c : cases) EXPECT_EQ(engines::DiphonePreprocess(c.in), c.out) << c.in;
}

// Each call moves pos past the word it read, and false means that nothing is left. A comma or a
// digit is a word of its own.
TEST(DiphoneReadWord, WordsSingleCharactersAndAccentFlag) {
  std::string t = engines::DiphonePreprocess("  Agua, \xC1gua 7");
  size_t pos = 0;
  TDiphoneWord w;
  ASSERT_TRUE(engines::DiphoneReadWord(t, pos, w));
  EXPECT_EQ(w.Letters, "agua");
  EXPECT_EQ(w.Vowels, 3);
  EXPECT_FALSE(w.Accented);
  ASSERT_TRUE(engines::DiphoneReadWord(t, pos, w));
  EXPECT_EQ(w.Letters, ",");
  ASSERT_TRUE(engines::DiphoneReadWord(t, pos, w));
  EXPECT_EQ(w.Letters, "a'gua");
  EXPECT_TRUE(w.Accented);
  ASSERT_TRUE(engines::DiphoneReadWord(t, pos, w));
  EXPECT_EQ(w.Letters, "7");
  EXPECT_FALSE(engines::DiphoneReadWord(t, pos, w));
}

// Stress shows as a capital vowel. Some words stay unmarked: rs, which has no vowel, but also ave,
// mar and bom.
TEST(DiphoneMarkStress, Automaton) {
  struct Case {
    const char* word;
    const char* marked;
  } cases[] = {
      {"casa", "cAsa"},   {"amor", "amOr"},     {"pai", "pAi"},     {"ave", "ave"},
      {"papel", "papEl"}, {"sol", "sOl"},       {"mar", "mar"},     {"falam", "fAlam"},
      {"casas", "cAsas"}, {"guia", "guIa"},     {"rs", "rs"},       {"cantava", "cantAva"},
      {"jardim", "jardIm"}, {"bom", "bom"},     {"homem", "hOmem"}, {"feliz", "felIz"},
  };
  for (const Case& c : cases) {
    std::string t = c.word;
    size_t pos = 0;
    TDiphoneWord w;
    ASSERT_TRUE(engines::DiphoneReadWord(t, pos, w));
    engines::DiphoneMarkStress(w);
    EXPECT_EQ(w.Letters, c.marked) << c.word;
  }
  // The accent flag leaves the word as it is, since the written accent already gives the stress.
  TDiphoneWord accented{"a'gua", 3, true};
  engines::DiphoneMarkStress(accented);
  EXPECT_EQ(accented.Letters, "a'gua");
}

// Each case loads its rule ahead of one plain rule per letter ("(B)=b|"), so the tested rule
// wins where its contexts match and the letter is copied elsewhere.
TEST(DiphoneApplyRules, ContextClasses) {
  // The pairs show where a context matches. # wants a vowel and looks past an accent mark, so
  // ca'sa matches; % is the word's edge; \E accepts e directly or behind one consonant, as in xse;
  // [ refuses only the h among these cases; _ accepts the word's start or a vowel before it, but
  // not the t of tra.
  struct Case {
    const char* rule;
    const char* word;
    const char* out;
  } cases[] = {
      {"#(S)#=Z|", "casa", "[c/a/Z/a]"},     {"#(S)#=Z|", "sapo", "[s/a/p/o]"},
      {"#(S)#=Z|", "ca'sa", "[c/a/'/Z/a]"},  {"(S)%=Z|", "sass", "[s/a/s/Z]"},
      {"%(S)=Z|", "sass", "[Z/a/s/s]"},      {"(C)+=Z|", "cica", "[Z/i/c/a]"},
      {"(X)\\E=Z|", "xe", "[Z/e]"},          {"(X)\\E=Z|", "xse", "[Z/s/e]"},
      {"(X)\\E=Z|", "xa", "[x/a]"},          {"(C)[=Z|", "ac", "[a/Z]"},
      {"(C)[=Z|", "ach", "[a/c/h]"},         {"(C)[=Z|", "act", "[a/Z/t]"},
      {"_(R)=Z|", "ra", "[Z/a]"},            {"_(R)=Z|", "ara", "[a/Z/a]"},
      {"_(R)=Z|", "tra", "[t/r/a]"},         {"_(R)=Z|", "a'ra", "[a/'/Z/a]"},
      {"|(R)=Z|", "honra", "[h/o/n/Z/a]"},   {"|(R)=Z|", "hora", "[h/o/r/a]"},
      {"(A)&=Z|", "ar", "[Z/r]"},            {"(A)&=Z|", "at", "[a/t]"},
      {"(A)*=Z|", "at", "[Z/t]"},            {"(A)*=Z|", "ar", "[a/r]"},
      {"(A)*=Z|", "a", "[a]"},               {"](M)=Z|", "om", "[o/Z]"},
      {"](M)=Z|", "im", "[i/m]"},            {"(AO)=Z|", "sao", "[s/Z]"},
      {"(A)=  ab|", "ba", "[b/  ab]"},
  };
  std::string plain;
  for (char c = 'A'; c <= 'Z'; ++c) plain += std::string("(") + c + ")=" + char(c + 32) + "|\n";
  plain += "(')='|\n";
  for (const Case& c : cases) {
    // Each load replaces the earlier rules. If they piled up, (A)& would still turn ar into Z/r
    // when (A)* is tested and a/r is expected.
    ASSERT_TRUE(engines::LoadDiphoneRules(TempFile("ctx.rgr", std::string("; test\n") + c.rule + "\n" + plain)));
    TDiphoneWord w{c.word, 0, false};
    std::string out;
    engines::DiphoneApplyRules(w, out);
    EXPECT_EQ(out, c.out) << c.rule << " " << c.word;
  }
}

TEST(DiphoneApplyRules, LetterWithoutRuleIsSpelledAndStressMovesToTheUnit) {
  ASSERT_TRUE(engines::LoadDiphoneRules(TempFile("a.rgr", "(A)= ka|\nnot a rule line\n")));
  // The b has no rule and comes out as a blank unit and _B. The capital A still matches (A), and
  // its unit takes the capital: kA, then ka for the plain a.
  TDiphoneWord w{"bAa", 2, false};
  std::string out;
  engines::DiphoneApplyRules(w, out);
  EXPECT_EQ(out, "[ /_B/ kA/ ka]");
}

// Each word gets its own brackets. The tab case has three: preprocessing makes the tab a NUL
// between blanks, which is then read as a word and spelled.
TEST(DiphoneTranscribe, WholeTextWithTheShippedRules) {
  ASSERT_TRUE(engines::LoadDiphoneRules(kRules));
  ASSERT_TRUE(engines::LoadDiphoneExceptions(kExceptions));
  struct Case {
    std::string in, out;
  } cases[] = {
      {"casa", "[ k/A/T zaF]"},
      {"BCD", "[ /_b][ /_c][ /_d]"},
      {"Fim.", "[ f/iNT][ /_.]"},
      {"a\tb", std::string("[aF][ /_\0][ /_b]", 16)},
      {"p\xE3o", "[ p/aNWT]"},
      {"fixo", "[ f/i/T k suF]"},
      {"cidade", "[ s/i/ d/A/T djiF]"},
      {"7", "[ /_7]"},
      // Stress of a word ending in a vowel falls on the syllable before, whose class the
      // rules of the last syllable write, also where the stress automaton marks nothing.
      {"Ela", "[e/T laF]"},
      {"certa", "[ s/EH/T r taF]"},
      {"hora", "[ /O/T raF]"},
      {"casas", "[ k/A/T zaF/ s]"},
      // Nasal vowels and diphthongs, glides, vowels in hiatus, open o before a final l.
      {"Ningu\xE9m", "[ n/iN/ g/ENYT]"},
      {"muita", "[ m/UN/Y/T taF]"},
      {"caiu", "[ k/a/ I/WT]"},
      {"farol", "[ f/a/ r/O/WT]"},
      // Clusters stay with their vowel.
      {"branco", "[ bR/AN/T kuF]"},
      {"tr\xEAs", "[ tR/EHT/ s]"},
      {"comprou", "[ k/oN/ pR/OH/WT]"},
  };
  for (const Case& c : cases) EXPECT_EQ(engines::DiphoneTranscribe(c.in), c.out) << c.in;
}

// The removed ending is put back behind the result. For bems, s and then m are taken off, be gives
// bei, and the word ends as beims.
TEST(DiphoneExceptions, LookupRetriesWithoutFinalSOrM) {
  ASSERT_TRUE(engines::LoadDiphoneExceptions(TempFile("x.exc", "zeta=zzz\n\nxyz\nbe=bei\n")));
  struct Case {
    const char* word;
    const char* result;
  } cases[] = {{"zeta", "zzz"}, {"zetas", "zzzs"}, {"bem", "beim"}, {"bems", "beims"}, {"xyz", "xyz"}, {"s", "s"}};
  for (const Case& c : cases) {
    TDiphoneWord w{c.word, 1, false};
    engines::DiphoneLookupException(w);
    EXPECT_EQ(w.Letters, c.result) << c.word;
  }
  EXPECT_FALSE(engines::LoadDiphoneExceptions("/nonexistent/portug.exc"));
  EXPECT_FALSE(engines::LoadDiphoneRules("/nonexistent/regras.rgr"));
}

}  // namespace
