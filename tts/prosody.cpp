/*
 * Loads the prosody file into file-wide tables and turns normalised text into tokens with pitch
 * levels. LoadProsodyConfig has to run first; without it each word gets the class XX and each
 * token the levels 555. MarkPhrases cuts the text with NextToken and tags words with their class
 * from KeyWordClass, and ApplyProsodySpecs picks the levels from that class and its two
 * neighbours. The tables are shared without a lock, so loading and reading must not overlap.
 */
#include "tts/prosody.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/cp1252.h"
#include "platform/strings.h"
#include "tts/byte_class.h"
#include "tts/text_file.h"
#include "tts/transcription.h"

namespace tts {
namespace {

using platform::kBlankAndTab;
using platform::ParseWholeNumber;
using platform::Trim;

std::vector<TDurationEntry> Durations;
std::vector<TChave> KeyWords;  // sorted by Key after loading
std::vector<TProsodia> Specifications;
int Hertz = 230;
std::array<int, 10> HertzTable{};
std::function<void(const std::string&)> MessageHandler;

const std::string kDurationHeader = platform::Utf8ToCp1252("[DURAÇÃO]");
const std::string kKeyWordHeader = "[CHAVES]";
const std::string kSpecificationHeader = platform::Utf8ToCp1252("[PROSÓDIA]");

void ShowMessage(const char* utf8_text, const std::string& line = "") {
  std::string text = platform::Utf8ToCp1252(utf8_text) + line;
  if (MessageHandler)
    MessageHandler(text);
  else
    std::fprintf(stderr, "%s\n", platform::Cp1252ToUtf8(text).c_str());
}

// Index of the first line after the header, or lines.size() + 1 when the header is missing.
size_t FindSection(const std::vector<std::string>& lines, const std::string& header) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (Trim(lines[i], kBlankAndTab) == header) return i + 1;
  // A header on the last line gives lines.size(), a valid empty section; the extra one keeps a
  // missing header apart from it.
  return lines.size() + 1;
}

// Calls entry(line) for each entry line of the section starting at first; stops early when
// entry returns false and then returns false itself.
template <typename Entry>
bool ForEachEntry(const std::vector<std::string>& lines, size_t first, Entry entry) {
  for (size_t i = first; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] == '*' || line[0] == ';') continue;
    if (line[0] == '[') break;
    if (!entry(line)) return false;
  }
  return true;
}

// A line without '=' stops the whole load; a value that is not a number only gives a message, and
// the entry stays with its default of 100 ms.
bool ReadDuration(const std::string& line) {
  size_t equals = line.find('=');
  if (equals == std::string::npos) {
    ShowMessage("Configuração da prosódia: fonema errado: ", line);
    return false;
  }
  TDurationEntry entry;
  entry.Phoneme = Trim(std::string_view(line).substr(0, equals), kBlankAndTab).substr(0, 2);
  const std::string_view value = Trim(std::string_view(line).substr(equals + 1), kBlankAndTab);
  if (std::optional<int> milliseconds = ParseWholeNumber(value))
    entry.Milliseconds = *milliseconds;
  else
    ShowMessage("Configuração da prosódia: fonema errado: ", line);
  Durations.push_back(entry);
  return true;
}

// Key and class are stored in upper case because KeyWordClass searches with an upper-cased word;
// the table is unsorted until the whole section has been read.
bool ReadKeyWord(const std::string& line) {
  size_t equals = line.find('=');
  if (equals == std::string::npos) {
    ShowMessage("Configuração da prosódia: chave errada: ", line);
    return false;
  }
  const std::string_view word = Trim(std::string_view(line).substr(0, equals), kBlankAndTab);
  const std::string_view word_class = Trim(std::string_view(line).substr(equals + 1), kBlankAndTab);
  KeyWords.push_back(
      {platform::UpperCase1252(word), platform::UpperCase1252(word_class).substr(0, 2)});
  return true;
}

