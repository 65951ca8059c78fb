#include "tts/normalizer.h"

#include <vector>

#include "platform/cp1252.h"
#include "platform/strings.h"
#include "tts/acronyms.h"
#include "tts/byte_class.h"
#include "tts/character_names.h"
#include "tts/number_phrases.h"
#include "tts/numbers.h"
#include "tts/roman_numerals.h"
#include "tts/text_file.h"

namespace tts {
namespace {

// The abbreviation table, in file order; entries whose key holds a '.' or a blank ("A.C.",
// "P. EX.") are matched as written, at the start of a word.
std::vector<TAbbreviation> Abbreviations;

// The header after which the file lists acronyms, read as their entry says when written in capitals.
constexpr std::string_view kAcronymsHeader = "[SIGLAS]";

// Bytes kept of an expansion; a longer one is cut off without failing the load.
constexpr size_t kMaxExpansion = 999;

const ByteClass kKeptPunctuation = MakeClass(" !(),.:;?");
const ByteClass kQuotes = MakeClass("\"'“”‘’«»");
const ByteClass kDashes = MakeClass("–—");
// After an abbreviation's dot: the dot only closes the abbreviation.
const ByteClass kAfterAbbreviation = MakeClass(" ,;:");
// After an abbreviation's dot that also ends the sentence.
const ByteClass kSentenceClosers = MakeClass(")!?\"”’»");
const std::string kNumber = platform::Utf8ToCp1252("número");
const std::string kTimes = platform::Utf8ToCp1252("×");
const char kOrdinalSign = '\xBA';
const char kDegreeSign = '\xB0';

bool IsPhraseKey(const std::string& key) { return key.find_first_of(". ") != std::string::npos; }

// The letters of the word at pos, one inner hyphen at a time included; pos moves past them.
std::string RawWordAt(const std::string& text, size_t& pos, bool& all_consonants) {
  const size_t start = pos;
  all_consonants = true;
  while (pos <= text.size() && IsLetter(text[pos - 1])) {
    if (!InClass(kConsonants, text[pos - 1])) all_consonants = false;
    ++pos;
    if (pos <= text.size() && text[pos - 1] == '-') ++pos;
  }
  return text.substr(start - 1, pos - start);
}

const TAbbreviation* PhraseAt(const std::string& text, size_t pos) {
  for (const TAbbreviation& entry : Abbreviations) {
    if (entry.Acronym || !IsPhraseKey(entry.Key) || pos - 1 + entry.Key.size() > text.size()) continue;
    if (platform::UpperCase1252(std::string_view(text).substr(pos - 1, entry.Key.size())) != entry.Key)
      continue;
    const size_t after = pos + entry.Key.size();
    if (after > text.size() || !IsLetter(text[after - 1])) return &entry;
  }
  return nullptr;
}

// An expansion "masculine/feminine" ("dom/dona") takes the form of the name that follows it.
std::string ExpansionFor(const std::string& expansion, const std::string& text, size_t after) {
  const size_t slash = expansion.find('/');
  if (slash == std::string::npos) return expansion;
  while (after <= text.size() && text[after - 1] == ' ') ++after;
  size_t end = after;
  while (end <= text.size() && IsLetter(text[end - 1])) ++end;
  const bool feminine = end > after && (text[end - 2] == 'a' || text[end - 2] == 'A');
  return feminine ? expansion.substr(slash + 1) : expansion.substr(0, slash);
}

// Apostrophes inside a word join its parts ("d'água" is read "dágua").
std::string WithoutInnerApostrophes(const std::string& text) {
  std::string joined;
  joined.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const bool apostrophe = text[i] == '\'' || text[i] == '\x92';
    if (apostrophe && i > 0 && i + 1 < text.size() && IsLetter(text[i - 1]) && IsLetter(text[i + 1]))
      continue;
    joined += text[i];
  }
  return joined;
}

// A single letter before a dot is a name's initial ("José P. Santos") rather than an abbreviation
// when it follows a capitalised word, or, in lower case, when no number follows ("p. 45").
bool IsInitial(const std::string& word, const std::string& previous_word, char next) {
  if (word.size() != 1) return false;
  const bool capital = platform::UpperCase1252(word) == word;
  if (!capital) return !platform::IsAsciiDigit(next);
  return !previous_word.empty() && platform::UpperCase1252(previous_word.substr(0, 1)) == previous_word.substr(0, 1);
}

// The first character other than a blank before or after pos ('\0' at the text's ends).
char NeighbourAt(const std::string& text, size_t pos, int step) {
  for (size_t p = pos + step; p >= 1 && p <= text.size(); p += step)
    if (text[p - 1] != ' ') return text[p - 1];
  return '\0';
}

// What a character other than a letter or a digit is read as: kept punctuation as itself, line
// ends and quotes as nothing, dashes as a pause (or "a" between numbers), brackets as
// parentheses, and the rest by name.
std::string SymbolReading(const std::string& s, size_t pos) {
  const char c = s[pos - 1];
  const bool between_numbers = platform::IsAsciiDigit(NeighbourAt(s, pos, -1)) &&
                              platform::IsAsciiDigit(NeighbourAt(s, pos, +1));
  if (InClass(kKeptPunctuation, c)) return std::string(1, c);
  if (c == '\t' || c == '\n' || c == '\r') return "";
  if (InClass(kQuotes, c) || c == '*') return " ";
  if (InClass(kDashes, c)) return between_numbers ? " a " : " , ";
  if (c == '[' || c == '{') return " ( ";
  if (c == ']' || c == '}') return " ) ";
  if (c == '&') return " e ";
  if (c == '=') return " igual a ";
  if (c == '/' && pos > 1 && pos < s.size() && IsLetter(s[pos - 2]) && IsLetter(s[pos])) return " ";
  if (c == kTimes[0] && between_numbers) return " por ";
  return ' ' + CharacterName(c) + ' ';
}

}  // namespace

