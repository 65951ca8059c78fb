/*
 * Turns digits and the signs around them into spoken Portuguese in Windows-1252. ReadNumberPhrase
 * offers the position to the clock, hour, date and fraction readers in turn; each changes the
 * position and the words only when it accepts, so after a refusal the next one starts from the
 * same place, and ReadQuantity takes whatever is left. ReadMoneyAt is a separate entry that starts
 * at a currency sign. Cardinals arrive in the masculine from CardinalWords or ReadNumberAt, and
 * the feminine is made afterwards by rewriting single words.
 */
#include "tts/number_phrases.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "platform/cp1252.h"
#include "platform/strings.h"
#include "tts/byte_class.h"
#include "tts/numbers.h"

namespace tts {
namespace {

using platform::IsAsciiDigit;

// A unit or a currency: its sign and the noun it is read as.
struct TNamedSign {
  std::string Sign;
  std::string Singular;
  std::string Plural;
  bool Feminine = false;
};

// A table row as typed in the source, in UTF-8. SignTable converts it once, because signs are
// later compared byte for byte with Windows-1252 text.
struct TNamedSignUtf8 {
  const char *sign, *singular, *plural;
  bool feminine;
};

std::vector<std::string> Cp1252Words(std::initializer_list<const char*> utf8) {
  std::vector<std::string> words;
  for (const char* w : utf8) words.push_back(platform::Utf8ToCp1252(w));
  return words;
}

std::vector<TNamedSign> SignTable(std::initializer_list<TNamedSignUtf8> signs) {
  std::vector<TNamedSign> table;
  for (const auto& u : signs)
    table.push_back({platform::Utf8ToCp1252(u.sign), platform::Utf8ToCp1252(u.singular),
                     platform::Utf8ToCp1252(u.plural), u.feminine});
  return table;
}

// Longest signs first: "km/h" before "km", "ml" before "m".
const std::vector<TNamedSign> kUnits = SignTable({
    {"km/h", "quilômetro por hora", "quilômetros por hora", false},
    {"°C", "grau Celsius", "graus Celsius", false},
    {"ºC", "grau Celsius", "graus Celsius", false},
    {"km", "quilômetro", "quilômetros", false},
    {"cm", "centímetro", "centímetros", false},
    {"mm", "milímetro", "milímetros", false},
    {"kg", "quilo", "quilos", false},
    {"ml", "mililitro", "mililitros", false},
    {"mL", "mililitro", "mililitros", false},
    {"min", "minuto", "minutos", false},
    {"°", "grau", "graus", false},
    {"m", "metro", "metros", false},
    {"g", "grama", "gramas", false},
    {"l", "litro", "litros", false},
    {"L", "litro", "litros", false},
    {"h", "hora", "horas", true},
    {"s", "segundo", "segundos", false},
});

// No sign here is the beginning of another, so at a given position at most one can match and the
// order does not matter.
const std::vector<TNamedSign> kCurrencies = SignTable({
    {"R$", "real", "reais", false},   {"US$", "dólar", "dólares", false},
    {"$", "dólar", "dólares", false}, {"€", "euro", "euros", false},
    {"£", "libra", "libras", true},
});

// Indexed by the month number itself, hence the empty entry 0; ReadDate checks for 1 to 12 before
// the lookup.
const std::array<std::string, 13> kMonths = [] {
  const char* names[] = {"", "janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho",
                         "agosto", "setembro", "outubro", "novembro", "dezembro"};
  std::array<std::string, 13> months;
  for (size_t i = 0; i < months.size(); ++i) months[i] = platform::Utf8ToCp1252(names[i]);
  return months;
}();

// Names of the parts of a whole by denominator: 2 to 10, 100 and 1000.
struct TFractionName {
  uint64_t Denominator;
  std::string Singular;
  std::string Plural;
};
const std::vector<TFractionName> kFractions = [] {
  const struct { uint64_t d; const char *singular, *plural; } names[] = {
      {2, "meio", "meios"},       {3, "terço", "terços"},     {4, "quarto", "quartos"},
      {5, "quinto", "quintos"},   {6, "sexto", "sextos"},     {7, "sétimo", "sétimos"},
      {8, "oitavo", "oitavos"},   {9, "nono", "nonos"},       {10, "décimo", "décimos"},
      {100, "centésimo", "centésimos"}, {1000, "milésimo", "milésimos"},
  };
  std::vector<TFractionName> table;
  for (const auto& n : names)
    table.push_back({n.d, platform::Utf8ToCp1252(n.singular), platform::Utf8ToCp1252(n.plural)});
  return table;
}();

// Needed for nouns whose ending does not show the gender, such as "vez" or "noite". Entries are
// lower case, like the words compared with them.
const std::vector<std::string> kFeminineNouns = Cp1252Words({
    "vez",    "vezes",  "mulher", "mulheres", "libra",  "libras", "hora",   "horas",  "mão",
    "mãos",   "flor",   "flores", "cor",      "cores",  "dor",    "dores",  "lei",    "leis",
    "noite",  "noites", "tarde",  "tardes",   "parte",  "partes", "gente",  "morte",  "mortes",
    "chave",  "chaves", "nave",   "naves",    "classe", "classes", "ponte", "pontes", "fonte",
    "fontes", "frase",  "frases", "base",     "bases",  "fase",   "fases",  "arte",   "artes",
    "árvore", "árvores"});

// Exceptions to the feminine ending "a", stored with their plurals in "s". IsFeminineNoun looks
// here first, otherwise "2 problemas" would become "duas problemas".
const std::vector<std::string> kMasculineInA = [] {
  std::vector<std::string> words;
  for (const char* w : {"dia", "problema", "sistema", "programa", "tema", "mapa", "planeta",
                        "clima", "poema", "idioma", "dilema", "cinema", "drama", "telefonema",
                        "esquema", "diploma", "teorema", "guarda", "policial", "papa", "lema"}) {
    words.push_back(platform::Utf8ToCp1252(w));
    words.push_back(platform::Utf8ToCp1252(w) + "s");
  }
  return words;
}();

// A word must be longer than the ending it matches, so "a", "as" and "são" standing alone do not
// count as feminine nouns.
const std::vector<std::string> kFeminineEndings =
    Cp1252Words({"a", "as", "ã", "ãs", "ção", "ções", "são", "sões", "dade", "dades", "gem", "gens"});

// These words are masculine nouns themselves: the number before them keeps its masculine form, and
// a currency after them is joined by "de".
const std::vector<std::string> kLargeScales =
    Cp1252Words({"milhão", "milhões", "bilhão", "bilhões", "trilhão", "trilhões"});

bool Listed(std::span<const std::string> list, std::string_view word) {
  for (const std::string& entry : list)
    if (entry == word) return true;
  return false;
}

// Takes a 1-based position and gives '\0' outside the text, so scans in either direction stop at
// the ends without a bounds check of their own.
char At(const std::string& s, size_t p) { return p >= 1 && p <= s.size() ? s[p - 1] : '\0'; }

// p may be at most one past the last character; further out, compare throws std::out_of_range.
bool StartsWith(const std::string& s, size_t p, std::string_view prefix) {
  return p >= 1 && s.compare(p - 1, prefix.size(), prefix) == 0;
}

struct TDigits {
  uint64_t Value = 0;
  size_t Count = 0;
};

// Count covers the whole run of digits, but Value holds only the first 15. The length tests of the
// callers therefore stay exact, and Value stays within the 15 digits that CardinalWords can take.
TDigits DigitsAt(const std::string& s, size_t p) {
  TDigits digits;
  while (IsAsciiDigit(At(s, p + digits.Count))) {
    if (digits.Count < 15) digits.Value = digits.Value * 10 + (At(s, p + digits.Count) - '0');
    ++digits.Count;
  }
  return digits;
}

std::string WithoutEdgeBlanks(std::string words) {
  return std::string(platform::Trim(words, " "));
}

// The word after pos (blanks skipped), in lower case; empty when a non-letter comes first.
std::string WordAfter(const std::string& s, size_t p) {
  while (At(s, p) == ' ') ++p;
  size_t end = p;
  while (IsLetter(At(s, end))) ++end;
  return platform::LowerCase1252(s.substr(p - 1, end - p));
}

// Skips the same blanks and letters as WordAfter, so from one p the two agree on which word is
// meant.
size_t AfterWord(const std::string& s, size_t p) {
  while (At(s, p) == ' ') ++p;
  while (IsLetter(At(s, p))) ++p;
  return p;
}

// Whether the number at pos counts a feminine noun: the next word, or the one after "mil".
bool CountsFeminine(const std::string& s, size_t p) {
  // In "2 mil casas" the word "mil" says nothing about gender, so "casas" decides and the number
  // becomes "duas".
  std::string word = WordAfter(s, p);
  if (word == "mil") word = WordAfter(s, AfterWord(s, p));
  return IsFeminineNoun(word);
}

// The cardinal in the feminine ("duas", "duzentas", "vinte e uma") below its last scale word of a
// million or more, which stays masculine ("dois milhões de pessoas").
std::string FeminineCardinal(const std::string& masculine) {
  // Splits at blanks and drops empty pieces, so doubled blanks in the input come out as single
  // ones.
  std::vector<std::string> words;
  for (std::string_view rest = masculine; !rest.empty();) {
    const size_t blank = rest.find(' ');
    if (blank != 0) words.emplace_back(rest.substr(0, blank));
    if (blank == std::string_view::npos) break;
    rest.remove_prefix(blank + 1);
  }
  // first ends up just behind the last large scale word. For "dois milhões e dois mil" it is 2,
  // which gives "dois milhões e duas mil".
  size_t first = 0;
  for (size_t i = 0; i < words.size(); ++i)
    if (Listed(kLargeScales, words[i])) first = i + 1;
  std::string result;
  for (size_t i = 0; i < words.size(); ++i) {
    std::string& w = words[i];
    // Only "um", "dois" and the hundreds in "-entos" have a feminine; "duzentos" becomes
    // "duzentas" by changing its next to last letter. "cento" and the other words stay as they
    // are.
    if (i >= first) {
      if (w == "um") w = "uma";
      else if (w == "dois") w = "duas";
      else if (w.size() > 5 && w.ends_with("entos")) w.replace(w.size() - 2, 1, "a");
    }
    result += (result.empty() ? "" : " ") + w;
  }
  return result;
}

// CardinalWords leaves a blank after a closing scale word ("mil "), which has to go before other
// words are appended or the last word is looked up.
std::string Cardinal(uint64_t value, bool feminine) {
  std::string words = WithoutEdgeBlanks(CardinalWords(value));
  return feminine ? FeminineCardinal(words) : words;
}

// Hours agree with "hora" and minutes with "minuto": 21:02 gives "vinte e uma e dois". The noun is
// spoken only on the full hour, in the singular for 0 and 1.
std::string ClockWords(uint64_t hours, uint64_t minutes) {
  std::string words = Cardinal(hours, true);
  if (minutes != 0) return words + " e " + Cardinal(minutes, false);
  return words + (hours <= 1 ? " hora" : " horas");
}

// The word before pos (blanks skipped), in lower case.
std::string WordBefore(const std::string& s, size_t p) {
  // end is one past the word's last letter. Both scans look at the character before their index,
  // so they stop at position 1 at the latest.
  size_t end = p;
  while (At(s, end - 1) == ' ') --end;
  size_t start = end;
  while (IsLetter(At(s, start - 1))) --start;
  return platform::LowerCase1252(s.substr(start - 1, end - start));
}

// The words after which "8:15" is a time of day, in lower case.
const std::vector<std::string> kBeforeTimes =
    Cp1252Words({"às", "as", "das", "até", "pelas", "desde", "entre", "e", "à", "a", "da"});

// "às 8:15", "14:00h": a time after a word that leads to one, or with its h.
bool ReadClock(const std::string& s, size_t& pos, std::string& words) {
  const TDigits h = DigitsAt(s, pos);
  if (h.Count < 1 || h.Count > 2 || At(s, pos + h.Count) != ':') return false;
  const size_t m = pos + h.Count + 1;
  const TDigits min = DigitsAt(s, m);
  // Because Count includes every digit of the run, "8:150" is refused here instead of being read
  // as 8:15 with a digit left over.
  if (min.Count != 2 || h.Value > 23 || min.Value > 59) return false;
  const bool with_h = At(s, m + 2) == 'h' && !IsLetter(At(s, m + 3));
  // Without an h or a leading word, "3:15" may be a score or a ratio, so it is refused and
  // ReadQuantity reads just the 3.
  if (!with_h && !Listed(kBeforeTimes, WordBefore(s, pos))) return false;
  pos = m + 2;
  if (At(s, pos) == 'h' && !IsLetter(At(s, pos + 1))) ++pos;
  words = ClockWords(h.Value, min.Value);
  return true;
}

// "14h", "14h30", "14h30min".
bool ReadHours(const std::string& s, size_t& pos, std::string& words) {
  const TDigits h = DigitsAt(s, pos);
  size_t p = pos + h.Count;
  if (h.Count > 2 || h.Value > 24 || At(s, p) != 'h') return false;
  ++p;
  const TDigits min = DigitsAt(s, p);
  // Minutes count only as exactly two digits up to 59, and a closing "min" is swallowed with them.
  // Other digits, or a letter right after the h, refuse the whole reading: "14h5" and "2ha" are
  // not times.
  if (min.Count == 2 && min.Value <= 59) {
    p += 2;
    if (StartsWith(s, p, "min") && !IsLetter(At(s, p + 3))) p += 3;
  } else if (min.Count != 0 || IsLetter(At(s, p))) {
    return false;
  }
  pos = p;
  words = ClockWords(h.Value, min.Count ? min.Value : 0);
  return true;
}

// "12/05/2024", "25/12", "7/9/1822"; without a year the day or the month has two digits (a
// "3/4" is a fraction).
bool ReadDate(const std::string& s, size_t& pos, std::string& words) {
  const TDigits day = DigitsAt(s, pos);
  size_t p = pos + day.Count;
  if (day.Count > 2 || At(s, p) != '/') return false;
  const TDigits month = DigitsAt(s, p + 1);
  p += 1 + month.Count;
  if (month.Count < 1 || month.Count > 2) return false;
  TDigits year;
  // A year must have two or four digits. Without one, "1/10" is still a date because the month has
  // two digits, while "1/2" is left to ReadFraction.
  if (At(s, p) == '/') {
    year = DigitsAt(s, p + 1);
    if (year.Count != 2 && year.Count != 4) return false;
    p += 1 + year.Count;
  } else if (day.Count < 2 && month.Count < 2) {
    return false;
  }
  // A further bar means a longer chain of numbers, not a date.
  if (IsAsciiDigit(At(s, p)) || At(s, p) == '/') return false;
  // An impossible day or month refuses the date, so "31/13" goes on to ReadFraction and becomes
  // "trinta e um sobre treze".
  if (day.Value < 1 || day.Value > 31 || month.Value < 1 || month.Value > 12) return false;
  pos = p;
  // Only the first of the month is an ordinal: "1/10/2024" gives "primeiro de outubro de dois mil
  // e vinte e quatro".
  words = (day.Value == 1 ? std::string("primeiro") : Cardinal(day.Value, false)) + " de " +
          kMonths[month.Value];
  if (year.Count) words += " de " + Cardinal(year.Value, false);
  return true;
}

// "1/2", "3/4", "5/8", otherwise "x sobre y" ("x barra y" for a long y).
bool ReadFraction(const std::string& s, size_t& pos, std::string& words) {
  const TDigits numerator = DigitsAt(s, pos);
  size_t p = pos + numerator.Count;
  if (numerator.Count > 6 || At(s, p) != '/') return false;
  const TDigits denominator = DigitsAt(s, p + 1);
  p += 1 + denominator.Count;
  // A zero denominator and a chain such as "1/2/3" are not fractions; the caller then gets the
  // first number alone.
  if (denominator.Count == 0 || denominator.Count > 6 || At(s, p) == '/' || denominator.Value == 0)
    return false;
  pos = p;
  // Named denominators come before the "barra" rule, so "7/100" is "sete centésimos" although its
  // denominator has three digits. The numerator stays masculine, except that a half agrees with
  // the noun after it: "1/2 hora" gives "meia".
  for (const TFractionName& name : kFractions) {
    if (name.Denominator != denominator.Value) continue;
    if (numerator.Value == 1 && name.Denominator == 2)
      words = CountsFeminine(s, p) ? "meia" : "meio";
    else if (numerator.Value == 1)
      words = "um " + name.Singular;
    else
      words = Cardinal(numerator.Value, false) + " " + name.Plural;
    return true;
  }
  // A number of three digits or more after the bar is a file or a year ("123/2020"), not a part.
  words = Cardinal(numerator.Value, false) + (denominator.Count > 2 ? " barra " : " sobre ") +
          Cardinal(denominator.Value, false);
  return true;
}

// A unit of measure after the number (one blank between them at most), pos moved past it.
const TNamedSign* UnitAt(const std::string& s, size_t& pos) {
  const size_t p = At(s, pos) == ' ' ? pos + 1 : pos;
  for (const TNamedSign& unit : kUnits) {
    const char after = At(s, p + unit.Sign.size());
    // A letter or digit after the sign means it is only the start of something else, as "m" is in
    // "mais". The bar in "km/h" does not stop "km", so there the table order decides.
    if (StartsWith(s, p, unit.Sign) && !IsLetter(after) && !IsAsciiDigit(after)) {
      pos = p + unit.Sign.size();
      return &unit;
    }
  }
  return nullptr;
}

// A plain integer ("1.500") read by the number words, with its decimals ("3,5"), then a percent
// sign or a unit, or the feminine when a feminine noun follows.
std::string ReadQuantity(const std::string& s, size_t& pos) {
  const size_t start = pos;
  std::string words = ReadNumberAt(s, pos);
  // The characters ReadNumberAt consumed show what it read. An ordinal mark, a hyphen or a leading
  // zero makes the number not plain, and it then takes no percent sign, unit or feminine; a single
  // "0" is still plain.
  const std::string_view read = std::string_view(s).substr(start - 1, pos - start);
  const bool plain = read.find_first_not_of("0123456789.") == std::string_view::npos &&
                     (read.size() == 1 || read[0] != '0');
  // Handles "1.º" and "1.ª", where the dot stands before the ordinal mark and has stopped
  // ReadNumberAt.
  if (plain && At(s, pos) == '.' && (At(s, pos + 1) == '\xBA' || At(s, pos + 1) == '\xAA')) {
    const char gender = At(s, pos + 1) == '\xBA' ? 'm' : 'f';
    pos += 2;
    return OrdinalWords(gender, DigitsAt(s, start).Value);
  }
  bool decimal = false;
  // Each further part goes through ReadNumberAt, which speaks leading zeros: "3,05" gives "três
  // vírgula zero cinco". The loop also takes chains, so "1.2.3" becomes "um ponto dois ponto
  // três".
  while ((At(s, pos) == ',' || At(s, pos) == '.') && IsAsciiDigit(At(s, pos + 1))) {
    words += At(s, pos) == ',' ? platform::Utf8ToCp1252(" vírgula ") : std::string(" ponto ");
    ++pos;
    words += ReadNumberAt(s, pos);
    decimal = true;
  }
  words = WithoutEdgeBlanks(words);
  if (!plain) return words;
  size_t after = At(s, pos) == ' ' ? pos + 1 : pos;
  if (At(s, after) == '%') {
    pos = after + 1;
    return words + " por cento";
  }
  // 0x89 is the per mille sign in Windows-1252.
  if (At(s, after) == '\x89') {
    pos = after + 1;
    return words + " por mil";
  }
  // Only an exact "um" or "uma" takes the singular: "1,5 km" ends in "quilômetros". With decimals
  // the number stays masculine even before a feminine unit.
  if (const TNamedSign* unit = UnitAt(s, pos)) {
    if (unit->Feminine && !decimal) words = FeminineCardinal(words);
    return words + " " + (words == "um" || words == "uma" ? unit->Singular : unit->Plural);
  }
  // The noun is only looked at. pos stays before it, so the caller still reads "casas" after
  // "duas".
  if (!decimal && CountsFeminine(s, pos)) return FeminineCardinal(words);
  return words;
}

}  // namespace

bool IsFeminineNoun(const std::string& word) {
  // The exceptions have to be tested before the endings, since most of them end in "a" or "as".
  if (word.empty() || Listed(kMasculineInA, word)) return false;
  if (Listed(kFeminineNouns, word)) return true;
  for (const std::string& ending : kFeminineEndings)
    if (word.size() > ending.size() && word.ends_with(ending)) return true;
  return false;
}

std::string ReadNumberPhrase(const std::string& text, size_t& pos) {
  std::string words;
  // Dates must come before fractions, or "25/12" would be read as "vinte e cinco sobre doze".
  if (ReadClock(text, pos, words) || ReadHours(text, pos, words) || ReadDate(text, pos, words) ||
      ReadFraction(text, pos, words))
    return words;
  return ReadQuantity(text, pos);
}

std::string ReadMoneyAt(const std::string& s, size_t& pos) {
  for (const TNamedSign& currency : kCurrencies) {
    if (!StartsWith(s, pos, currency.Sign)) continue;
    size_t p = pos + currency.Sign.size();
    while (At(s, p) == ' ') ++p;
    if (!IsAsciiDigit(At(s, p))) return "";
    // The whole part, its thousands separators skipped.
    uint64_t value = 0;
    size_t digits = 0;
    // A dot belongs to the number only when exactly three digits follow, so the full stop in "R$
    // 5." is left in the text.
    while (IsAsciiDigit(At(s, p)) || (At(s, p) == '.' && DigitsAt(s, p + 1).Count == 3)) {
      if (At(s, p) != '.') value = value * 10 + (At(s, p) - '0');
      // More than 15 digits would exceed what CardinalWords can take. The sum is refused with pos
      // unchanged.
      if (At(s, p) != '.' && ++digits > 15) return "";
      ++p;
    }
    uint64_t cents = 0;
    bool has_cents = false;
    // Cents are exactly two digits; in "R$ 1,5" the comma and the 5 stay in the text.
    if (At(s, p) == ',' && DigitsAt(s, p + 1).Count == 2) {
      cents = DigitsAt(s, p + 1).Value;
      has_cents = true;
      p += 3;
    }
    std::string words = Cardinal(value, currency.Feminine);
    const std::string scale = WordAfter(s, p);
    // A scale word written out belongs to the sum and is consumed here, so that the currency can
    // follow it: "R$ 2 milhões" gives "dois milhões de reais".
    const bool scaled = !has_cents && (scale == "mil" || Listed(kLargeScales, scale));
    if (scaled) {
      words += " " + scale;
      p = AfterWord(s, p);
    }
    // For a single word rfind finds nothing, and npos + 1 wraps to 0, so last is the whole string.
    std::string last = words.substr(words.rfind(' ') + 1);
    std::string result;
    // A zero whole part is dropped when there are cents: "R$ 0,50" has only the centavos, while
    // "R$ 0" is "zero reais".
    if (value != 0 || cents == 0) {
      const bool one = value == 1 && !scaled;
      result = words + (Listed(kLargeScales, last) ? " de " : " ") +
               (one ? currency.Singular : currency.Plural);
    }
    if (cents != 0) {
      if (!result.empty()) result += " e ";
      result += Cardinal(cents, false) + (cents == 1 ? " centavo" : " centavos");
    }
    pos = p;
    return result;
  }
  return "";
}

}  // namespace tts
