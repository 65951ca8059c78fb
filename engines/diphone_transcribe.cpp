/*
 * Turns text into phoneme groups: bytes are normalised to letters followed by accent marks, cut
 * into words, looked up in the exceptions, given a stressed vowel in upper case, then either
 * spelled letter by letter or matched against the rules. The loaded rules and exceptions are state
 * shared by these functions, without locking. Rules must be loaded before exceptions, since
 * loading rules empties both. Matching inside a word uses 1-based positions and takes the first
 * rule in file order whose centre and both contexts fit.
 */
#include "engines/diphone_transcribe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/read_file.h"
#include "platform/strings.h"
#include "tts/exception_list.h"

namespace engines {

namespace {

// The parts of a rule, as views into the loaded rules file.
struct TDiphoneRule {
  std::string_view left, centre, right, output;
};

// The rules in file order, and for each first byte of a centre (32..95) the numbers of the
// rules whose centre starts with it, in file order.
std::vector<TDiphoneRule> rules;
std::array<std::vector<std::uint32_t>, 64> rules_by_first;
// Owns the bytes the views in rules point into; changing it while rules is filled would leave them
// dangling.
std::string rules_text;
tts::TExceptionList exceptions;

// A longer run of letters is cut here and the remainder is read as the next word.
constexpr size_t kMaxWord = 257;

// Zero is tested first because strchr also finds the terminating zero, and At returns 0 outside
// the word.
bool IsVowel(char c) { return c && std::strchr("aeiouAEIOU", c); }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsConsonant(char c) { return IsLetter(c) && !IsVowel(c); }
bool IsAccentMark(char c) { return c && std::strchr("\"'^`~", c); }
bool IsWordChar(char c) { return IsLetter(c) || IsAccentMark(c); }
bool IsPunctuation(char c) { return c && std::strchr(" !,.:;?", c); }

// Replacement of a byte of 128 or more; nullptr when the byte stays as it is.
const char* HighByteReplacement(unsigned char c) {
  static const char* const table[128] = {
      // 128..159
      nullptr, "", "", "", "", nullptr, nullptr, nullptr, "", nullptr, "", "", "", "", "", "",
      "", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "", nullptr, "", "", "", "", "", "",
      // 160..191
      " ", nullptr, nullptr, nullptr, nullptr, nullptr, "", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "", nullptr, nullptr,
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
      // 192..223: À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
      "a`", "a'", "a^", "a~", "a~", "aa", "ae", "ss", "e`", "e'", "e^", "e\"", "i`", "i'", "i^", "i\"",
      "", "nh", "o`", "o'", "o^", "o~", "o`", nullptr, "oe", "u`", "u'", "u^", "u", "y", "th", "ss",
      // 224..255: à á â ã ä å æ ç è é ê ë ì í î ï ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
      "a`", "a'", "a^", "a~", "a~", "aa", "ae", "ss", "e`", "e'", "e^", "e\"", "i`", "i'", "i^", "i\"",
      "", "nh", "o`", "o'", "o^", "o~", "o`", nullptr, "oe", "u`", "u'", "u^", "u", "y", "th", "y",
  };
  return table[c - 128];
}

// One rule line "left(centre)right=output|"; false for lines that are no rule.
bool ParseRule(std::string_view line, TDiphoneRule& rule) {
  // In "A(B)C=d|" the marks are at 1, 3, 5 and 7, giving left A, centre B, right C and output d.
  // The bar may be missing; text after it is ignored.
  size_t open = line.find('(');
  if (open == std::string_view::npos) return false;
  size_t close = line.find(')', open + 1);
  if (close == std::string_view::npos) return false;
  size_t equal = line.find('=', close + 1);
  if (equal == std::string_view::npos) return false;
  size_t bar = line.find('|', equal + 1);
  rule.left = line.substr(0, std::min<size_t>(open, 5));
  rule.centre = line.substr(open + 1, std::min<size_t>(close - open - 1, 5));
  rule.right = line.substr(close + 1, std::min<size_t>(equal - close - 1, 5));
  rule.output = line.substr(equal + 1, bar == std::string_view::npos ? std::string_view::npos : bar - equal - 1).substr(0, 11);
  // An empty centre counts as 0 and is refused, so each match moves DiphoneApplyRules forward. The
  // range also keeps the index into rules_by_first within its 64 entries.
  unsigned char first = rule.centre.empty() ? 0 : rule.centre[0];
  return first >= 32 && first <= 95;
}

// Letter at 1-based position k of the word, 0 outside it.
char At(const std::string& w, long k) { return k >= 1 && k <= long(w.size()) ? w[k - 1] : 0; }

// Reads the context from its last symbol to its first while k walks towards the start of the word.
// There is no backtracking: a run taken by '#' is not given back. Symbols without a case of their
// own are literal and must be upper case in the rules.
bool MatchLeft(std::string_view ctx, const std::string& w, long k) {
  for (auto it = ctx.rbegin(); it != ctx.rend(); ++it) {
    char c = At(w, k);
    switch (*it) {
      case '#':
        if (!(IsVowel(c) || IsAccentMark(c))) return false;
        while (IsVowel(At(w, k)) || IsAccentMark(At(w, k))) --k;
        break;
      case '%':
        if (k >= 1) return false;
        break;
      case ']':
        // Marks follow their vowel, so going left meets the mark first and then steps over both.
        if (c && std::strchr("AOao", c)) k -= 1;
        else if (IsAccentMark(c) && At(w, k - 1) && std::strchr("AOao", At(w, k - 1))) k -= 2;
        else return false;
        break;
      case '_':
        if (k < 1) break;
        if (IsVowel(c)) k -= 1;
        else if (IsAccentMark(c) && IsVowel(At(w, k - 1))) k -= 2;
        else return false;
        break;
      case '|':
        if (!(c && std::strchr("nrs", c))) return false;
        k -= 1;
        break;
      default:
        if (!c || platform::AsciiUpper(c) != *it) return false;
        k -= 1;
    }
  }
  return true;
}

// Reads the context left to right from the letter after the centre. '%', '*' and '[' test a letter
// without consuming it, so the next symbol sees the same one.
bool MatchRight(std::string_view ctx, const std::string& w, long k) {
  for (char sym : ctx) {
    char c = At(w, k);
    switch (sym) {
      case '#':
        if (!(IsVowel(c) || IsAccentMark(c))) return false;
        while (IsVowel(At(w, k)) || IsAccentMark(At(w, k))) ++k;
        break;
      case '%':
        if (c) return false;
        break;
      case '&':
        if (!(c && std::strchr("lmnrz", c))) return false;
        k += 1;
        break;
      case '*':
        if (!IsConsonant(c) || c == 'r' || c == 'l') return false;
        break;
      case '+':
        if (!(c && std::strchr("EIei", c))) return false;
        k += IsAccentMark(At(w, k + 1)) ? 2 : 1;
        break;
      case '[':
        if (c && !(IsConsonant(c) && c != 'h')) return false;
        break;
      case '\\':
        // An optional s; this symbol never fails.
        if (c == 's') k += 1;
        break;
      default:
        if (!c || platform::AsciiUpper(c) != sym) return false;
        k += 1;
    }
  }
  return true;
}

bool MatchCentre(std::string_view centre, const std::string& w, long pos) {
  for (size_t i = 0; i < centre.size(); ++i)
    if (platform::AsciiUpper(At(w, pos + long(i))) != centre[i] || !At(w, pos + long(i))) return false;
  return true;
}

// The first fit wins, so a special rule has to stand before a general one in the file. 'a' (97) is
// raised to 65 and uses bucket 33. The pointer is valid until the rules are reloaded or released.
const TDiphoneRule* FindRule(const std::string& w, long pos) {
  unsigned char u = static_cast<unsigned char>(platform::AsciiUpper(At(w, pos)));
  if (u < 32 || u > 95) return nullptr;
  for (std::uint32_t i : rules_by_first[u - 32]) {
    const TDiphoneRule& r = rules[i];
    if (MatchCentre(r.centre, w, pos) && MatchLeft(r.left, w, pos - 1) &&
        MatchRight(r.right, w, pos + long(r.centre.size())))
      return &r;
  }
  return nullptr;
}

}  // namespace

bool LoadDiphoneRules(const std::string& path) {
  ReleaseDiphoneRules();
  exceptions.Clear();
  if (!platform::ReadWholeFile(path, rules_text)) return false;
  std::string_view rest = rules_text;
  rules.reserve(static_cast<size_t>(std::count(rest.begin(), rest.end(), '\n')) + 1);
  TDiphoneRule rule;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line[0] == ';') continue;
    if (!ParseRule(line, rule)) continue;
    // rules.size() is the number this rule is about to get, so the index is filled before the rule
    // is added.
    rules_by_first[static_cast<unsigned char>(rule.centre[0]) - 32].push_back(static_cast<std::uint32_t>(rules.size()));
    rules.push_back(rule);
  }
  return true;
}

