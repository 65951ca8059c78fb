#pragma once
// The words of a text, counted, and the share of one text's words found in another.
//
// A word is a longest run of letters, combining marks and digits (Unicode categories L, M and N);
// characters a browser draws as nothing (soft hyphens, joiners, direction marks, variation
// selectors) join the letters around them, as the reader sees them; everything else separates
// words: blanks, the zero-width space, punctuation, symbols. Words are compared in their
// composed form (NFC) and with their letter case, so a decomposed "ação" is the same word as a
// composed one, while an upper-cased word is another word.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace recall {

using TWordCounts = std::unordered_map<std::string, std::size_t>;

// Adds the words of UTF-8 text; bytes that are no UTF-8 separate words.
void AddWords(std::string_view utf8, TWordCounts& counts);

// Whether every character of a word has a byte in Windows-1252.
bool FitsCp1252(std::string_view word);

struct TRecall {
  std::size_t Found = 0;  // book words found in the text, each as often as both hold it
  std::size_t Total = 0;  // book words counted
  std::vector<std::pair<std::string, std::size_t>> Missing;  // word and how many are missing, most first
  double Percent() const { return Total == 0 ? 100.0 : 100.0 * static_cast<double>(Found) / static_cast<double>(Total); }
};

// The share of the book's words that the text holds, as a multiset: a word written five times in
// the book and three times in the text counts three found of five. With cp1252Only, only book
// words that Windows-1252 can hold are counted.
TRecall Recall(const TWordCounts& book, const TWordCounts& text, bool cp1252Only);

}  // namespace recall
