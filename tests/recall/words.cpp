/*
 * Splits UTF-8 text into words, counts them, and compares a book's counts with those of a text.
 * AddWords gathers characters into a word and composes it before counting, so both sides of a
 * comparison use the same spelling of accented letters. Recall then matches word by word, if asked
 * only for words that Windows-1252 can hold.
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

// Marks count as word characters so that a decomposed accent does not cut its word in two.
bool IsWordCharacter(UChar32 c) { return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0; }

// Characters a browser draws as nothing at all, so that the letters on both sides make one word
// (the soft hyphen, the joiners, variation selectors); the zero-width space still parts words.
bool IsDrawnAsNothing(UChar32 c) { return c != 0x200B && u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT); }

// Pure ASCII is already composed and skips ICU; if ICU fails, the word is kept as it came.
std::string Composed(std::string_view word) {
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
  std::string word;
  auto endWord = [&] {
    if (!word.empty()) ++counts[Composed(word)];
    word.clear();
  };
  for (int32_t i = 0; i < size;) {
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(bytes, i, size, c);
    // Variation selectors are marks and would pass the first test, so the second is needed to keep
    // them out.
    if (c >= 0 && IsWordCharacter(c) && !IsDrawnAsNothing(c)) {
      word.append(utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    } else if (c < 0 || !IsDrawnAsNothing(c)) {
      endWord();
    }
  }
  endWord();
}

bool FitsCp1252(std::string_view word) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(word.data());
  const auto size = static_cast<int32_t>(word.size());
  for (int32_t i = 0; i < size;) {
    UChar32 c;
    U8_NEXT(bytes, i, size, c);
    // '\0' is the fallback for characters without a Windows-1252 byte, so NUL itself is refused
    // along with invalid UTF-8.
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
  std::sort(recall.Missing.begin(), recall.Missing.end(),
            [](const auto& a, const auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
  return recall;
}

}  // namespace recall
