#pragma once
// The order in which system voices are numbered from 1: Brazilian Portuguese first, then the other
// Portuguese voices, then the rest in the order they came, so that voice 1 (which out-of-range
// numbers fall back to) speaks the program's language.
#include <algorithm>
#include <string_view>
#include <vector>

namespace engines {

// 0 for Brazilian Portuguese ("pt-BR", "pt_br" ...), 1 for other Portuguese ("pt", "pt-PT"), 2 else.
int PortugueseRank(std::string_view language);

template <typename Voice, typename LanguageOf>
void OrderPortugueseFirst(std::vector<Voice>& voices, LanguageOf language_of) {
  std::stable_sort(voices.begin(), voices.end(), [&](const Voice& a, const Voice& b) {
    return PortugueseRank(language_of(a)) < PortugueseRank(language_of(b));
  });
}

}  // namespace engines