// Loads into a separate list, so a failure keeps the exceptions already in use.
bool LoadDiphoneExceptions(const std::string& path) {
  tts::TExceptionList loaded;
  if (!loaded.Load(path)) return false;
  exceptions = std::move(loaded);
  return true;
}

void ReleaseDiphoneRules() {
  rules.clear();
  for (auto& numbers : rules_by_first) numbers.clear();
  rules_text.clear();
}

std::string DiphonePreprocess(const std::string& text) {
  std::string t = text;
  std::string out;
  out.reserve(t.size() + 16);
  for (size_t i = 0; i < t.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    if (c == 'W' || c == 'w' || c == 'Y' || c == 'y') {
      // Beside an ASCII letter, w and y become u and i and count as vowels from here on; standing
      // alone they remain consonants.
      bool beside = (i > 0 && IsLetter(t[i - 1])) || (i + 1 < t.size() && IsLetter(t[i + 1]));
      if (beside) t[i] = char(c = (c == 'W' || c == 'w') ? 'u' : 'i');
    }
    // Joins an elided d to the next word: "d'água" becomes "da'gua", where the remaining mark
    // comes from the accented letter.
    if (c == '\'' && i > 0 && (t[i - 1] == 'D' || t[i - 1] == 'd')) continue;
    if (c < 32) {
      // The length is given because the literal holds a zero byte, which would otherwise end it.
      out += std::string(" \0 ", 3);
    } else if (c >= 128) {
      const char* r = HighByteReplacement(c);
      if (!r) out += char(c);
      else if (!*r) out += std::string(" \0 ", 3);
      else out += r;
    } else {
      out += char(c);
    }
  }
  return out;
}

