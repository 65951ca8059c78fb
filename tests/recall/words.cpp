/*
 * Splits UTF-8 text into counted words and compares two such counts. AddWords walks the text by
 * code point and files each run of word characters under its composed form; Recall then takes the
 * smaller of the two counts for each book word. Both sides have to be counted by AddWords, as
 * their keys are compared byte for byte.
 */
#include "tests/recall/words.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "platform/cp1252.h"

namespace recall {

namespace {

bool IsWordCharacter(UChar32 c) { return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0; }

std::string Composed(std::string_view word) {
  // ASCII text is already in NFC, so most plain words skip ICU. If ICU reports an error, the word
  // is counted as written.
  if (std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(word);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return std::string(word);
  icu::UnicodeString composed = nfc->normalize(
      icu::UnicodeString::fromUTF8(icu::StringPiece(word.data(), static_cast<int32_t>(word.size()))), status);
  if (U_FAILURE(status)) return std::string(word);
  std::string out;
  composed.toUTF8String(out);
  return out;
}

}  // namespace

void AddWords(std::string_view utf8, TWordCounts& counts) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto size = static_cast<int32_t>(utf8.size());
  int32_t wordStart = -1;
  auto endWord = [&](int32_t end) {
    if (wordStart >= 0) ++counts[Composed(utf8.substr(static_cast<std::size_t>(wordStart), static_cast<std::size_t>(end - wordStart)))];
    wordStart = -1;
  };
  for (int32_t i = 0; i < size;) {
    const int32_t start = i;
    UChar32 c;
    // Moves i past the sequence and sets c negative when it is ill-formed. In "ab\xFFcd" the bad
    // byte at 2 ends "ab", and "cd" starts at 3.
    U8_NEXT(bytes, i, size, c);
    if (c >= 0 && IsWordCharacter(c)) {
      if (wordStart < 0) wordStart = start;
    } else {
      endWord(start);
    }
  }
  endWord(size);
}

bool FitsCp1252(std::string_view word) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(word.data());
  const auto size = static_cast<int32_t>(word.size());
  for (int32_t i = 0; i < size;) {
    UChar32 c;
    U8_NEXT(bytes, i, size, c);
    // '\0' is passed as the answer for a character without a byte, so a NUL in the word is refused
    // too, as are ill-formed bytes.
    if (c <= 0 || platform::Cp1252Byte(static_cast<char32_t>(c), '\0') == '\0') return false;
  }
  return true;
}

TRecall Recall(const TWordCounts& book, const TWordCounts& text, bool cp1252Only) {
  TRecall recall;
  for (const auto& [word, count] : book) {
    if (cp1252Only && !FitsCp1252(word)) continue;
    const auto inText = text.find(word);
    const std::size_t found = inText == text.end() ? 0 : std::min(count, inText->second);
    recall.Total += count;
    recall.Found += found;
    if (found < count) recall.Missing.emplace_back(word, count - found);
  }
  // The map has no fixed order, so ties are settled by the word to give the same list each time.
  std::sort(recall.Missing.begin(), recall.Missing.end(),
            [](const auto& a, const auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
  return recall;
}

}  // namespace recall
