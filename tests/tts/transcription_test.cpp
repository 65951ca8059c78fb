/*
 * Checks the path from spelled words to phoneme entries: finding the stressed letter, replacing
 * exceptional spellings, applying the letter rules and joining word ends to a following vowel. The
 * lexicon is state outside the test objects, so its fixture loads rules and exceptions again
 * before each test that uses them. Entries for a word start with a ";" comment and end with an
 * empty entry, and the liaison step depends on that layout.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/tts/tts_fixture.h"
#include "tts/letter_rules.h"
#include "tts/transcription.h"

namespace {

using Lines = std::vector<std::string>;

TEST(StressPosition, FollowsTheSpellingRules) {
  // Positions count from 1 in the Windows-1252 text, where an accented letter is one byte: the é
  // of café is 4. Zero means that no letter can take the stress, as in rs; y can, so xyz gives 2.
  const std::pair<const char*, int> cases[] = {
      {"casa", 2},   {"casas", 2},  {"cantava", 5}, {"amor", 3},    {"papel", 4},
      {"feliz", 4},  {"caju", 4},   {"pneu", 3},    {"pai", 2},     {"aqui", 4},
      {"homem", 2},  {"bom", 2},    {"jardim", 5},  {"falam", 2},   {"lua", 2},
      {"dia", 2},    {"sabia", 4},  {"seguinte", 5}, {"guia", 3},   {"sangue", 2},
      {"quase", 3},  {"café", 4},   {"tênis", 2},   {"irmã", 4},    {"mãe", 2},
      {"rs", 0},     {"CASA", 2},   {"PÁSSARO", 2}, {"aguam", 1},   {"enxaguei", 7},
      {"averigúe", 7}, {"tatus", 4}, {"xyz", 2},    {"bb", 0},      {"quatro", 3},
  };
  for (const auto& [word, position] : cases)
    EXPECT_EQ(tts::FindStressPosition(W(word)), position) << word;
}

TEST(StressPosition, UnstressedWords) {
  for (const char* word : {"EU", "A", "", "POR", "DAS", "DOS", "COM", "NÃO", "SIM"})
    EXPECT_TRUE(tts::IsUnstressedWord(W(word))) << word;
  // The whole word must match, so a comma left on SIM makes it an ordinary word.
  for (const char* word : {"BOM", "PARA", "SIM,"}) EXPECT_FALSE(tts::IsUnstressedWord(W(word))) << word;
}

class Lexicon : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string rules =
        "(B)=b\n(D)I=dj\n(D)=d\n(M)%=\n(O)M%=on\n(O)=o\n(I)=i\n(A)%=a2\n(A)=a\n"
        "(S)%=s2\n#(S)#=z\n(S)=s\n(R)%=r2\n(R)=r\n(M)=m\n(G)=g\n(C)=k\n(E)=e\n(U)=u\n(N)=n\n(T)=t\n"
        "(P)=p\n(Á)=a\n";
    // Text after "|" is not part of the replacement, lines without "=" define nothing, and
    // lower-case entries must match upper-case words.
    ASSERT_TRUE(tts::LoadLexicon(WriteDataFile("lexicon.nrl", rules),
                                 WriteDataFile("lexicon.exc",
                                               "cama=cáma\n"
                                               "bem=BÊN|comentário\n"
                                               "\n"
                                               "xyz\n"
                                               "ordem=ÓRDEN\n")));
  }
};

TEST_F(Lexicon, ExceptionsAreLookedUpWithoutFinalSAndM) {
  // A final S is put back after the replacement but a final M is not: ORDEMS becomes ÓRDEN plus S.
  // ORDENS has no entry for its stem and stays as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"CAMA", "CÁMA"},   {"CAMAS", "CÁMAS"}, {"BEM", "BÊN"},   {"BENS", "BENS"},
      {"ORDENS", "ORDENS"}, {"ORDEMS", "ÓRDENS"}, {"XYZ", "XYZ"},
      {"S", "S"},         {"CASA", "CASA"},
  };
  for (const auto& [word, result] : cases) {
    std::string w = W(word);
    tts::LookupException(w);
    EXPECT_EQ(w, W(result)) << word;
  }
}

TEST_F(Lexicon, TokensBecomePhonemesAndPauses) {
  // A closing "__" is added after the last token, even when that token has already produced a
  // pause.
  EXPECT_EQ(tts::TranscribeTokens({"555|", "555|Bom", "555|dia", "555|.", "555|"}),
            (Lines{";555|", "__", "", ";555|Bom", "b", ">on", "", ";555|dia", "dj", ">i", "a2", "",
                   ";555|.", "_.", ";555|", "__", "", "__"}));
  EXPECT_EQ(tts::TranscribeTokens({"555|cama", "357|,", "555|eu", "555|sim", "555|-", "555| "}),
            (Lines{";555|cama", "k", ">a", "m", "a2", "", ";357|,", "_,", ";555|eu", "e", "u", "",
                   ";555|sim", "s", "i", "", ";555|-", "", ";555| ", "__"}));
}

TEST_F(Lexicon, FinalRAndSJoinTheNextVowel) {
  // The s2 of "as" turns into z before amigas, and the r2 of "por" into r before the stressed i of
  // isso. The comma keeps the s2 of "dos" unchanged although a vowel comes after it.
  EXPECT_EQ(tts::TranscribeTokens({"555|as", "555|amigas", "555|por", "555|isso", "555|dos", "555|,",
                                   "555|a"}),
            (Lines{";555|as", "a", "z", "", ";555|amigas", "a", "m", ">i", "g", "a", "s2", "",
                   ";555|por", "p", "o", "r", "", ";555|isso", ">i", "s", "s", "o", "",
                   ";555|dos", "d", "o", "s2", "", ";555|,", "_,", ";555|a", "a2", "", "__"}));
}

TEST(Liaison, OnlyExactFinalEntriesBeforeAVowelChange) {
  // The entries that must stay are a marked ">r2", an r2 followed by a pause and an r2 before the
  // consonant b.
  Lines list = {";", "__", "", ";1", "s2", "", ";2", W("¨a"), "", ";3", ">r2", "", ";4", "o", "",
                ";5", "r2", "", ";6", "_,", ";7", "a", "", ";8", "s2", "", ";9", ">e", "",
                ";10", "r2", "", ";11", "b", "", "__"};
  Lines expected = list;
  expected[4] = "z";   // before ¨a
  expected[24] = "z";  // before >e
  tts::ApplyLiaison(list);
  EXPECT_EQ(list, expected);
}

TEST(Exceptions, MissingFileFailsTheLexicon) {
  std::string rules = WriteDataFile("only.nrl", "(A)=a\n");
  EXPECT_FALSE(tts::LoadLexicon(rules, "/nonexistent/portug.exc"));
  // The readable rules file stands in for the exceptions here, so the missing rules path alone can
  // cause the failure.
  EXPECT_FALSE(tts::LoadLexicon("/nonexistent/portug.nrl", rules));
}

}  // namespace
