/*
 * Tests the spelling of numbers in Portuguese. CardinalWords and OrdinalWords turn a value into
 * words, while ReadNumberAt works on text: it decides from the surrounding characters whether
 * digits form a cardinal, an ordinal, a grouped number or a digit-by-digit reading, and moves the
 * position past what it used. Trailing blanks in expected words are part of the result.
 */
#include <gtest/gtest.h>

#include "tests/tts/tts_fixture.h"
#include "tts/numbers.h"

namespace {

struct NumberCase {
  uint64_t value;
  const char* words;
};

TEST(NumberWords, CardinalsHaveTheirExactWords) {
  // The blank after "mil" or "milhão" remains when no lower group follows. The joining "e" appears
  // before a following group that is below 100 or a round hundred: 1100 gives "mil e cem" and 1200
  // "mil e duzentos", but 1230 gives "mil duzentos e trinta".
  const NumberCase cases[] = {
      {0, "zero"}, {1, "um"}, {14, "quatorze"}, {21, "vinte e um"}, {55, "cinqüenta e cinco"},
      {100, "cem"}, {101, "cento e um"}, {105, "cento e cinco"}, {110, "cento e dez"},
      {120, "cento e vinte"}, {999, "novecentos e noventa e nove"}, {1000, "mil "},
      {1001, "mil e um"}, {1100, "mil e cem"}, {1200, "mil e duzentos"},
      {1230, "mil duzentos e trinta"}, {2000, "dois mil "}, {21000, "vinte e um mil "},
      {1000000, "um milhão "}, {1000100, "um milhão e cem"}, {1001000, "um milhão e um mil "},
      {2500000, "dois milhões e quinhentos mil "},
      {12345678, "doze milhões trezentos e quarenta e cinco mil seiscentos e setenta e oito"},
      {1000000000, "um bilhão "}, {2000000000000, "dois trilhões "},
      {999999999999999, "novecentos e noventa e nove trilhões novecentos e noventa e nove bilhões "
                        "novecentos e noventa e nove milhões novecentos e noventa e nove mil "
                        "novecentos e noventa e nove"}};
  for (const auto& c : cases) EXPECT_EQ(tts::CardinalWords(c.value), W(c.words)) << c.value;
}

TEST(NumberWords, OrdinalsInBothGenders) {
  EXPECT_EQ(tts::OrdinalWords('f', 21), W("vigésima primeira"));
  EXPECT_EQ(tts::OrdinalWords('f', 70), W("septuagésima"));
  EXPECT_EQ(tts::OrdinalWords('m', 1999), W("milésimo nongentésimo nonagésimo nono"));
  EXPECT_EQ(tts::OrdinalWords('m', 480), W("quadrigentésimo octagésimo"));
  EXPECT_EQ(tts::OrdinalWords('m', 0), "zero");
  // Ordinals are formed up to 1999 here; 2000 falls back to the cardinal words, with their
  // trailing blank, and 0 falls back to "zero".
  EXPECT_EQ(tts::OrdinalWords('f', 2000), "dois mil ");
}

struct ReadCase {
  const char* text;
  const char* words;
  size_t next;  // 1-based position after the number
};

TEST(NumberWords, ReadNumberAtDecidesTheKindOfNumber) {
  // Leading zeros are read one by one. An ordinal written with plain letters needs its period, so
  // "1o" is just "um" with the letter left unread. A hyphen after the digits switches to single
  // digits. A period joins only groups of exactly three digits, so "3.14" and "1.0000" stop before
  // it. At most 15 digits are taken: the sixteenth stays for the next call, at position 16.
  const ReadCase cases[] = {
      {"0", "zero", 2},
      {"00", "zero zero", 3},
      {"007", "zero zero sete", 4},
      {"1000", "mil ", 5},
      {"1º", "primeiro", 3},
      {"2ª", "segunda", 3},
      {"3o. lugar", "terceiro", 4},
      {"4as.", "quartas", 5},
      {"1os.", "primeiros", 5},
      {"1999º", "milésimo nongentésimo nonagésimo nono", 6},
      {"2000º", "dois mil ", 6},
      {"1ou", "um", 2},
      {"1o", "um", 2},
      {"5-", " cinco traço", 3},
      {"3333-4444", " três três três três traço quatro quatro quatro quatro", 10},
      {"1.000", "mil ", 6},
      {"1.000 reais", "mil ", 6},
      {"12.345.678", "doze milhões trezentos e quarenta e cinco mil seiscentos e setenta e oito", 11},
      {"3.14", "três", 2},
      {"1.0000", "um", 2},
      {"1234567890123456", "cento e vinte e três trilhões quatrocentos e cinqüenta e seis bilhões "
                           "setecentos e oitenta e nove milhões doze mil trezentos e quarenta e cinco",
       16},
      {"7 º", "sete", 2},
  };
  for (const auto& c : cases) {
    // The expected positions count characters of the converted text, where the ordinal sign takes
    // one: "1º" ends at 3.
    std::string text = W(c.text);
    size_t pos = 1;
    EXPECT_EQ(tts::ReadNumberAt(text, pos), W(c.words)) << c.text;
    EXPECT_EQ(pos, c.next) << c.text;
  }
}

TEST(NumberWords, ReadsFromTheMiddleOfAText) {
  std::string text = "casa 42, rua";
  // Position 6 is the digit 4; the two digits take 6 and 7, leaving 8 at the comma.
  size_t pos = 6;
  EXPECT_EQ(tts::ReadNumberAt(text, pos), "quarenta e dois");
  EXPECT_EQ(pos, 8u);
}

}  // namespace
