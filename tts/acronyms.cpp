#include "tts/acronyms.h"

#include <algorithm>
#include <regex>

#include "platform/cp1252.h"
#include "tts/byte_class.h"
#include "tts/character_names.h"

namespace tts {

bool IsAcronym(std::string_view word) {
  if (word.size() < 2) return false;
  const std::string upper = platform::UpperCase1252(word);
  if (upper != word) return false;
  for (char c : word)
    if (!IsLetter(c)) return false;
  return true;
}

std::string SpelledLetters(std::string_view word) {
  static const std::string kStressedA = platform::Utf8ToCp1252("á");
  std::string spelled;
  for (char c : word) spelled += " " + (c == 'A' || c == 'a' ? kStressedA : CharacterName(c));
  return spelled;
}

std::string ReadAcronym(std::string_view word) {
  // Two letters are always spelled ("BA", "PE"). Syllables of Portuguese: an optional onset (one consonant or a usual cluster), one or two
  // vowels, an optional coda.
  static const std::regex kSyllables(
      "((ch|lh|nh|qu|gu|[pbtdcgfv][rl]|[bcdfghjklmnpqrstvxz])?[aeiou]{1,2}([srlmnxz]|ns|rs)?)+");
  const std::string lower = platform::LowerCase1252(word);
  const bool plain_letters = std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  // A long word in capitals, or one with accented letters, is a word written in capitals.
  if (word.size() > 6 || !plain_letters) return lower;
  if (word.size() > 2 && std::regex_match(lower, kSyllables)) return lower;
  return SpelledLetters(word);
}

}  // namespace tts
