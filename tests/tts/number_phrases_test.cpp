/*
 * Checks how numbers and sums of money in Portuguese text are turned into words. Each case also
 * fixes where reading must stop, so a reading that takes in too much or too little fails even when
 * its words are right.
 */
#include <gtest/gtest.h>

#include "tests/tts/tts_fixture.h"
#include "tts/number_phrases.h"

namespace {

// Where one reading of a digit run ends and another begins.
TEST(NumberPhrases, TheContextChoosesTheReading) {
  // Positions count from 1 and end on the first character left unread: 3/4 fills 1 to 3, so end is
  // 4. A following noun can settle the gender without being consumed: 2 ruas gives duas but stops
  // at 2.
  const struct { const char* text; const char* words; size_t end; } cases[] = {
      {"3/4 x", "três quartos", 4},
      {"03/04 x", "três de abril", 6},
      {"31/12/99", "trinta e um de dezembro de noventa e nove", 9},
      {"32/12/1999", "trinta e dois", 3},
      {"1/2 quilo", "meio", 4},
      {"1/2 hora", "meia", 4},
      {"8:00h", "oito horas", 6},
      {"3:16", "três", 2},
      {"123/2020", "cento e vinte e três barra dois mil e vinte", 9},
      {"25:00", "vinte e cinco", 3},
      {"0h", "zero hora", 3},
      {"14h05min", "quatorze e cinco", 9},
      {"14hs", "quatorze", 3},
      {"2 dias", "dois", 2},
      {"2 ruas", "duas", 2},
      {"1 irmã", "uma", 2},
      {"2 problemas", "dois", 2},
      {"201 mil casas", "duzentas e uma", 4},
      {"2 milhões de casas", "dois", 2},
      {"1,5 h", "um vírgula cinco horas", 6},
      {"1 h", "uma hora", 4},
      {"10 %", "dez por cento", 5},
      {"10 ms", "dez", 3},
      {"3.º", "terceiro", 4},
      {"3.ª", "terceira", 4},
  };
  for (const auto& c : cases) {
    size_t pos = 1;
    EXPECT_EQ(tts::ReadNumberPhrase(W(c.text), pos), W(c.words)) << c.text;
    EXPECT_EQ(pos, c.end) << c.text;
  }
}

TEST(NumberPhrases, SumsOfMoney) {
  // Ends count Windows-1252 bytes, where the pound sign is one, so £ 1 ends at 4. Without an
  // amount the position stays at 1.
  const struct { const char* text; const char* words; size_t end; } cases[] = {
      {"R$ 0,01", "um centavo", 8},
      {"R$ 1,01", "um real e um centavo", 8},
      {"R$ 2,00", "dois reais", 8},
      {"R$1.000.000,00", "um milhão de reais", 15},
      {"R$ 3 mil", "três mil reais", 9},
      {"US$ 2,5 milhões", "dois dólares", 6},
      {"£ 1", "uma libra", 4},
      {"R$ x", "", 1},
      {"R$", "", 1},
  };
  for (const auto& c : cases) {
    size_t pos = 1;
    EXPECT_EQ(tts::ReadMoneyAt(W(c.text), pos), W(c.words)) << c.text;
    EXPECT_EQ(pos, c.end) << c.text;
  }
}

}  // namespace