bool LoadAbbreviations(const std::string& path) {
  Abbreviations.clear();
  std::vector<std::string> lines;
  if (!ReadTextLines(path, lines)) return false;
  bool acronyms = false;
  for (const std::string& raw : lines) {
    const std::string_view line = platform::Trim(raw, platform::kBlankAndTab);
    if (line.empty() || line[0] == ';') continue;
    if (platform::UpperCase1252(line) == kAcronymsHeader) {
      acronyms = true;
      continue;
    }
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
      Abbreviations.push_back({"", std::string(line.substr(0, kMaxExpansion)), acronyms});
      continue;
    }
    const std::string_view key = platform::Trim(line.substr(0, equals), platform::kBlankAndTab);
    const std::string_view expansion =
        platform::Trim(line.substr(equals + 1).substr(0, kMaxExpansion), platform::kBlankAndTab);
    Abbreviations.push_back({platform::UpperCase1252(key), std::string(expansion), acronyms});
  }
  return true;
}

std::string LookupAbbreviation(const std::string& word) {
  std::string key = platform::UpperCase1252(word);
  for (const TAbbreviation& entry : Abbreviations)
    if (!entry.Acronym && entry.Key == key) return entry.Expansion;
  return "";
}

std::string LookupAcronym(const std::string& word) {
  for (const TAbbreviation& entry : Abbreviations)
    if (entry.Acronym && entry.Key == word) return entry.Expansion;
  return "";
}

std::string ReadWordAt(const std::string& text, size_t& pos) {
  bool all_consonants = true;
  std::string word = RawWordAt(text, pos, all_consonants);
  if (!all_consonants) return word;
  if (pos <= text.size() && text[pos - 1] == '.' && !LookupAbbreviation(word).empty()) return word;
  std::string spelled;
  for (char c : word) spelled += " " + CharacterName(c);
  return spelled;
}

