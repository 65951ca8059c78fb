/*
 * Checks how single phoneme lines are read, with no voice open. Describe turns a parsed line into
 * text, so that one table can compare kind, name, duration and pitch points together; lines that
 * must be refused are checked by their kind alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mbrola/phoneme_line.h"

namespace {

using mbrola::TLineKind;

std::string Describe(const mbrola::TPhonemeLine& line) {
  switch (line.kind) {
    case TLineKind::Nothing:
      return "nothing";
    case TLineKind::Flush:
      return "flush";
    case TLineKind::Malformed:
      return "malformed";
    case TLineKind::Phone:
      break;
  }
  // std::to_string prints six decimals and each pitch point follows as position/hertz, so "a2 64
  // 50 128" becomes "a2 64.000000 50.000000/128.000000".
  std::string text = line.phone.name + " " + std::to_string(line.phone.duration);
  for (const mbrola::TPitchPoint& p : line.phone.pitch)
    text += " " + std::to_string(p.position) + "/" + std::to_string(p.hertz);
  return text;
}

TEST(PhonemeLine, ReadsPhonesCommentsSilencesAndFlushes) {
  // Fractions such as 80.5 and 150.5 are exact in binary, so their printed decimals are exact too.
  // A duration of 0 and the positions 0 and 100 are still accepted.
  const std::pair<const char*, const char*> cases[] = {
      {"a 100", "a 100.000000"},
      {"a2 64 50 128", "a2 64.000000 50.000000/128.000000"},
      {"eh 80.5 0 100 100 150.5", "eh 80.500000 0.000000/100.000000 100.000000/150.500000"},
      {"_ 360", "_ 360.000000"},
      {"  u2\t48  50 128 ; end of the word\r", "u2 48.000000 50.000000/128.000000"},
      {"s 0", "s 0.000000"},
      {";menino", "nothing"},
      {"", "nothing"},
      {" \t\r", "nothing"},
      {"#", "flush"},
      {" # ; end of the utterance", "flush"},
  };
  for (const auto& [line, expected] : cases) EXPECT_EQ(Describe(mbrola::ReadPhonemeLine(line)), expected) << line;
}

TEST(PhonemeLine, RejectsMalformedLines) {
  // 1e999 is beyond the range of a double, so it belongs with nan and inf.
  const char* cases[] = {
      "a",              // no duration
      "a x",            // duration not a number
      "a 10x",          // number followed by letters
      "a -5",           // negative duration
      "a nan",          // not a finite number
      "a inf",
      "a 1e999",
      "a 60001",        // longer than a minute
      "a 100 50",       // position without pitch
      "a 100 50 x",
      "a 100 150 120",  // position beyond the phone
      "a 100 -1 120",
      "a 100 50 0",     // pitch not above zero
      "a 100 50 -120",
      "# 5",            // flush with something after it
  };
  for (const char* line : cases) EXPECT_EQ(mbrola::ReadPhonemeLine(line).kind, TLineKind::Malformed) << line;
}

}  // namespace
