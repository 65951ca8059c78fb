/*
 * Checks that SplitSentences cuts Portuguese text, held in Windows-1252 bytes, only where a
 * sentence really ends, and that closing marks stay with the sentence they close. One abbreviation
 * set, parsed from lines in memory, is shared by the cases, and each case compares the whole
 * returned list, so both wording and order count.
 */
#include "talking/sentences.h"

#include <gtest/gtest.h>

namespace talking {
namespace {

// The key is the part before '=', lowercased: "Dra=doutora" gives "dra". The ';' line and the line
// without '=' add no key.
const TAbbreviations kAbbreviations = AbbreviationsOf(
    {"; comment", "sr=senhor", "Dra=doutora", "p\xE1g=p\xE1gina", "etc=et c\xE9tera", "broken line"});

TEST(Abbreviations, KeysOfTheFileInLowerCase) {
  EXPECT_EQ(kAbbreviations, (TAbbreviations{"sr", "dra", "p\xE1g", "etc"}));
}

struct Case {
  const char* text;
  std::vector<std::string> sentences;
};

class Sentences : public testing::TestWithParam<Case> {};

TEST_P(Sentences, EndWhereAReaderWouldPause) {
  EXPECT_EQ(SplitSentences(GetParam().text, kAbbreviations), GetParam().sentences);
}

// Dots after listed abbreviations, after initials and between digits do not split, but "2020. Era"
// does. A lower-case letter after the mark continues the sentence, as in "Onde? perguntou ele."
INSTANTIATE_TEST_SUITE_P(
    Portuguese, Sentences,
    testing::Values(
        Case{"Choveu. Ela saiu! Voltou? Sim.", {"Choveu.", "Ela saiu!", "Voltou?", "Sim."}},
        Case{"O Sr. Silva e a Dra. Souza chegaram. Depois.",
             {"O Sr. Silva e a Dra. Souza chegaram.", "Depois."}},
        Case{"Veja a p\xE1g. 12 do livro. Fim.", {"Veja a p\xE1g. 12 do livro.", "Fim."}},
        Case{"Use, p. ex. Maria, o nome. Fim.", {"Use, p. ex. Maria, o nome.", "Fim."}},
        Case{"J. R. Tolkien escreveu.", {"J. R. Tolkien escreveu."}},
        Case{"Custou R$ 1.500.000 em 2020. Era 3.5 vezes mais.",
             {"Custou R$ 1.500.000 em 2020.", "Era 3.5 vezes mais."}},
        Case{"Cap\xEDtulo 3. O regresso", {"Cap\xEDtulo 3.", "O regresso"}},
        Case{"Ele disse: \"Vou.\" Depois saiu.", {"Ele disse: \"Vou.\"", "Depois saiu."}},
        Case{"\x93Quem?\x94 \x97 Eu, disse ela.", {"\x93Quem?\x94", "\x97 Eu, disse ela."}},
        Case{"Ela hesitou... e depois falou... Ningu\xE9m ouviu.",
             {"Ela hesitou... e depois falou...", "Ningu\xE9m ouviu."}},
        Case{"Esperou\x85 Nada.", {"Esperou\x85", "Nada."}},
        Case{"Onde? perguntou ele.", {"Onde? perguntou ele."}},
        Case{"(Fim.) \xC9 tudo.", {"(Fim.)", "\xC9 tudo."}},
        Case{"Sem ponto final", {"Sem ponto final"}},
        Case{"", {}}));

}  // namespace
}  // namespace talking
