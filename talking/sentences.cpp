// Sentence ends of Portuguese text.
#include "talking/sentences.h"

#include "platform/cp1252.h"
#include "platform/strings.h"

namespace talking {
namespace {

constexpr char kEllipsis = '\x85';

bool IsLetterOrDigit(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == 0x8A ||
         u == 0x8C || u == 0x8E || u == 0x9A || u == 0x9C || u == 0x9E || u == 0x9F ||
         (u >= 0xC0 && u != 0xD7 && u != 0xF7);
}

bool IsUpperOrDigit(char c) {
  if (c >= '0' && c <= '9') return true;
  return IsLetterOrDigit(c) && platform::LowerChar1252(c) != c;
}

bool IsEndMark(char c) { return c == '.' || c == '!' || c == '?' || c == kEllipsis; }

// Quotes and brackets that close a sentence: " ' ” ’ » ) ].
bool IsCloser(char c) {
  return c == '"' || c == '\'' || c == '\x94' || c == '\x92' || c == '\xBB' || c == ')' || c == ']';
}

// What may begin a sentence besides a capital or a digit: opening quotes, brackets and dashes
// (" “ ‘ « ( [ - – —) and the Spanish marks ¿ ¡.
bool IsOpener(char c) {
  return c == '"' || c == '\'' || c == '\x93' || c == '\x91' || c == '\xAB' || c == '(' ||
         c == '[' || c == '-' || c == '\x96' || c == '\x97' || c == '\xBF' || c == '\xA1';
}

// The word that ends right before position end (letters and digits only).
std::string_view WordBefore(std::string_view text, std::size_t end) {
  std::size_t begin = end;
  while (begin > 0 && IsLetterOrDigit(text[begin - 1])) --begin;
  return text.substr(begin, end - begin);
}

// A dot at `dot` that belongs to an abbreviation or an initial rather than ending a sentence;
// a lower-case word right after one continues it ("p. ex.").
bool AbbreviationDot(std::string_view text, std::size_t dot, const TAbbreviations& abbreviations) {
  std::string_view word = WordBefore(text, dot);
  if (word.empty()) return false;
  if (word.size() == 1 && !platform::IsAsciiDigit(word[0])) return true;
  std::string lower = platform::LowerCase1252(word);
  if (abbreviations.find(lower) != abbreviations.end()) return true;
  std::size_t begin = dot - word.size();
  return lower == word && begin >= 2 && text.substr(begin - 2, 2) == ". " &&
         AbbreviationDot(text, begin - 2, abbreviations);
}

// Where the sentence whose end mark is at `mark` stops (just past its closers), or npos when
// the mark does not end a sentence.
std::size_t SentenceEnd(std::string_view text, std::size_t mark, const TAbbreviations& abbreviations) {
  std::size_t end = mark + 1;
  while (end < text.size() && IsEndMark(text[end])) ++end;
  bool lone_dot = text[mark] == '.' && end == mark + 1;
  while (end < text.size() && IsCloser(text[end])) ++end;
  if (end == text.size()) return end;
  if (text[end] != ' ' || end + 1 >= text.size()) return std::string_view::npos;
  char next = text[end + 1];
  if (!IsUpperOrDigit(next) && !IsOpener(next)) return std::string_view::npos;
  if (lone_dot && AbbreviationDot(text, mark, abbreviations)) return std::string_view::npos;
  return end;
}

}  // namespace

TAbbreviations AbbreviationsOf(const std::vector<std::string>& lines) {
  TAbbreviations keys;
  for (const std::string& line : lines) {
    std::size_t equals = line.find('=');
    if (line.empty() || line[0] == ';' || equals == std::string::npos) continue;
    std::string_view key = platform::Trim(std::string_view(line).substr(0, equals), platform::kBlankAndTab);
    if (!key.empty()) keys.insert(platform::LowerCase1252(key));
  }
  return keys;
}

std::vector<std::string> SplitSentences(std::string_view text, const TAbbreviations& abbreviations) {
  std::vector<std::string> sentences;
  std::size_t begin = 0;
  auto add = [&](std::size_t end) {
    std::string_view sentence = platform::Trim(text.substr(begin, end - begin), " ");
    if (!sentence.empty()) sentences.emplace_back(sentence);
    begin = end;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsEndMark(text[i])) continue;
    std::size_t end = SentenceEnd(text, i, abbreviations);
    if (end == std::string_view::npos) continue;
    add(end);
    i = end;
  }
  add(text.size());
  return sentences;
}

}  // namespace talking
