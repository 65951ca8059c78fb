// Exceptions builder: the words whose stressed e or o the letter-to-sound rules read with the
// wrong quality (open for closed or the reverse), each respelled with the accent that gives the
// right one, judged by a reference transcription of every word.
//   gerarexcecoes RULES WORDS TRANSCRIPTIONS   prints "word=respelling" lines (UTF-8)
// WORDS holds one UTF-8 word a line; TRANSCRIPTIONS the line of the same number in eSpeak NG's
// phoneme mnemonics ("n'ovU"), whose first vowel after the stress mark gives the quality.
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "tts/letter_rules.h"
#include "tts/transcription.h"

namespace {

// The stressed phoneme of the reference (e, eh, o or oh), none when the stressed vowel is
// another one or nasal.
std::optional<std::string> ReferenceQuality(const std::string& transcription) {
  const size_t mark = transcription.find('\'');
  if (mark == std::string::npos) return std::nullopt;
  const size_t vowel = transcription.find_first_of("aAeEiIoOuU&y@", mark + 1);
  if (vowel == std::string::npos || transcription.compare(vowel + 1, 1, "~") == 0) return std::nullopt;
  switch (transcription[vowel]) {
    case 'e': return "e";
    case 'E': return "eh";
    case 'o': return "o";
    case 'O': return "oh";
    default: return std::nullopt;
  }
}

// The stressed phoneme the rules give the upper-case word, without its markers.
std::string StressedPhoneme(const std::string& word) {
  std::vector<std::string> phonemes;
  tts::TranscribeWord(word, tts::FindStressPosition(word), phonemes);
  for (std::string& entry : phonemes) {
    if (entry.empty() || entry[0] != '>') continue;
    std::erase(entry, '>');
    std::erase(entry, '\xA8');
    return entry;
  }
  return "";
}

// The word with an accent on its stressed e or o that gives the quality, or empty when the
// stressed letter is not the plain vowel of that quality.
std::string Respelled(std::string word, const std::string& quality) {
  const int stress = tts::FindStressPosition(word);
  if (stress < 1) return "";
  char& letter = word[stress - 1];
  if (letter != quality[0] - 'a' + 'A') return "";
  static const std::map<std::string, std::string> kAccented = {
      {"e", "Ê"}, {"eh", "É"}, {"o", "Ô"}, {"oh", "Ó"}};
  letter = platform::Utf8ToCp1252(kAccented.at(quality))[0];
  return word;
}

std::vector<std::string> ReadLines(const char* path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The entry the exceptions dictionary would find for the word: itself, or a stem without final
// S and M letters.
const std::string* FoundBy(const std::map<std::string, std::string>& entries, const std::string& word,
                           std::string& suffix) {
  std::string stem = word;
  suffix.clear();
  while (!stem.empty()) {
    if (auto found = entries.find(stem); found != entries.end()) return &found->second;
    if (stem.back() != 'S' && stem.back() != 'M') break;
    suffix.insert(suffix.begin(), stem.back());
    stem.pop_back();
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: gerarexcecoes RULES WORDS TRANSCRIPTIONS\n";
    return 2;
  }
  if (!tts::LoadRules(argv[1])) {
    std::cerr << "gerarexcecoes: cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::vector<std::string> words = ReadLines(argv[2]), transcriptions = ReadLines(argv[3]);
  if (words.size() != transcriptions.size()) {
    std::cerr << "gerarexcecoes: " << words.size() << " words but " << transcriptions.size()
              << " transcriptions\n";
    return 1;
  }
  struct TJudged {
    std::string Word;
    std::string Quality;
  };
  std::vector<TJudged> judged;
  std::map<std::string, std::string> entries;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::optional<std::string> quality = ReferenceQuality(transcriptions[i]);
    const std::string word = platform::UpperCase1252(platform::Utf8ToCp1252(words[i]));
    if (!quality || word.size() < 3) continue;
    const std::string ours = StressedPhoneme(word);
    if (ours != "e" && ours != "eh" && ours != "o" && ours != "oh") continue;  // nasal, or stress elsewhere
    judged.push_back({word, *quality});
    if (ours == *quality) continue;
    const std::string respelled = Respelled(word, *quality);
    if (!respelled.empty() && StressedPhoneme(respelled) == *quality) entries[word] = respelled;
  }
  // A word the rules read right keeps its reading when a shorter entry would be found for it.
  for (const TJudged& word : judged) {
    std::string suffix;
    const std::string* found = FoundBy(entries, word.Word, suffix);
    if (found && StressedPhoneme(*found + suffix) != word.Quality) entries[word.Word] = word.Word;
  }
  for (const auto& [word, respelling] : entries)
    std::cout << platform::Cp1252ToUtf8(platform::LowerCase1252(word)) << '='
              << platform::Cp1252ToUtf8(platform::LowerCase1252(respelling)) << '\n';
  return 0;
}
