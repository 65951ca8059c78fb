/*
 * Reads letter-to-sound rules from a file and rewrites words with them from left to right.
 * LoadRules sorts the rules into RuleLists by the first byte of the centre; at each position
 * TranscribeWord takes the first rule in file order whose centre and both contexts match, emits
 * its output and moves past the centre. A specific rule must therefore stand before a general one,
 * and the rules must be loaded before a word is transcribed.
 */
#include "tts/letter_rules.h"

#include <array>
#include <limits>

#include "platform/cp1252.h"
#include "platform/strings.h"
#include "tts/byte_class.h"
#include "tts/text_file.h"

namespace tts {
namespace {

// The rules whose centre begins with each byte, in file order (bytes below 32 have none).
std::array<std::vector<TRule>, 256> RuleLists;

constexpr size_t kContextLength = 5;
constexpr size_t kOutputLength = 20;
// TranscribeWord uses only this many of the stored characters, and each '&' counts as one.
constexpr size_t kOutputUsed = 11;

const ByteClass kVowels = MakeClass("AEIOUÀÁÂÃÉÊÌÍÓÔÕÙÚÜaeiouàáâãéêìíóôõùúü");
const ByteClass kBackVowels = MakeClass("AOÁÂÓÔaoáâóô");
const ByteClass kFrontVowels = MakeClass("EIÉÍeiéí");
const ByteClass kLiquids = MakeClass("LRlr");
const ByteClass kContinuants = MakeClass("LMNRZlmnrz");
const ByteClass kFinalConsonants = MakeClass("NRSnrs");

char Letter(const std::string& w, size_t k) {  // 1-based, ASCII letters upper-cased
  return platform::AsciiUpper(w[k - 1]);
}

bool MatchCentre(const TRule& r, const std::string& w, size_t p) {
  if (p + r.Centre.size() - 1 > w.size()) return false;
  // Only the word is upper-cased, so a rule with ASCII lower-case letters in its centre never
  // matches.
  for (size_t i = 0; i < r.Centre.size(); ++i)
    if (Letter(w, p + i) != r.Centre[i]) return false;
  return true;
}

// Walks the context from right to left; k is the 1-based position of the next letter to test, and
// 0 once the word's start is passed. With "%C" before a centre at position 2, 'C' is tested at
// position 1 and '%' then finds k at 0.
bool MatchLeftContext(const TRule& r, const std::string& w, size_t p) {
  size_t k = p - 1;
  for (size_t i = r.Left.size(); i-- > 0;) {
    const char symbol = r.Left[i];
    switch (symbol) {
      case '#':
        if (k == 0 || !InClass(kVowels, w[k - 1])) return false;
        --k;
        break;
      case '%':
        if (k != 0) return false;
        break;
      case ']':
        if (k == 0 || !InClass(kBackVowels, w[k - 1])) return false;
        --k;
        break;
      case '_':
        if (k != 0) {
          if (!InClass(kVowels, w[k - 1])) return false;
          --k;
        }
        break;
      case '|':
        if (k == 0 || !InClass(kFinalConsonants, w[k - 1])) return false;
        --k;
        break;
      default:
        if (k == 0 || Letter(w, k) != symbol) return false;
        --k;
    }
  }
  return true;
}

bool MatchRightContext(const TRule& r, const std::string& w, size_t p) {
  size_t k = p + r.Centre.size();
  const size_t n = w.size();
  for (const char symbol : r.Right) {
    switch (symbol) {
      case '#':
        if (k > n || !InClass(kVowels, w[k - 1])) return false;
        ++k;
        break;
      case '%':
        if (k <= n) return false;
        break;
      case '&':
        if (k > n || !InClass(kContinuants, w[k - 1])) return false;
        ++k;
        break;
      // '*' and '[' look at a letter without moving k, so the symbol after them tests the same
      // letter.
      case '*':
        if (k > n || !InClass(kConsonants, w[k - 1]) || InClass(kLiquids, w[k - 1])) return false;
        break;
      case '+':
        if (k > n || !InClass(kFrontVowels, w[k - 1])) return false;
        ++k;
        break;
      case '[':
        if (k <= n && (!InClass(kConsonants, w[k - 1]) || Letter(w, k) == 'H')) return false;
        break;
      // An optional S: this never fails, so with '%' after it the word may end at once or after
      // one S.
      case '\\':
        if (k <= n && Letter(w, k) == 'S') ++k;
        break;
      default:
        if (k > n || Letter(w, k) != symbol) return false;
        ++k;
    }
  }
  return true;
}

}  // namespace

void ClearRules() {
  for (auto& list : RuleLists) list.clear();
}

bool LoadRules(const std::string& path) {
  ClearRules();
  std::vector<std::string> lines;
  if (!ReadTextLines(path, lines)) return false;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == ';') continue;
    size_t open = line.find('(');
    size_t close = open == std::string::npos ? open : line.find(')', open + 1);
    if (close == std::string::npos || close == open + 1) continue;
    size_t equals = line.find('=', close + 1);
    // Without '=' the right context runs to the end of the line and the output is empty, so the
    // rule consumes its centre silently.
    size_t right_end = equals == std::string::npos ? line.size() : equals;
    std::string output;
    if (equals != std::string::npos) {
      size_t bar = line.find('|', equals + 1);
      output = line.substr(equals + 1, (bar == std::string::npos ? line.size() : bar) - equals - 1);
    }
    TRule rule{line.substr(0, open).substr(0, kContextLength),
               line.substr(open + 1, close - open - 1).substr(0, kContextLength),
               line.substr(close + 1, right_end - close - 1).substr(0, kContextLength),
               output.substr(0, kOutputLength)};
    auto first = static_cast<unsigned char>(rule.Centre[0]);
    if (first >= 32) RuleLists[first].push_back(std::move(rule));
  }
  return true;
}

void TranscribeWord(const std::string& w, int stress, std::vector<std::string>& out) {
  // Once placed (or when none is wanted) the marker position is out of every word's reach.
  constexpr int kNoMarker = std::numeric_limits<int>::max();
  int s = stress < 1 ? kNoMarker : stress;
  std::string acc;
  size_t pos = 1;
  while (pos <= w.size()) {
    const TRule* found = nullptr;
    auto first = static_cast<unsigned char>(Letter(w, pos));
    if (first >= 32) {
      for (const TRule& rule : RuleLists[first]) {
        if (MatchCentre(rule, w, pos) && MatchLeftContext(rule, w, pos) &&
            MatchRightContext(rule, w, pos)) {
          found = &rule;
          break;
        }
      }
    }
    if (!found) {
      ++pos;
      continue;
    }
    const std::string output = found->Output.substr(0, kOutputUsed);
    for (char o : output) {
      // The start of the centre is what counts: with stress 3, a centre over letters 2 and 3 does
      // not take the marker, and the next rule with output does.
      if (static_cast<int>(pos) >= s) {
        acc += '>';
        s = kNoMarker;
      }
      // An output "X&Y" makes two entries, X and Y.
      if (o == '&') {
        out.push_back(acc);
        acc.clear();
      } else {
        acc += o;
      }
    }
    if (!output.empty()) {
      out.push_back(acc);
      acc.clear();
    }
    // The loader skips empty centres, so this always moves forward.
    pos += found->Centre.size();
  }
  // acc is empty here, since every non-empty output was flushed above; the empty entry ends the
  // word.
  out.push_back(acc);
}

}  // namespace tts
