/*
 * Tests the letter-to-phoneme rules with small rule files written for each case. LoadRuleText
 * replaces the loaded rule table and Transcribe then runs one word through it, so the load must
 * precede the words it is meant for. Rules have the form left(centre)right=output, with '&'
 * between several outputs and '|' ending them. The expected lists end with an empty line, which
 * the transcription adds after the last phoneme.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/tts/tts_fixture.h"
#include "tts/letter_rules.h"

namespace {

using Lines = std::vector<std::string>;

// The stress argument is the 1-based position of the stressed letter, and 0 means that no marker
// is placed.
Lines Transcribe(const std::string& word, int stress = 0) {
  Lines out;
  tts::TranscribeWord(W(word.c_str()), stress, out);
  return out;
}

// ASSERT_TRUE needs a void function and leaves only this helper when it fails; the calling test
// goes on.
void LoadRuleText(const std::string& rules) {
  ASSERT_TRUE(tts::LoadRules(WriteDataFile("rules.nrl", rules)));
}

struct ContextCase {
  const char* rule;  // the one rule tried before the fallback "(X)=-"
  const char* word;
  bool matches;
};

// Every context symbol on the letter X: the rule gives "+" when it matches, the fallback "-".
TEST(LetterRules, ContextSymbols) {
  // Left contexts are read outwards from the parenthesis: in "]#(X)" on "AEX", '#' takes E and ']'
  // takes A, while "EEX" fails because ']' rejects E. The row "(X)*P" on "XP" shows that one P
  // satisfies both '*' and the literal after it. The rows with "b" and "bx" show that words are
  // upper-cased but rule contexts are not.
  const ContextCase cases[] = {
      {"#(X)=+", "AX", true},     {"#(X)=+", "BX", false},   {"#(X)=+", "X", false},
      {"%(X)=+", "XA", true},     {"%(X)=+", "AX", false},
      {"](X)=+", "OX", true},     {"](X)=+", "EX", false},
      {"_(X)=+", "X", true},      {"_(X)=+", "IX", true},    {"_(X)=+", "BX", false},
      {"|(X)=+", "NX", true},     {"|(X)=+", "LX", false},
      {"]#(X)=+", "AEX", true},   {"]#(X)=+", "EEX", false},
      {"B(X)=+", "BX", true},     {"b(X)=+", "BX", false},   {"B(X)=+", "bx", true},
      {"(X)#=+", "XA", true},     {"(X)#=+", "XB", false},   {"(X)#=+", "X", false},
      {"(X)%=+", "X", true},      {"(X)%=+", "XA", false},
      {"(X)&=+", "XM", true},     {"(X)&=+", "XP", false},
      {"(X)*=+", "XP", true},     {"(X)*=+", "XL", false},   {"(X)*=+", "X", false},
      {"(X)*P=+", "XP", true},
      {"(X)+=+", "XÉ", true},     {"(X)+=+", "XO", false},
      {"(X)[=+", "X", true},      {"(X)[=+", "XT", true},    {"(X)[=+", "XH", false},
      {"(X)[T=+", "XT", true},    {"(X)[=+", "XA", false},
      {"(X)\\E=+", "XE", true},   {"(X)\\E=+", "XSE", true}, {"(X)\\E=+", "XTE", false},
      {"(X)]=+", "X]", true},     {"(X)BA=+", "XBA", true},  {"(X)BA=+", "XB", false},
      {"(XY)=+", "XY", true},     {"(XY)=+", "X", false},
  };
  for (const auto& c : cases) {
    LoadRuleText(std::string(c.rule) + "|\n(X)=-\n");
    Lines out = Transcribe(c.word);
    ASSERT_FALSE(out.empty());
    // Letters other than X have no rule and give no output, so the first line is the result for X
    // even in a word like "AX".
    EXPECT_EQ(out.front(), c.matches ? "+" : "-") << c.rule << " on " << c.word;
  }
}

TEST(LetterRules, FirstMatchInFileOrderWins) {
  LoadRuleText("(A)=a\n(AO)=a&w\n(O)=o\n");
  EXPECT_EQ(Transcribe("AO"), (Lines{"a", "o", ""}));
  LoadRuleText("(AO)=a&w\n(A)=a\n");
  EXPECT_EQ(Transcribe("AO"), (Lines{"a", "w", ""}));
}

TEST(LetterRules, SibilantsByContext) {
  // The order carries the meaning: the general (S) must come last or it would hide the two
  // contextual rules. In "CASAS" the middle S stands between vowels and gives z, while the final
  // one fails the first rule and gives s2.
  LoadRuleText("#(S)#=z|\n(S)%=s2|\n(S)=s|\n(A)=a\n(O)=o\n(P)=p\n(C)=k\n");
  EXPECT_EQ(Transcribe("CASA"), (Lines{"k", "a", "z", "a", ""}));
  EXPECT_EQ(Transcribe("SAPO"), (Lines{"s", "a", "p", "o", ""}));
  EXPECT_EQ(Transcribe("CASAS"), (Lines{"k", "a", "z", "a", "s2", ""}));
}

TEST(LetterRules, StressMarkerAndSilentLetters) {
  LoadRuleText("; comment\n"
               "\n"
               "no parentheses=x\n"
               "()=empty centre\n"
               "(H)=|\n"
               "(C)=k\n"
               "(A)=a|ignored\n"
               "(S)=¨s\n"
               "(O)=o&¨w\n"
               "(U)=0123456789abcdef\n");
  EXPECT_EQ(Transcribe("A", 1), (Lines{">a", ""}));
  EXPECT_EQ(Transcribe("CASA", 0), (Lines{"k", "a", W("¨s"), "a", ""}));
  EXPECT_EQ(Transcribe("CASA", 4), (Lines{"k", "a", W("¨s"), ">a", ""}));
  // The stress marker goes in front of the whole output, ahead of the syllable mark. When a rule
  // has several outputs, as for O below, only the first gets it.
  EXPECT_EQ(Transcribe("CASA", 3), (Lines{"k", "a", W(">¨s"), "a", ""}));
  EXPECT_EQ(Transcribe("HACA", 1), (Lines{">a", "k", "a", ""}));  // H is silent, marker waits
  EXPECT_EQ(Transcribe("CO", 2), (Lines{"k", ">o", W("¨w"), ""}));
  EXPECT_EQ(Transcribe("XA"), (Lines{"a", ""}));                     // no rule: X is skipped
  EXPECT_EQ(Transcribe("U"), (Lines{"0123456789a", ""}));           // outputs are cut at 11
  EXPECT_EQ(Transcribe("ca", 2), (Lines{"k", ">a", ""}));           // a-z compared in upper case
}

TEST(LetterRules, MissingFileAndClearing) {
  LoadRuleText("(A)=a\n");
  EXPECT_FALSE(tts::LoadRules("/nonexistent/portug.nrl"));
  EXPECT_EQ(Transcribe("A"), Lines{""});
  // The failed load has already emptied the table, so rules are loaded again to give ClearRules
  // something to remove.
  LoadRuleText("(A)=a\n");
  tts::ClearRules();
  EXPECT_EQ(Transcribe("A", 1), Lines{""});
}

}  // namespace