std::string NormalizeText(const std::string& input) {
  const std::string s = input.size() == 1 ? CharacterName(input[0]) : WithoutInnerApostrophes(input);
  const size_t n = s.size();
  // A text all in capitals (a heading) has words, not acronyms.
  const bool mixed_case = platform::UpperCase1252(s) != s;
  std::string out;
  out.reserve(n + n / 4);
  std::string previous_word;
  size_t pos = 1;
  auto at = [&](size_t p) { return p >= 1 && p <= n ? s[p - 1] : '\0'; };
  while (pos <= n) {
    const char c = s[pos - 1];
    const size_t before = pos;
    std::string money;
    if (c == '-' && pos > 1 && at(pos - 1) == ' ' && at(pos + 1) == ' ') {
      out += ',';
      ++pos;
    } else if (c == '-' && pos < n && platform::IsAsciiDigit(at(pos + 1))) {
      out += "menos ";
      ++pos;
    } else if (platform::IsAsciiDigit(c)) {
      out += ' ' + ReadNumberPhrase(s, pos) + ' ';
    } else if (std::string_view("RU$\x80\xA3").find(c) != std::string_view::npos &&
               !(money = ReadMoneyAt(s, pos)).empty()) {
      out += ' ' + money + ' ';
    } else if (c == '#' && platform::IsAsciiDigit(at(pos + 1))) {
      out += ' ' + kNumber + ' ';
      ++pos;
    } else if (IsLetter(c) && (pos == 1 || !IsLetter(at(pos - 1))) && PhraseAt(s, pos)) {
      const TAbbreviation& phrase = *PhraseAt(s, pos);
      pos += phrase.Key.size();
      out += phrase.Expansion + (pos > n && phrase.Key.back() == '.' ? "." : "");
    } else if ((c == 'n' || c == 'N') && (at(pos + 1) == kOrdinalSign || at(pos + 1) == kDegreeSign ||
                                          (at(pos + 1) == '.' && at(pos + 2) == kOrdinalSign))) {
      pos += at(pos + 1) == '.' ? 3 : 2;
      out += ' ' + kNumber + ' ';
    } else if (IsLetter(c)) {
      bool all_consonants = true;
      const std::string word = RawWordAt(s, pos, all_consonants);
      const std::string roman = ReadRomanNumeral(previous_word, word);
      const std::string expansion =
          at(pos) == '.' && (pos == n || InClass(kAfterAbbreviation, at(pos + 1)) ||
                             InClass(kSentenceClosers, at(pos + 1))) &&
                  !IsInitial(word, previous_word, NeighbourAt(s, pos, +1))
              ? LookupAbbreviation(word)
              : "";
      if (!roman.empty()) {
        out += roman;
      } else if (!expansion.empty()) {
        out += ExpansionFor(expansion, s, pos + 1);
        if (InClass(kAfterAbbreviation, at(pos + 1))) ++pos;
      } else if (mixed_case && IsAcronym(word)) {
        const std::string listed = LookupAcronym(word);
        out += listed.empty() ? ReadAcronym(word) : listed;
      } else if (all_consonants &&
                 !(at(pos) == '.' && IsLetter(at(pos + 1)) && !LookupAbbreviation(word).empty())) {
        out += SpelledLetters(word);
      } else {
        out += word;
      }
      previous_word = word;
      continue;
    } else if (c == '.' && at(pos + 1) == '.' && at(pos + 2) == '.') {
      out += "... ";
      pos += 3;
    } else if (c == '.' && (IsLetter(at(pos + 1)) || platform::IsAsciiDigit(at(pos + 1)))) {
      out += " ponto ";
      ++pos;
    } else {
      out += SymbolReading(s, pos);
      ++pos;
    }
    if (pos != before && c != ' ') previous_word.clear();
  }
  return out;
}

}  // namespace tts
