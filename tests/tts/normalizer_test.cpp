/*
 * Checks how written Portuguese becomes speakable words: numbers, symbols, abbreviations, acronyms
 * and spelled letters. The fixture loads a small abbreviation file before each test, and the cases
 * compare complete results, including doubled blanks. Lower-level lookups, the word reader and the
 * character names are also tested directly, which helps tell a table error from a normalizing
 * error.
 */
#include <gtest/gtest.h>

#include "tests/tts/tts_fixture.h"
#include "tts/character_names.h"
#include "tts/normalizer.h"

namespace {

class Normalizer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Several lines are there for one check each: blanks around '=' are trimmed, the second "Sr"
    // must lose to the first, and "[Siglas]" switches from abbreviations to acronyms.
    ASSERT_TRUE(tts::LoadAbbreviations(WriteDataFile("abbreviations.abr",
                                                     "; títulos\n"
                                                     "  sr = senhor  \n"
                                                     "\n"
                                                     "pág=página\n"
                                                     "Sr=sir\n"
                                                     "linha sem igual\n"
                                                     "a.C.=antes de Cristo\n"
                                                     "d=dom/dona\n"
                                                     "[Siglas]\n"
                                                     "ONU=ónu\n")));
  }
};

struct TextCase {
  const char* text;
  const char* normalized;
};

// A lone character is named, so "?" becomes a word, while "Fim." keeps its dot. Number words bring
// their own blanks: "pág. 5" yields two before "cinco" and one after. The dot of an abbreviation
// is dropped before more text or a comma but stays at the end of the text, and "Sr.Silva", with no
// blank, is not expanded.
TEST_F(Normalizer, TextsBecomeWords) {
  const TextCase cases[] = {
      {"b", "bê"},
      {"%", "porcento"},
      {"?", "interrogação"},
      {"5", "cinco"},
      {"à", "A grave"},
      {"À", "A grave"},
      {"€", ""},
      {"-5", "menos  cinco "},
      {"casa - azul", "casa , azul"},
      {"guarda-chuva", "guarda-chuva"},
      {"R$ 10", " dez reais "},
      {"3,5", " três vírgula cinco "},
      {"1,2,3", " um vírgula dois vírgula três "},
      {"3.14", " três ponto quatorze "},
      {"Sr. Silva", "senhor Silva"},
      {"pág. 5", "página  cinco "},
      {"o Sr.", "o senhor."},
      {"o Sr., e", "o senhor, e"},
      {"Sr.Silva", "Sr ponto Silva"},
      {"RJ. casa", " érre jóta. casa"},
      {"FGTS", " éfe jê tê ésse"},
      {"...", "... "},
      {"casa.azul", "casa ponto azul"},
      {"Fim.", "Fim."},
      {"a\tb\r\nc", "a bê  sê"},
      {"@ # ~", " arrôba   sustenido   til "},
      {"21ª vez", " vigésima primeira  vez"},
      {"x²", " xis elevado ao quadrado "},
      {"C3PO", "  sê três PO"},
  };
  for (const auto& c : cases) EXPECT_EQ(tts::NormalizeText(W(c.text)), W(c.normalized)) << c.text;
}

TEST_F(Normalizer, AbbreviationsFollowTheFileFormat) {
  EXPECT_EQ(tts::LookupAbbreviation("SR"), "senhor");  // first entry of a key wins
  EXPECT_EQ(tts::LookupAbbreviation(W("PÁG")), W("página"));
  EXPECT_EQ(tts::LookupAbbreviation(""), "linha sem igual");  // a line without '='
  EXPECT_EQ(tts::LookupAbbreviation("rua"), "");
  // Kept last because a failed load empties the table; SetUp fills it again for the next test.
  EXPECT_FALSE(tts::LoadAbbreviations("/nonexistent/portug.abr"));
  EXPECT_EQ(tts::LookupAbbreviation("SR"), "");  // the failed load emptied the table
}

// Entries with a dot inside match as written, "masculine/feminine" follows the name after it,
// and acronyms after "[siglas]" match only in capitals, the others read by their letters.
TEST_F(Normalizer, AbbreviationPhrasesGendersAndAcronyms) {
  // "a.C." at the end of the text also supplies the final dot, and "a.Cidade" does not match
  // because the word goes on. OTAN, absent from the table, becomes a lower-case word, whereas IBGE
  // is spelled. Text entirely in capitals is left as it is.
  const TextCase cases[] = {
      {"em 753 a.C. houve", "em  setecentos e cinqüenta e três  antes de Cristo houve"},
      {"no ano 753 a.C.", "no ano  setecentos e cinqüenta e três  antes de Cristo."},
      {"a.Cidade", "a ponto Cidade"},
      {"D. Pedro", "dom Pedro"},
      {"D. Maria", "dona Maria"},
      {"a ONU e a OTAN", "a ónu e a otan"},
      {"a onu", "a onu"},
      {"o IBGE", "o  i bê jê é"},
      {"o PT", "o  pê tê"},
      {"o DNA", "o   dê êne á"},
      {"O FIM DA ONU", "O FIM DA ONU"},
      {"um grito: ATENÇÃO, CUIDADO", "um grito: atenção, cuidado"},
  };
  for (const auto& c : cases) EXPECT_EQ(tts::NormalizeText(W(c.text)), W(c.normalized)) << c.text;
  // Abbreviations and acronyms are looked up separately, so neither lookup finds the other's
  // entries.
  EXPECT_EQ(tts::LookupAbbreviation("ONU"), "");
  EXPECT_EQ(tts::LookupAcronym("ONU"), W("ónu"));
  EXPECT_EQ(tts::LookupAcronym("SR"), "");
}

TEST_F(Normalizer, ReadWordAtSpellsWordsWithoutVowels) {
  std::string text = "CPF. Sr. casa-azul";
  // Positions count from 1, and the call moves pos just past the word: CPF fills 1 to 3, so pos
  // becomes 4. At the end of the 18-character text it becomes 19.
  size_t pos = 1;
  EXPECT_EQ(tts::ReadWordAt(text, pos), W("  sê pê éfe"));
  EXPECT_EQ(pos, 4u);
  pos = 6;
  EXPECT_EQ(tts::ReadWordAt(text, pos), "Sr");
  EXPECT_EQ(pos, 8u);
  pos = 10;
  EXPECT_EQ(tts::ReadWordAt(text, pos), "casa-azul");
  EXPECT_EQ(pos, 19u);
}

TEST(CharacterNames, CoverTheThreeTablesAndTheLowerCaseAccents) {
  // The leading blank belongs to the name itself, which is why spelling CPF starts with two
  // blanks.
  EXPECT_EQ(tts::CharacterName('C'), W(" sê"));
  EXPECT_EQ(tts::CharacterName('\\'), "raiz");
  EXPECT_EQ(tts::CharacterName('\xA7'), W("parágrafo"));
  EXPECT_EQ(tts::CharacterName('\xD7'), "vezes");
  // A lower-case accented letter gets the name of its capital; characters without a name give an
  // empty string.
  EXPECT_EQ(tts::CharacterName('\xE7'), W("Cê cedilha"));
  EXPECT_EQ(tts::CharacterName('\xFD'), "");
  EXPECT_EQ(tts::CharacterName('\xA0'), "");
  EXPECT_EQ(tts::CharacterName('\t'), "");
}

}  // namespace