// HERTZ= and TABHERTZ= values that are not integers (or not ten of them) leave the old values.
void ReadPitchScale(const std::string& line) {
  if (line.starts_with("HERTZ=")) {
    const std::string_view value = Trim(std::string_view(line).substr(6), kBlankAndTab);
    if (std::optional<int> hertz = ParseWholeNumber(value)) Hertz = *hertz;
    return;
  }
  std::array<int, 10> table{};
  // The added comma ends the last number like the others, so the loop needs no case of its own for
  // it.
  std::string rest = line.substr(9) + ",";
  size_t count = 0;
  for (size_t start = 0, comma; (comma = rest.find(',', start)) != std::string::npos;
       start = comma + 1) {
    std::optional<int> entry =
        ParseWholeNumber(Trim(std::string_view(rest).substr(start, comma - start), kBlankAndTab));
    if (count == table.size() || !entry) return;
    table[count++] = *entry;
  }
  if (count == table.size()) HertzTable = table;
}

bool ReadSpecification(const std::string& raw_line) {
  std::string line = platform::UpperCase1252(raw_line);
  // Tested before the split at '=', or these two settings would be stored as intonation entries.
  if (line.starts_with("HERTZ=") || line.starts_with("TABHERTZ=")) {
    ReadPitchScale(line);
    return true;
  }
  size_t equals = line.find('=');
  if (equals == std::string::npos) {
    ShowMessage("Configuração da prosódia: chave errada: ", raw_line);
    return false;
  }
  std::string_view patterns = Trim(std::string_view(line).substr(0, equals), kBlankAndTab);
  std::array<std::string, 3> parts;
  size_t part = 0;
  for (char c : patterns) {
    if (c == '|') {
      if (++part == parts.size()) break;
    } else {
      parts[part] += c;
    }
  }
  const std::string_view levels = Trim(std::string_view(line).substr(equals + 1), kBlankAndTab);
  Specifications.push_back({parts[0].substr(0, 3), parts[1].substr(0, 3), parts[2].substr(0, 3),
                            std::string(levels)});
  return true;
}

}  // namespace

void SetProsodyMessageHandler(std::function<void(const std::string&)> handler) {
  MessageHandler = std::move(handler);
}

// Each section is looked up from the first line, so their order in the file is free. A failure
// returns at once and leaves the entries read up to then in the tables.
bool LoadProsodyConfig(const std::string& path) {
  Durations.clear();
  KeyWords.clear();
  Specifications.clear();
  Hertz = 230;
  std::vector<std::string> lines;
  if (!ReadTextLines(path, lines)) {
    ShowMessage("Configuração da prosódia não foi achada");
    return false;
  }
  size_t section = FindSection(lines, kDurationHeader);
  if (section > lines.size()) {
    ShowMessage("Duração dos difones errada ou ausente");
    return false;
  }
  if (!ForEachEntry(lines, section, ReadDuration)) return false;

  section = FindSection(lines, kKeyWordHeader);
  if (section > lines.size()) {
    ShowMessage("Prosódia: palavras chaves ausentes");
    return false;
  }
  if (!ForEachEntry(lines, section, ReadKeyWord)) return false;
  // KeyWordClass searches by halving, which needs this order; the stable sort keeps equal keys in
  // file order, so the first one listed wins.
  std::stable_sort(KeyWords.begin(), KeyWords.end(),
                   [](const TChave& a, const TChave& b) { return a.Key < b.Key; });

  section = FindSection(lines, kSpecificationHeader);
  if (section > lines.size()) {
    ShowMessage("Prosódia: especificações ausentes");
    return false;
  }
  return ForEachEntry(lines, section, ReadSpecification);
}

std::string KeyWordClass(const std::string& word) {
  std::string key = platform::UpperCase1252(word);
  auto found = std::lower_bound(KeyWords.begin(), KeyWords.end(), key,
                                [](const TChave& entry, const std::string& k) { return entry.Key < k; });
  return found != KeyWords.end() && found->Key == key ? found->Class : "";
}

int PhonemeDuration(const std::string& phoneme) {
  for (const TDurationEntry& entry : Durations)
    if (entry.Phoneme == phoneme) return entry.Milliseconds;
  return 100;
}

int BaseHertz() { return Hertz; }

int HertzPercent(int level) { return level >= 0 && level < 10 ? HertzTable[level] : 0; }

