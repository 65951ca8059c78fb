/*
 * Checks the prosody step: loading a sectioned configuration, splitting text into tokens, tagging
 * them with two-character classes and choosing three-digit levels from the tags. The configuration
 * is state shared by free functions, so each fixture test loads its own before querying it. Errors
 * reach the tests through a message handler.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/tts/tts_fixture.h"
#include "tts/prosody.h"

namespace {

using Lines = std::vector<std::string>;

class Prosody : public ::testing::Test {
 protected:
  void SetUp() override {
    tts::SetProsodyMessageHandler([this](const std::string& text) { messages.push_back(text); });
  }
  // The handler captures this fixture, so it must be removed before the fixture is destroyed.
  void TearDown() override { tts::SetProsodyMessageHandler(nullptr); }
  bool Load(const std::string& utf8Text) {
    // Keeps only this load's messages, so cases loaded in a loop don't see earlier ones.
    messages.clear();
    return tts::LoadProsodyConfig(WriteDataFile("prosody.pro", utf8Text));
  }
  Lines messages;
};

TEST_F(Prosody, SectionsAreFoundInAnyOrder) {
  ASSERT_TRUE(Load("[PROSÓDIA]\n"
                   "hertz=200\n"
                   "tabhertz=0, 10,20,30,40,50,60,70,80,90\n"
                   "|xx|..=?31\n"
                   "[fim]\n"
                   "  [DURAÇÃO]  \n"
                   "* comment\n"
                   "a=110\n"
                   "A=70\n"
                   "tx = 120\n"
                   "[CHAVES]\n"
                   "; comment\n"
                   "que=cj\n"
                   "às=prx\n"));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(tts::PhonemeDuration("a"), 110);
  EXPECT_EQ(tts::PhonemeDuration("A"), 70);  // phoneme names keep their case
  EXPECT_EQ(tts::PhonemeDuration("tx"), 120);
  EXPECT_EQ(tts::PhonemeDuration("zz"), 100);
  // Lookup ignores case, and the class comes back in capitals.
  EXPECT_EQ(tts::KeyWordClass("Que"), "CJ");
  EXPECT_EQ(tts::KeyWordClass(W("ÀS")), "PR");  // class cut to two characters
  EXPECT_EQ(tts::KeyWordClass("casa"), "");
  EXPECT_EQ(tts::BaseHertz(), 200);
  EXPECT_EQ(tts::HertzPercent(0), 0);
  EXPECT_EQ(tts::HertzPercent(9), 90);
}

TEST_F(Prosody, ErrorsAreReportedWithTheirMessages) {
  struct Case {
    const char* file;
    bool loads;
    const char* message;
  };
  // All three sections are required, and [chaves] in small letters counts as missing. A line
  // without = makes the load fail, while a duration that is not a number is reported but the load
  // still succeeds.
  const Case cases[] = {
      {"[CHAVES]\n[PROSÓDIA]\n", false, "Duração dos difones errada ou ausente"},
      {"[DURAÇÃO]\n[chaves]\n[PROSÓDIA]\n", false, "Prosódia: palavras chaves ausentes"},
      {"[DURAÇÃO]\n[CHAVES]\n", false, "Prosódia: especificações ausentes"},
      {"[DURAÇÃO]\nab\n[CHAVES]\n[PROSÓDIA]\n", false, "Configuração da prosódia: fonema errado: ab"},
      {"[DURAÇÃO]\n[CHAVES]\ncasa\n[PROSÓDIA]\n", false,
       "Configuração da prosódia: chave errada: casa"},
      {"[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n|xx|\n", false,
       "Configuração da prosódia: chave errada: |xx|"},
      {"[DURAÇÃO]\na=abc\n[CHAVES]\n[PROSÓDIA]\n", true,
       "Configuração da prosódia: fonema errado: a=abc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Load(c.file), c.loads) << c.file;
    EXPECT_EQ(messages, Lines{W(c.message)}) << c.file;
  }
  EXPECT_EQ(tts::PhonemeDuration("a"), 100);  // the bad value of the last file

  messages.clear();
  EXPECT_FALSE(tts::LoadProsodyConfig("/nonexistent/portug.pro"));
  EXPECT_EQ(messages, Lines{W("Configuração da prosódia não foi achada")});
}

TEST_F(Prosody, MarkPhrasesTagsTokensAndBoundaries) {
  ASSERT_TRUE(Load("[DURAÇÃO]\n[CHAVES]\ntudo=qu\n[PROSÓDIA]\n"));
  // A question whose first or second word is a question word ends in class Q?, any other in ??.
  EXPECT_EQ(tts::MarkPhrases("Bom dia. Tudo bem? E tudo? Bem tudo?"),
            (Lines{"[--]", "[XX]Bom", "[XX]dia", "[..].", "[--]", "[QU]Tudo", "[XX]bem", "[Q?]?",
                   "[--]", "[XX]E", "[QU]tudo", "[Q?]?", "[--]", "[XX]Bem", "[QU]tudo", "[Q?]?",
                   "[--]"}));
  // Here tudo is the fourth word, too late to give Q?.
  EXPECT_EQ(tts::MarkPhrases("Bom dia e tudo?"),
            (Lines{"[--]", "[XX]Bom", "[XX]dia", "[XX]e", "[QU]tudo", "[??]?", "[--]"}));
  // The three dots become one .- token that closes the sentence, hence the [--] after it. The
  // hyphen inside a word is also tagged [--] but keeps its text.
  EXPECT_EQ(tts::MarkPhrases("Ah... guarda-chuva, (sim)!"),
            (Lines{"[--]", "[XX]Ah", "[.-].", "[--]", "[XX]guarda", "[--]-", "[XX]chuva", "[,,],",
                   "[((](", "[XX]sim", "[))])", "[!!]!", "[--]"}));
  EXPECT_EQ(tts::MarkPhrases(""), Lines{"[--]"});
  EXPECT_EQ(tts::MarkPhrases("   "), Lines{"[--]"});
}

TEST_F(Prosody, SpecificationsChooseTheLevels) {
  // A ? takes the last digit of the previous token's level: 357 ends in 7, so belo gets 731, whose
  // 1 makes the full stop 199. Bom also fits the plain |XX| line but takes the earlier 577. The
  // outer [--] tokens fit no line and get 555.
  ASSERT_TRUE(Load("[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n"
                   "|XX|..=?31\n"
                   "--|XX|=577\n"
                   "|XX|=357\n"
                   "|..|=?99\n"));
  EXPECT_EQ(tts::ApplyProsodySpecs({"[--]", "[XX]Bom", "[XX]dia", "[XX]belo", "[..].", "[--]"}),
            (Lines{"555|", "577|Bom", "357|dia", "731|belo", "199|.", "555|"}));
}

TEST_F(Prosody, WithoutSpecificationsEveryTokenIsLevel555) {
  ASSERT_TRUE(Load("[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n"));
  EXPECT_EQ(tts::ApplyProsodySpecs({"[--]", "[XX]casa", "[,,],"}),
            (Lines{"555|", "555|casa", "555|,"}));
}

TEST_F(Prosody, AQuestionMarkInTheFirstTokenStartsAtFive) {
  // The empty pattern fits both tokens. The first has no predecessor, so ? becomes 5, and the 3
  // ending 513 opens 313.
  ASSERT_TRUE(Load("[DURAÇÃO]\n[CHAVES]\n[PROSÓDIA]\n||=?13\n"));
  EXPECT_EQ(tts::ApplyProsodySpecs({"[--]", "[XX]a"}), (Lines{"513|", "313|a"}));
}

TEST(NextToken, SkipsBlanksAndFlagsPunctuation) {
  std::string text = "  ola .... ;";
  size_t pos = 1;
  bool punctuation = true;
  EXPECT_EQ(tts::NextToken(text, pos, punctuation), "ola");
  EXPECT_FALSE(punctuation);
  EXPECT_EQ(tts::NextToken(text, pos, punctuation), ".-");
  EXPECT_TRUE(punctuation);
  // The four dots fill positions 7 to 10 and are taken as one token.
  EXPECT_EQ(pos, 11u);
  EXPECT_EQ(tts::NextToken(text, pos, punctuation), ";;");
  EXPECT_EQ(tts::NextToken(text, pos, punctuation), "");
}

}  // namespace
