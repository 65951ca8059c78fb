#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "tests/tts/tts_fixture.h"
#include "platform/cp1252.h"
#include "tts/byte_class.h"
#include "tts/front_end.h"
#include "tts/normalizer.h"
#include "tts/prosody.h"
#include "tts/timing.h"
#include "tts/transcription.h"

namespace {

using Lines = std::vector<std::string>;

// The language files the build installs for the engine.
class LanguageData : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string base = std::string(LIVRAUD_BINARY_DIR) + "/share/audira/tarlatts/portug";
    Lines messages;
    tts::SetProsodyMessageHandler([&](const std::string& text) { messages.push_back(text); });
    ASSERT_TRUE(tts::LoadProsodyConfig(base + ".pro"));
    tts::SetProsodyMessageHandler(nullptr);
    // A load can succeed and still report a bad duration value, so the return value alone is not
    // enough: the message list has to be empty as well.
    EXPECT_EQ(messages, Lines{});
    ASSERT_TRUE(tts::LoadLexicon(base + ".nrl", base + ".exc"));
    ASSERT_TRUE(tts::LoadAbbreviations(base + ".abr"));
    ASSERT_TRUE(tts::LoadDiphoneList(base + ".dfn"));
  }

  static Lines Phonemes(const char* utf8Text) { return tts::RunFrontEnd(W(utf8Text), "phonemes"); }

  // The phonemes of one word, joined by blanks, without the syllable marks.
  static std::string WordPhonemes(const char* word) {
    std::string joined;
    for (const std::string& entry : Phonemes(word)) {
      // Testing for an empty entry first keeps entry[0] valid. Entries starting with ';' or '_'
      // are dropped, so only sounding phonemes reach the comparison; the stress mark '>' stays and
      // is part of the expected text.
      if (entry.empty() || entry[0] == ';' || entry[0] == '_') continue;
      std::string name = entry;
      std::erase(name, '\xA8');
      joined += (joined.empty() ? "" : " ") + name;
    }
    return joined;
  }
};

TEST_F(LanguageData, WordsOfBrazilianPortuguese) {
  const std::pair<const char*, const char*> cases[] = {
      {"casa", "k >a z a2"},          {"carro", "k >a rr u2"},        {"caro", "k >a r u2"},
      {"rato", "rr >a t u2"},         {"honra", ">on rr a2"},         {"porta", "p >oh r2 t a2"},
      {"mar", "m >a r2"},             {"dia", "dj >i a2"},            {"tarde", "t >a r2 dj i2"},
      {"gente", "j >en tx i2"},       {"chuva", "x >u v a2"},         {"filho", "f >i lh u2"},
      {"banho", "b >a2 nh u2"},       {"cama", "k >a2 m a2"},         {"mão", "m >an w"},
      {"mãe", "m >an y"},             {"põe", "p >on y"},             {"bem", "b >en y"},
      {"homem", ">o m en y"},           {"jardim", "j a r2 dj >in"},    {"papel", "p a p >eh w"},
      {"alto", ">a w t u2"},          {"quase", "k w >a z i2"},       {"queijo", "k >e y j u2"},
      {"guerra", "g >eh rr a2"},       {"água", ">a g w a2"},          {"nascer", "n a s >e r2"},
      {"mesmo", "m >e z m u2"},       {"exame", "e z >a2 m i2"},      {"café", "k a f >eh"},
      {"avô", "a v >o"},              {"avó", "a v >oh"},             {"ontem", ">on t en y"},
      {"cantam", "k >an t an w"},     {"falam", "f >a l an w"},       {"pai", "p >a y"},
      // final -ém, x by its neighbours, qu and gu said with their u, a glide after the stress,
      // a stressed verb before a clitic, loan words
      {"também", "t an b >en y"},     {"parabéns", "p a r a b >en y s2"},
      {"próximo", "p r >oh s i m u2"}, {"auxílio", "a w s >i l y u2"},
      {"táxi", "t >a k s i"},         {"sexo", "s >eh k s u2"},       {"puxa", "p >u x a2"},
      {"cinquenta", "s in k w >en t a2"}, {"linguiça", "l in g w >i s a2"},
      {"queijo", "k >e y j u2"},      {"veio", "v >e y u2"},          {"ideia", "i d >eh y a2"},
      {"praia", "p r >a y a2"},       {"dá-lo", "d >a l u2"},         {"site", "s >a y tx i"},
      {"software", "s oh f i t w >eh r2"}, {"email", "i m >e y u2"},
  };
  for (const auto& [word, phonemes] : cases) EXPECT_EQ(WordPhonemes(word), phonemes) << word;
}

