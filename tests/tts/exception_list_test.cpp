// The exceptions dictionary read from its file: entries, folding, repeated words and endings.
#include "tts/exception_list.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp1252.h"
#include "tests/tts/tts_fixture.h"

namespace {

TEST(ExceptionList, ReadsEntriesAndRespellsWithGivenEndings) {
  // The file mixes line ends and has an empty line and a word without '=', which gives no
  // respelling. An ending is one letter taken from the given set: "zetas" with "sm" is looked up
  // as "zeta" and gets its s back, while "bems" with "m" is left as it was.
  tts::TExceptionList list;
  ASSERT_TRUE(list.Load(WriteDataFile("list.exc", "zeta=zzz|note\r\nbem=beim\nzeta=other\n\nxis\n")));
  const struct { const char* word; const char* endings; const char* result; bool respelled; } cases[] = {
      {"zeta", "", "zzz", true},         // the respelling ends at '|'; the first of two entries wins
      {"zetas", "sm", "zzzs", true},     {"bems", "sm", "beims", true},
      {"bems", "m", "bems", false},      {"zetaz", "sm", "zetaz", false},
      {"xis", "sm", "xis", false},       {"", "sm", "", false},
  };
  for (const auto& c : cases) {
    std::string word = c.word;
    EXPECT_EQ(list.Respell(word, c.endings), c.respelled) << c.word;
    EXPECT_EQ(word, c.result) << c.word;
  }
}

TEST(ExceptionList, FoldsEachLineBeforeSortingAndKeepsItsEntriesWhenAFileIsMissing) {
  tts::TExceptionList list;
  ASSERT_TRUE(list.Load(WriteDataFile("fold.exc", "não=nau\nbom=bon\n"), platform::UpperCase1252));
  // A failed load must not empty the list: the lookups after it still use the first file.
  EXPECT_FALSE(list.Load("/nonexistent/list.exc"));
  std::string word = W("NÃOS");
  EXPECT_TRUE(list.Respell(word, "S"));
  EXPECT_EQ(word, "NAUS");
  // Folding was applied to the entries, not to the word looked up, so a lower-case "bom" does not
  // match "BOM".
  word = "bom";
  EXPECT_FALSE(list.Respell(word, ""));
}

}  // namespace
