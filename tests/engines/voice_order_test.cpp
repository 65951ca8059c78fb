/*
 * Checks the language ranking that puts Brazilian Portuguese first, other Portuguese next and the
 * rest last, and the reordering of a voice list built on it.
 */
#include "engines/voice_order.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(VoiceOrder, LanguageRanks) {
  // Case and "_" against "-" make no difference, but subtags count whole: "pt-bra" is only
  // Portuguese and "ptx" is neither.
  std::pair<const char*, int> cases[] = {
      {"pt-br", 0}, {"pt-BR", 0}, {"PT_br", 0}, {"pt-br-x-test", 0}, {"pt", 1}, {"pt-PT", 1},
      {"pt-pt", 1}, {"ptx", 2},   {"pt-bra", 1}, {"en", 2},         {"", 2},  {"br", 2},
  };
  for (const auto& [language, rank] : cases) EXPECT_EQ(engines::PortugueseRank(language), rank) << language;
}

TEST(VoiceOrder, BrazilianThenPortugueseThenTheRestKeepingTheirOrder) {
  std::vector<std::pair<std::string, std::string>> voices = {
      {"af", "af"}, {"pt1", "pt"}, {"en", "en-gb"}, {"br1", "pt-BR"}, {"de", "de"}, {"br2", "pt-br"}, {"pt2", "pt-pt"}};
  // Voices of equal rank must keep their order: br1 stays before br2.
  engines::OrderPortugueseFirst(voices, [](const auto& voice) { return voice.second; });
  std::vector<std::string> names;
  for (const auto& voice : voices) names.push_back(voice.first);
  EXPECT_EQ(names, (std::vector<std::string>{"br1", "br2", "pt1", "pt2", "af", "en", "de"}));
}

}  // namespace