// Each true result moves pos forward, which lets the loop in DiphoneTranscribe end. Accent marks
// extend a word but cannot start one: a leading mark, like a digit, becomes a one-character word.
bool DiphoneReadWord(const std::string& t, size_t& pos, TDiphoneWord& word) {
  while (pos < t.size() && t[pos] == ' ') ++pos;
  if (pos >= t.size()) return false;
  word = TDiphoneWord();
  char c = platform::AsciiLower(t[pos]);
  if (!IsLetter(c)) {
    word.Letters = std::string(1, c);
    ++pos;
    return true;
  }
  while (IsWordChar(c) && word.Letters.size() < kMaxWord) {
    word.Letters += c;
    if (IsVowel(c)) ++word.Vowels;
    if (++pos >= t.size()) break;
    c = platform::AsciiLower(t[pos]);
    // The double quote does not count as a stress accent, so DiphoneMarkStress still handles such
    // words.
    if (IsAccentMark(c) && c != '"') word.Accented = true;
  }
  return true;
}

// Passes the letters alone, so Vowels and Accented keep the values DiphoneReadWord found.
void DiphoneLookupException(TDiphoneWord& word) { exceptions.Respell(word.Letters, "sm"); }

// A state machine runs from the last letter backwards and raises at most one vowel to upper case.
// "casa" passes through states 5, 5 and 6 and gives "cAsa"; "animal" passes through 1 and 6 and
// gives "animAl".
void DiphoneMarkStress(TDiphoneWord& word) {
  std::string& w = word.Letters;
  long n = long(w.size());
  if (word.Accented || word.Vowels == 0 || (word.Vowels == 1 && At(w, n) != 'l')) return;
  auto in = [](char c, const char* set) { return c && std::strchr(set, c); };
  int state = 0;
  for (long p = n; p >= 1; --p) {
    char c = At(w, p);
    long mark = 0;
    switch (state) {
      case 0:
        if (in(c, "aeo")) state = 5;
        else if (in(c, "iu")) state = 3;
        else if (in(c, "lnrxz")) state = 1;
        else if (c == 'm') state = 2;
        else if (c == 's') state = 4;
        break;
      case 1:
        if (IsVowel(c)) state = 6;
        break;
      case 2:
        if (in(c, "ae")) state = 5;
        else if (in(c, "iu")) state = 3;
        else if (c == 'o') state = 6;
        break;
      case 3:
        // After a consonant the i or u itself is chosen: "caju" gives "cajU". In "falei" the
        // choice falls on the e before it: "falEi".
        if (IsConsonant(c)) state = 7;
        else if (At(w, p - 1) == 'u' && in(At(w, p - 2), "gq")) state = 7;
        else state = 6;
        break;
      case 4:
        if (in(c, "aeo")) state = 5;
        else if (in(c, "iu")) state = 3;
        break;
      case 5:
        if (in(c, "aeo")) state = 6;
        else if (in(c, "iu")) state = 8;
        break;
      case 6:
        // State 6 chose the letter visited one step ago, state 7 the one visited two steps ago.
        mark = p + 1;
        break;
      case 7:
        mark = p + 2;
        break;
      case 8: {
        // Decides between the i or u at p + 1 and the letter at p. In "rainha" the nh after the i
        // selects the i, "raInha"; in "cadeira" a single r follows, so the e is taken, "cadEira".
        char two = At(w, p + 2), three = At(w, p + 3);
        if (IsConsonant(c) || (c == 'u' && in(At(w, p - 1), "gq"))) {
          state = 7;
        } else if (in(two, "lmnrz") &&
                   ((two == 'n' && three == 'h') || (two == 'r' && three == 'r') ||
                    (IsConsonant(three) && three != 'h'))) {
          state = 7;
        } else {
          state = 6;
        }
        break;
      }
    }
    if (mark) {
      if (mark <= n) w[mark - 1] = platform::AsciiUpper(w[mark - 1]);
      return;
    }
  }
}

