/*
 * Spells integers in Portuguese as cardinals or ordinals and reads a number out of a text.
 * CardinalWords cuts the value into five groups of three digits, has each one worded with its
 * scale name and joins them, while OrdinalWords looks up one word per decimal digit. ReadNumberAt
 * collects the digits, lets the characters after them choose between the two, and moves the
 * 1-based position past what it read. The word tables are indexed directly by digit or group
 * number.
 */
#include "tts/numbers.h"

#include <array>
#include <initializer_list>

#include "platform/cp1252.h"
#include "platform/strings.h"

namespace tts {
namespace {

template <size_t N>
std::array<std::string, N> Words(std::initializer_list<const char*> utf8) {
  // The list may hold at most N entries, since nothing checks i against the array's end.
  std::array<std::string, N> words;
  size_t i = 0;
  for (const char* w : utf8) words[i++] = platform::Utf8ToCp1252(w);
  return words;
}

const auto kUnits = Words<10>({"zero", "um", "dois", "três", "quatro", "cinco", "seis", "sete",
                               "oito", "nove"});
const auto kTeens = Words<10>({"dez", "onze", "doze", "treze", "quatorze", "quinze", "dezesseis",
                               "dezessete", "dezoito", "dezenove"});
// Entries 0 and 1 are empty because 10 to 19 come from kTeens.
const auto kTens = Words<10>({"", "", "vinte", "trinta", "quarenta", "cinqüenta", "sessenta",
                              "setenta", "oitenta", "noventa"});
const auto kHundreds = Words<10>({"", "cento", "duzentos", "trezentos", "quatrocentos",
                                  "quinhentos", "seiscentos", "setecentos", "oitocentos",
                                  "novecentos"});
// Indexed by group from the left, trillions first and units last. The trailing blank separates a
// scale from the next group, and remains at the end of a number such as 1000.
const auto kScaleSingular = Words<5>({"trilhão ", "bilhão ", "milhão ", "mil ", ""});
const auto kScalePlural = Words<5>({"trilhões ", "bilhões ", "milhões ", "mil ", ""});
const auto kOrdinalUnits = Words<10>({"", "primeiro", "segundo", "terceiro", "quarto", "quinto",
                                      "sexto", "sétimo", "oitavo", "nono"});
const auto kOrdinalTens = Words<10>({"", "décimo", "vigésimo", "trigésimo", "quadragésimo",
                                     "quinquagésimo", "sexagésimo", "septuagésimo", "octagésimo",
                                     "nonagésimo"});
const auto kOrdinalHundreds = Words<10>({"", "centésimo", "ducentésimo", "tricentésimo",
                                         "quadrigentésimo", "quingentésimo", "seiscentésimo",
                                         "septigentésimo", "octigentésimo", "nongentésimo"});
const std::string kThousandth = platform::Utf8ToCp1252("milésimo");
const std::string kDash = platform::Utf8ToCp1252("traço");

constexpr char kMasculineOrdinal = '\xBA';
constexpr char kFeminineOrdinal = '\xAA';
constexpr uint64_t kFifteenDigits = 100000000000000ULL;  // 10^14: v holds 15 digits

// Words of three digit characters; inner_connector is set when they contain " e ".
std::string GroupWords(const char* g, bool& inner_connector) {
  inner_connector = false;
  std::string a(g, 3);
  if (a == "000") return "";
  // Exactly 100 is "cem"; with anything after it the word is "cento", as in "cento e cinco".
  if (a == "100") return "cem";
  std::string words;
  if (g[0] != '0') {
    words = kHundreds[g[0] - '0'];
    if (g[1] == '0' && g[2] == '0') return words;
    words += " e ";
    inner_connector = true;
  }
  // Ten to nineteen are one word, so 15 alone leaves inner_connector false, while 115 has it set
  // by the hundreds.
  if (g[1] == '1') return words + kTeens[g[2] - '0'];
  if (g[1] != '0') {
    words += kTens[g[1] - '0'];
    if (g[2] == '0') return words;
    words += " e ";
    inner_connector = true;
  }
  if (g[2] > '0') words += kUnits[g[2] - '0'];
  return words;
}

std::string ScaledGroupWords(const std::string& digits, int group, bool& inner_connector) {
  const char* g = digits.data() + 3 * group;
  std::string words = GroupWords(g, inner_connector);
  if (group < 4 && std::string(g, 3) != "000") {
    // The last group has no scale and an empty group gets none; "001" takes the singular, as in
    // "um milhão".
    words += ' ';
    words += std::string(g, 3) == "001" ? kScaleSingular[group] : kScalePlural[group];
  }
  return words;
}

std::string FeminineForm(char gender, std::string word) {
  // Works for the ordinal words, which all end in "o" in the masculine: "primeiro" becomes
  // "primeira".
  if (gender == 'f' && !word.empty()) word.back() = 'a';
  return word;
}

}  // namespace

// The value must be below 10^15. A longer one would make the padding count below wrap around.
std::string CardinalWords(uint64_t value) {
  if (value == 0) return "zero";
  std::string digits = std::to_string(value);
  digits.insert(0, 15 - digits.size(), '0');
  std::array<std::string, 5> groups;
  std::array<bool, 5> connector{};
  int last = -1;
  for (int i = 0; i < 5; ++i) {
    bool flag = false;
    groups[i] = ScaledGroupWords(digits, i, flag);
    connector[i] = flag;
    if (!groups[i].empty()) last = i;
  }
  std::string result;
  std::string separator;
  for (int i = 0; i <= last; ++i) {
    if (groups[i].empty()) continue;
    // The last group is joined by "e" when it is one word or below a hundred ("dois mil e vinte e
    // quatro", but "mil duzentos e trinta").
    const bool below_hundred = digits[3 * i] == '0';
    // 1500 has a last group of one word and gives "mil e quinhentos". For 1230 the last group has
    // its own "e" and a hundred, so no separator is added.
    if (i == last && (!connector[i] || below_hundred)) result += separator;
    result += groups[i];
    separator = "e ";
  }
  // A leading "um mil" is spoken "mil", but "um milhão" begins with the same letters and has to
  // keep its "um".
  if (result.starts_with("um mil") && !result.starts_with("um milh")) result.erase(0, 3);
  return result;
}

std::string OrdinalWords(char gender, uint64_t value) {
  // From 2000 on the cardinal is used, so below this line the thousands digit can only be 0 or 1.
  if (value >= 2000) return CardinalWords(value);
  if (value == 0) return "zero";
  std::string t;
  const std::array<const std::array<std::string, 10>*, 3> tables = {&kOrdinalUnits, &kOrdinalTens,
                                                                     &kOrdinalHundreds};
  uint64_t rest = value;
  for (const auto* table : tables) {
    int digit = static_cast<int>(rest % 10);
    rest /= 10;
    // Digits come lowest first, so each word goes in front: 23 in the feminine builds "terceira",
    // then "vigésima terceira".
    if (digit > 0) t.insert(0, FeminineForm(gender, (*table)[digit]).append(" "));
  }
  if (rest > 0) t.insert(0, FeminineForm(gender, kThousandth).append(" "));
  return std::string(platform::Trim(t, " "));
}

std::string ReadNumberAt(const std::string& text, size_t& pos) {
  // Working with a 0-based index i; pos is 1-based.
  size_t i = pos - 1;
  const size_t n = text.size();

  size_t end = i;
  bool hyphen = false;
  while (end < n && (platform::IsAsciiDigit(text[end]) || text[end] == '-')) {
    hyphen = hyphen || text[end] == '-';
    ++end;
  }
  // One hyphen anywhere in the run makes it a code or telephone number, read digit by digit:
  // "555-12" gives "cinco cinco cinco traço um dois".
  if (hyphen) {
    std::string spelled;
    for (size_t k = i; k < end; ++k) {
      spelled += ' ';
      spelled += text[k] == '-' ? kDash : kUnits[text[k] - '0'];
    }
    pos = end + 1;
    return spelled;
  }

  std::string zeros;
  // Stops before the last digit, so "007" gives "zero zero sete" and a lone "0" is left to
  // CardinalWords.
  while (i < n && text[i] == '0' && i + 1 < n && platform::IsAsciiDigit(text[i + 1])) {
    zeros += "zero ";
    ++i;
  }

  uint64_t value = 0;
  for (size_t k = i; k < n;) {
    char c = text[k];
    if (platform::IsAsciiDigit(c)) {
      // With 15 digits taken the loop stops, and pos will point at the sixteenth.
      if (value >= kFifteenDigits) break;
      value = 10 * value + static_cast<uint64_t>(c - '0');
      // i moves only on a digit. A dot is passed by k alone, and only before exactly three digits:
      // "1.500" is 1500, "3.14" stops after the 3.
      i = ++k;
    } else if (c == '.' && k + 3 < n && platform::IsAsciiDigit(text[k + 1]) &&
               platform::IsAsciiDigit(text[k + 2]) && platform::IsAsciiDigit(text[k + 3]) &&
               (k + 4 >= n || !platform::IsAsciiDigit(text[k + 4]))) {
      ++k;
    } else {
      break;
    }
  }

  auto has = [&](const char* suffix) { return text.compare(i, std::string(suffix).size(), suffix) == 0; };
  if (i < n && text[i] != ' ') {
    if (text[i] == kMasculineOrdinal) {
      pos = i + 2;
      return OrdinalWords('m', value);
    }
    if (text[i] == kFeminineOrdinal) {
      pos = i + 2;
      return OrdinalWords('f', value);
    }
    // Ordinals typed with plain letters need the dot, which is consumed with them: "2as." gives
    // "segundas".
    if (has("o.")) {
      pos = i + 3;
      return OrdinalWords('m', value);
    }
    if (has("a.")) {
      pos = i + 3;
      return OrdinalWords('f', value);
    }
    if (has("os.")) {
      pos = i + 4;
      return OrdinalWords('m', value) + "s";
    }
    if (has("as.")) {
      pos = i + 4;
      return OrdinalWords('f', value) + "s";
    }
  }
  // The leading zeros are spoken only here; the ordinal returns above leave them out.
  pos = i + 1;
  return zeros + CardinalWords(value);
}

}  // namespace tts