// The judged list of common words with a stressed e or o: the stressed phoneme of at least 98 %
// of them has the quality written beside the word.
TEST_F(LanguageData, StressedVowelsOfCommonWordsAreOpenOrClosedAsBraziliansSayThem) {
  const std::map<std::string, std::string> kPhonemeOf = {
      {"ê", "e"}, {"é", "eh"}, {"ô", "o"}, {"ó", "oh"}};
  std::ifstream list(std::string(LIVRAUD_SOURCE_DIR) + "/tests/tts/judged/vogais_tonicas.txt");
  int words = 0;
  std::vector<std::string> wrong;
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string word, quality;
    fields >> word >> quality;
    ++words;
    std::string stressed;
    for (const std::string& entry : Phonemes(word.c_str()))
      if (!entry.empty() && entry[0] == '>') stressed = entry.substr(1);
    std::erase(stressed, '\xA8');
    if (stressed != kPhonemeOf.at(quality)) wrong.push_back(word + " " + stressed);
  }
  ASSERT_GE(words, 300);
  EXPECT_LE(wrong.size() * 50, static_cast<size_t>(words)) << ::testing::PrintToString(wrong);
}

// The judged words whose reading the letters alone do not settle: each gets the phonemes written
// beside it.
TEST_F(LanguageData, WordsTheLettersDoNotSettleAreReadAsWritten) {
  std::ifstream list(std::string(LIVRAUD_SOURCE_DIR) + "/tests/tts/judged/pronuncia.txt");
  int words = 0;
  std::vector<std::string> wrong;
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t arrow = line.find(" => ");
    ASSERT_NE(arrow, std::string::npos) << line;
    ++words;
    const std::string read = WordPhonemes(line.substr(0, arrow).c_str());
    if (read != line.substr(arrow + 4)) wrong.push_back(line + "  <-  " + read);
  }
  ASSERT_GE(words, 45);
  EXPECT_EQ(wrong, std::vector<std::string>{});
}

// The words of a text, in lower case, joined by one blank: letters and the hyphens inside words.
std::string WordsOf(const std::string& text) {
  std::string words, word;
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    const bool innerHyphen = c == '-' && !word.empty() && i + 1 < text.size() && tts::IsLetter(text[i + 1]);
    if (tts::IsLetter(c) || innerHyphen) {
      word += c;
    } else if (!word.empty()) {
      words += (words.empty() ? "" : " ") + platform::LowerCase1252(word);
      word.clear();
    }
  }
  return words;
}

// The judged book sentences: the normaliser gives each the words written beside it.
TEST_F(LanguageData, BookSentencesAreReadAsABrazilianReaderReadsThem) {
  std::ifstream list(std::string(LIVRAUD_SOURCE_DIR) + "/tests/tts/judged/frases.txt");
  std::map<std::string, std::vector<std::string>> wrong;
  std::map<std::string, int> sentences;
  std::string group;
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      group = line;
      continue;
    }
    const size_t arrow = line.find(" => ");
    ASSERT_NE(arrow, std::string::npos) << line;
    ++sentences[group];
    const std::string read = WordsOf(tts::NormalizeText(W(line.substr(0, arrow).c_str())));
    if (read != WordsOf(W(line.substr(arrow + 4).c_str())))
      wrong[group].push_back(line + "  <-  " + platform::Cp1252ToUtf8(read));
  }
  int total = 0;
  for (const auto& [name, count] : sentences) total += count;
  ASSERT_GE(total, 150);
  for (const auto& [name, lines] : wrong)
    ADD_FAILURE() << name << ": " << lines.size() << " of " << sentences[name] << " read otherwise\n"
                  << ::testing::PrintToString(lines);
}