bool DiphoneSpellable(const TDiphoneWord& word) {
  const std::string& w = word.Letters;
  // An empty word yields no output; the zero byte put in by DiphonePreprocess is spelled like a
  // letter.
  if (w.empty() || w[0] == '\0') return true;
  return std::all_of(w.begin(), w.end(), [](char c) { return IsConsonant(c) || IsPunctuation(c); });
}

void DiphoneSpellWord(const TDiphoneWord& word, std::string& out) {
  for (char c : word.Letters) {
    out += "[ /_";
    out += c;
    out += ']';
  }
}

// Each rule consumes its whole centre. Where no rule fits any letter, "cAsa" gives "[ /_C/ /_A/
// /_S/ /_A]".
void DiphoneApplyRules(const TDiphoneWord& word, std::string& out) {
  const std::string& w = word.Letters;
  long n = long(w.size());
  out += '[';
  long pos = 1;
  while (pos <= n) {
    const TDiphoneRule* rule = FindRule(w, pos);
    std::string unit = rule ? std::string(rule->output) : std::string(" /_") + platform::AsciiUpper(At(w, pos));
    char letter = At(w, pos);
    // Stress carries over when the marked vowel is the one at pos: the first vowel of the unit
    // becomes upper case.
    if (letter >= 'A' && letter <= 'Z' && IsVowel(letter)) {
      for (char& c : unit)
        if (IsVowel(c)) {
          c = platform::AsciiUpper(c);
          break;
        }
    }
    out += unit;
    pos += rule ? long(rule->centre.size()) : 1;
    if (pos <= n) out += '/';
  }
  out += ']';
}

std::string DiphoneTranscribe(const std::string& text) {
  std::string t = DiphonePreprocess(text), out;
  size_t pos = 0;
  TDiphoneWord word;
  while (DiphoneReadWord(t, pos, word)) {
    // Respelling comes before stress marking so that the upper-case vowel is placed in the final
    // spelling.
    DiphoneLookupException(word);
    DiphoneMarkStress(word);
    if (DiphoneSpellable(word)) DiphoneSpellWord(word, out);
    else DiphoneApplyRules(word, out);
  }
  return out;
}

}  // namespace engines
