/*
 * Reads Roman numerals as Portuguese words, choosing cardinal or ordinal by the word before.
 * RomanValue turns the letters into a number and gives 0 for what is no proper numeral;
 * ReadRomanNumeral then tests the numbered parts, "artigo" and capitalised names in that order,
 * and an empty result means that the word is not read as a numeral.
 */
#include "tts/roman_numerals.h"

#include <array>
#include <vector>

#include "platform/cp1252.h"
#include "platform/strings.h"
#include "tts/numbers.h"

namespace tts {
namespace {

// The words that number the parts of a work or a century, in lower case.
const std::vector<std::string> kNumberedParts = [] {
  std::vector<std::string> words;
  for (const char* w : {"capítulo", "século", "parte", "volume", "tomo", "livro", "ato", "cena",
                        "título", "canto", "fascículo", "seção", "unidade", "lição"})
    words.push_back(platform::Utf8ToCp1252(w));
  return words;
}();

std::string Roman(int value) {
  static const std::array<std::pair<int, const char*>, 13> kDigits = {{
      {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
      {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}}};
  std::string roman;
  for (const auto& [digit_value, letters] : kDigits)
    for (; value >= digit_value; value -= digit_value) roman += letters;
  return roman;
}

// One capital followed by small letters: "Pedro" passes, "PEDRO" and a lone letter do not.
bool IsCapitalisedName(std::string_view word) {
  if (word.size() < 2) return false;
  const std::string lower = platform::LowerCase1252(word);
  return lower[0] != word[0] && lower.substr(1) == word.substr(1);
}

std::string Trimmed(const std::string& words) { return std::string(platform::Trim(words, " ")); }

}  // namespace

int RomanValue(std::string_view word) {
  static const std::string_view kLetters = "IVXLCDM";
  static const int kValues[] = {1, 5, 10, 50, 100, 500, 1000};
  // The longest proper numeral, MMMDCCCLXXXVIII (3888), has 15 letters.
  if (word.empty() || word.size() > 15) return 0;
  int value = 0;
  for (size_t i = 0; i < word.size(); ++i) {
    const size_t letter = kLetters.find(word[i]);
    if (letter == std::string_view::npos) return 0;
    const size_t next = i + 1 < word.size() ? kLetters.find(word[i + 1]) : std::string_view::npos;
    const int v = kValues[letter];
    // A letter before a larger one is subtracted: XIV is 10 - 1 + 5 = 14.
    value += next != std::string_view::npos && kValues[next] > v ? -v : v;
  }
  // Writing the value back refuses odd spellings: IIII adds up to 4, but Roman(4) is IV.
  return value > 0 && value < 4000 && Roman(value) == word ? value : 0;
}

std::string ReadRomanNumeral(std::string_view previous, std::string_view word) {
  const int value = RomanValue(word);
  if (value == 0) return "";
  const std::string before = platform::LowerCase1252(previous);
  for (const std::string& part : kNumberedParts)
    if (before == part) return Trimmed(CardinalWords(value));
  if (before == "artigo") return Trimmed(value < 10 ? OrdinalWords('m', value) : CardinalWords(value));
  // A ruler's number: I, V and X only, so that "vitamina C" or "Dom D" stay letters.
  if (!IsCapitalisedName(previous) || word.find_first_not_of("IVX") != std::string_view::npos)
    return "";
  const char gender = before.back() == 'a' ? 'f' : 'm';
  // Ten is still an ordinal here, but a cardinal after "artigo". The name check above refuses an
  // empty previous word, so back() has a character to read.
  return Trimmed(value <= 10 ? OrdinalWords(gender, value) : CardinalWords(value));
}

}  // namespace tts
