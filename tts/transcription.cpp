/*
 * Turns tokens with pitch levels into one flat list of phoneme entries. TranscribeTokens drives
 * the work: a word is put in capitals, respelled from the exceptions dictionary, given a stress
 * position and handed to the letter rules, while punctuation becomes a pause entry. ApplyLiaison
 * then runs over the finished list, because it needs the end of one word and the start of the
 * next. The dictionary is shared by the whole module, so LoadLexicon comes before any
 * transcription.
 */
#include "tts/transcription.h"

#include <algorithm>

#include "platform/cp1252.h"
#include "tts/exception_list.h"
#include "tts/letter_rules.h"

namespace tts {
namespace {

TExceptionList Exceptions;

const std::string kAccentedVowels = platform::Utf8ToCp1252("àáâãéêíóôõú");
const std::string kVowelLetters = platform::Utf8ToCp1252("aeiouwyü");

bool Contains(const std::string& set, char c) { return set.find(c) != std::string::npos; }

// The automaton that finds the stressed syllable of a word without a written accent, reading the
// lower-case word from its last letter.
int StressByEnding(const std::string& w) {
  // Positions are 1-based: here stands for w[here - 1]. r keeps the best candidate so far and is
  // the result when the word runs out, as in "os", which gives 1.
  const int n = static_cast<int>(w.size());
  int r = 0;
  int state = 0;
  auto is_any = [](char c, const char* set) { return std::string_view(set).find(c) != std::string_view::npos; };
  const std::string all_vowels = kVowelLetters;
  for (int here = n; here >= 1; --here) {
    const char c = w[here - 1];
    switch (state) {
      case 0:
        if (is_any(c, "aeo")) { r = here; state = 1; }
        else if (c == 'u') { r = here; state = 10; }
        else if (c == 'i') { r = here; state = 20; }
        else if (c == 's') {}
        else if (c == 'm') state = 40;
        else state = 30;
        break;
      // A vowel of the ending has been read. In "casa" the s leads to state 2 and the a before it
      // gives 2; in "lua" the u leads to state 4 and the l then gives 2.
      case 1:
        if (c == 'u') state = 4;
        else if (Contains(all_vowels, c)) return here;
        else state = 2;
        break;
      case 2:
        if (is_any(c, "aeo")) return here;
        if (is_any(c, "iu")) { r = here; state = 3; }
        break;
      case 3:
        if (is_any(c, "aeo")) return here;
        if (c == 'u') state = 5;
        else return r;
        break;
      case 4:
        // A u after g or q does not take the stress: "agua" goes on in state 2 and gives 1.
        if (is_any(c, "gq")) { r = here + 2; state = 2; }
        else return here + 1;
        break;
      case 5:
      case 21:
        return is_any(c, "gq") ? here + 2 : here + 1;
      case 10:
        return is_any(c, "aeio") ? here : r;
      case 20:
        if (is_any(c, "aeo")) r = here;
        else if (c == 'u') state = 21;
        else return r;
        break;
      case 30:
        if (Contains(all_vowels, c)) return here;
        break;
      // A final m: "jardim" stops at its i and gives 5, while "homem" treats the e as an ending
      // vowel and gives 2.
      case 40:
        if (is_any(c, "iou")) return here;
        if (is_any(c, "ae")) { r = here; state = 1; }
        else state = 0;
        break;
    }
  }
  return r;
}

const char* PauseEntry(char c) {
  switch (c) {
    case ',': return "_,";
    case ':': return "_:";
    case ';': return "_;";
    case '.': return "_.";
    case '(': return "_(";
    case ')': return "_)";
    case '!': return "_!";
    case '?': return "_?";
    default: return nullptr;
  }
}

bool IsPunctuationStart(char c) { return c == ' ' || PauseEntry(c) != nullptr; }

}  // namespace

bool LoadExceptions(const std::string& path) {
  return Exceptions.Load(path, platform::UpperCase1252);
}

bool LoadLexicon(const std::string& rules_path, const std::string& exceptions_path) {
  // Cleared first, so that no entries of an earlier lexicon remain when the rules fail to load and
  // the exceptions are not tried.
  Exceptions.Clear();
  return LoadRules(rules_path) && LoadExceptions(exceptions_path);
}

void LookupException(std::string& w) { Exceptions.Respell(w, "SM"); }

bool IsListedException(std::string word) { return Exceptions.Respell(word, ""); }

int FindStressPosition(const std::string& word) {
  const std::string w = platform::LowerCase1252(word);
  for (size_t i = w.size(); i-- > 0;)
    if (Contains(kAccentedVowels, w[i])) return static_cast<int>(i + 1);
  if (std::none_of(w.begin(), w.end(), [](char c) { return Contains(kVowelLetters, c); })) return 0;
  // For "meio" the automaton gives 3, the i, which the test below moves to 2.
  const int stress = StressByEnding(w);
  // An i between a, e or o and another vowel is a glide: the stress is the vowel's before it
  // (veio, meio, ideia, praia).
  if (stress >= 2 && static_cast<size_t>(stress) < w.size() && w[stress - 1] == 'i' &&
      Contains("aeo", w[stress - 2]) && Contains(kVowelLetters, w[stress]))
    return stress - 1;
  return stress;
}

bool IsUnstressedWord(const std::string& word) {
  static const std::vector<std::string> kUnstressed = {"POR", "DAS", "DOS", "COM",
                                                       platform::Utf8ToCp1252("NÃO"), "SIM"};
  // A short word with a written accent is stressed ("é", "já", "dá" in "dá-lo"); "à" is not.
  static const std::string kStressMarks = platform::Utf8ToCp1252("ÁÉÍÓÚÂÊÔáéíóúâêô");
  // This test comes before the length test, or "É" would count as unstressed. The words compared
  // below are in capitals, so the caller passes capitals.
  if (word.find_first_of(kStressMarks) != std::string::npos) return false;
  return word.size() <= 2 || std::find(kUnstressed.begin(), kUnstressed.end(), word) != kUnstressed.end();
}

void PauseForPunctuation(char c, std::vector<std::string>& list) {
  if (const char* entry = PauseEntry(c)) list.emplace_back(entry);
}

std::vector<std::string> TranscribeTokens(const std::vector<std::string>& levels) {
  std::vector<std::string> list;
  list.reserve(levels.size() * 8);
  for (const std::string& e : levels) {
    list.emplace_back(1, ';').append(e);
    std::string t = e.size() > 4 ? platform::UpperCase1252(e.substr(4)) : "";
    if (t.empty()) {
      list.emplace_back("__");
      list.emplace_back();
    } else if (IsPunctuationStart(t[0])) {
      PauseForPunctuation(t[0], list);
    } else {
      LookupException(t);
      // The position counts letters of the respelled word, so it is found after the lookup.
      int stress = IsUnstressedWord(t) ? 0 : FindStressPosition(t);
      TranscribeWord(t, stress, list);
    }
  }
  list.emplace_back("__");
  ApplyLiaison(list);
  return list;
}

void ApplyLiaison(std::vector<std::string>& list) {
  static const std::string kVowelStarts = "aeiouwy";
  for (size_t i = 3; i + 1 < list.size();) {
    if (!list[i].empty() && list[i][0] == ';') {
      std::string_view next = list[i + 1];
      if (!next.empty() && (next[0] == '\xA8' || next[0] == '>')) next.remove_prefix(1);
      if (!next.empty() && Contains(kVowelStarts, next[0])) {
        // The entry at i - 1 separates the words. After a comma token, i - 2 is that token's level
        // entry, so a pause prevents liaison.
        std::string& last = list[i - 2];
        if (last == "r2") last.assign(1, 'r');
        else if (last == "s2") last.assign(1, 'z');
      }
      i += 2;
    } else {
      ++i;
    }
  }
}

}  // namespace tts