// Returns an empty token, with punctuation false, when only blanks are left; MarkPhrases ends on
// that. pos must be at least 1, since s[pos - 1] is read.
std::string NextToken(const std::string& s, size_t& pos, bool& punctuation) {
  const size_t n = s.size();
  while (pos <= n && s[pos - 1] == ' ') ++pos;
  punctuation = true;
  // Two or more dots make one ".-" token, so "..." ends a sentence once; a single dot goes on
  // below and becomes "..".
  if (pos + 1 <= n && s[pos - 1] == '.' && s[pos] == '.') {
    while (pos <= n && s[pos - 1] == '.') ++pos;
    return ".-";
  }
  if (pos <= n && !IsLetter(s[pos - 1])) {
    std::string token(2, s[pos - 1]);
    ++pos;
    return token;
  }
  punctuation = false;
  size_t start = pos;
  while (pos <= n && IsLetter(s[pos - 1])) ++pos;
  // A hyphenated word the exceptions dictionary lists ("e-mail") is one word, not two.
  if (pos < n && s[pos - 1] == '-' && IsLetter(s[pos])) {
    // For "e-mail" at the start of the text, pos is 2 and end runs to 7, giving six characters. If
    // the word is not listed, pos stays on the hyphen and the next call returns it as "--".
    size_t end = pos + 1;
    while (end <= n && IsLetter(s[end - 1])) ++end;
    if (IsListedException(platform::UpperCase1252(s.substr(start - 1, end - start)))) pos = end;
  }
  return s.substr(start - 1, pos - start);
}

// The class of the '?' ending a question that asks with a question word ("Onde fica?"), which
// falls like a statement where a yes/no question rises.
const std::string kQuestionWordQuestion = "Q?";

// With "Onde" listed as QU, "Onde fica?" gives [--], [QU]Onde, [XX]fica, [Q?]?, [--].
std::vector<std::string> MarkPhrases(const std::string& s) {
  std::vector<std::string> marked{"[--]"};
  size_t pos = 1;
  int words_in_sentence = 0;
  bool asks_with_question_word = false;  // a question word among the sentence's first two words
  while (pos <= s.size()) {
    bool punctuation = false;
    std::string token = NextToken(s, pos, punctuation);
    if (token.empty()) break;
    std::string cls;
    std::string text;
    if (punctuation) {
      cls = token == "??" && asks_with_question_word ? kQuestionWordQuestion : token;
      text = token.substr(0, 1);
    } else {
      cls = KeyWordClass(token);
      if (cls.empty()) cls = "XX";
      // The count does not yet include this word, so 0 and 1 stand for the first and second word:
      // "onde" in "De onde vem?" qualifies, as a third word it would not. Commas do not reset the
      // count.
      if (cls == "QU" && words_in_sentence < 2) asks_with_question_word = true;
      ++words_in_sentence;
      text = token;
    }
    marked.push_back("[" + cls + "]" + text);
    // The text of ".-" is a single dot, so a run of dots closes the sentence too.
    if (text[0] == '!' || text[0] == '.' || text[0] == '?') {
      marked.push_back("[--]");
      words_in_sentence = 0;
      asks_with_question_word = false;
    }
  }
  return marked;
}

// The first matching entry wins, so narrow entries must stand before general ones in the file.
// Without a match the levels are 555.
std::vector<std::string> ApplyProsodySpecs(const std::vector<std::string>& marked) {
  std::vector<std::string> levels;
  levels.reserve(marked.size());
  // The offsets here and below count on a class of exactly two characters between the brackets.
  auto class_of = [&](size_t i) { return marked[i].substr(1, 2); };
  char previous_end = '5';
  for (size_t i = 0; i < marked.size(); ++i) {
    std::string c = class_of(i);
    std::string p = i > 0 ? class_of(i - 1) : "";
    std::string n = i + 1 < marked.size() ? class_of(i + 1) : "";
    std::string chosen = "555";
    for (const TProsodia& rule : Specifications) {
      if ((rule.PreviousClass.empty() || rule.PreviousClass == p) &&
          (rule.CurrentClass.empty() || rule.CurrentClass == c) &&
          (rule.NextClass.empty() || rule.NextClass == n)) {
        chosen = rule.Levels;
        break;
      }
    }
    // A leading '?' goes on from the level where the token before ended: after "553", "?42"
    // becomes "342". The first token starts from 5.
    if (!chosen.empty() && chosen[0] == '?') chosen[0] = previous_end;
    if (chosen.size() >= 3) previous_end = chosen[2];
    levels.push_back(chosen + "|" + (marked[i].size() > 4 ? marked[i].substr(4) : ""));
  }
  return levels;
}

}  // namespace tts