// Every phoneme the rules produce has its own duration and every neighbour pair is a diphone of
// the voice: a text then needs no fillers at all.
TEST_F(LanguageData, ThePhonemesOfATextAreAllKnownToTheVoice) {
  const char* text =
      "No dia 21 de abril de 1792, Tiradentes foi enforcado no Rio de Janeiro. O Sr. Silva "
      "chegou às 10h30 com R$ 1.500,00 e disse: \"Quem é você?\" Ninguém respondeu... A casa "
      "amarela, com janelas azuis, ficava à beira do mar; lá, os pássaros cantavam alegres! "
      "Guardou o guarda-chuva (molhado) e foi ao cinema ver o filme nº 3.";
  const Lines phonemes = Phonemes(text);
  std::set<std::string> unknown;
  for (std::string entry : phonemes) {
    if (entry.empty() || entry[0] == ';') continue;
    // Durations are looked up under the bare phoneme name, so the stress and syllable marks have
    // to go first; with them left on, a known phoneme would look unknown.
    std::erase(entry, '>');
    std::erase(entry, '\xA8');
    // PhonemeDuration answers 100 for a name it does not have, which makes 100 the sign of an
    // unknown phoneme. A phoneme listed with exactly 100 would be reported too; only the pause "_"
    // is exempt.
    if (tts::PhonemeDuration(entry) == 100 && entry != "_") unknown.insert(entry);
  }
  EXPECT_EQ(unknown, std::set<std::string>{});
  // The factors 1.0 and 0.8 are those of pitch 0 and rate 0. A filler is recognised by its line
  // starting with "_ 50".
  for (const std::string& line : tts::BuildMbrolaLines(phonemes, 1.0, 0.8))
    EXPECT_NE(line.substr(0, 5), "_ 50") << "a filler was needed";
}

// Each stage's lines are those of its own function applied to the lines of the stage before it.
TEST_F(LanguageData, TheFrontEndRunsItsStagesInOrderUpToTheOneAskedFor) {
  const std::string text = W("O Sr. Silva chegou às 10h30, com R$ 1.500,00!");
  // The two factors differ from each other and from the neutral 1.0 and 0.8, so swapped or ignored
  // factors would change the "mbrola" lines.
  const tts::TVoiceFactors factors{.Pitch = 2.0, .Duration = 0.6};
  const std::string normalized = tts::NormalizeText(text);
  const Lines marked = tts::MarkPhrases(normalized);
  const Lines levels = tts::ApplyProsodySpecs(marked);
  const Lines phonemes = tts::TranscribeTokens(levels);
  tts::BuildMbrolaLines({""}, 1.0, 1.0);  // no phoneme carried over into the lines
  const struct { const char* stage; Lines lines; } cases[] = {
      {"normalized", {normalized}},
      {"phrases", marked},
      {"levels", levels},
      {"phonemes", phonemes},
      {"mbrola", tts::BuildMbrolaLines(phonemes, factors.Pitch, factors.Duration)},
      {"wave", {}},
  };
  for (const auto& c : cases) {
    // BuildMbrolaLines keeps a phoneme from one call to the next. Building the table above left
    // one behind, so each case starts from a cleared state; otherwise the "mbrola" lines could
    // begin differently from the expected ones.
    tts::BuildMbrolaLines({""}, 1.0, 1.0);
    EXPECT_EQ(tts::RunFrontEnd(text, c.stage, factors), c.lines) << c.stage;
  }
}

}  // namespace
