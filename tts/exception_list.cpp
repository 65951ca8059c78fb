/*
 * Keeps respellings in a vector sorted by word and finds them by binary search. Load adds to what
 * is already there and sorts the whole again, so several files can be combined until Clear empties
 * the list. Respell depends on that order and shortens the word from its end until a listed form
 * turns up.
 */
#include "tts/exception_list.h"

#include <algorithm>

#include "tts/text_file.h"

namespace tts {
namespace {

constexpr std::size_t kMaxEntries = 15000;
constexpr std::size_t kMaxLineLength = 255;

}  // namespace

bool TExceptionList::Load(const std::string& path, std::string (*fold)(std::string_view)) {
  std::vector<std::string> lines;
  if (!ReadTextLines(path, lines)) return false;
  for (const std::string& raw : lines) {
    if (Entries.size() >= kMaxEntries) break;
    std::string line = raw.substr(0, kMaxLineLength);
    if (fold) line = fold(line);
    if (line.empty()) continue;
    // The added tail makes both searches below succeed: "A=B" becomes "A=B|=|", whose respelling B
    // ends at the first added bar.
    line += "|=|";
    std::size_t equals = line.find('=');
    std::size_t bar = line.find('|', equals + 1);
    Entries.push_back({line.substr(0, equals), line.substr(equals + 1, bar - equals - 1)});
  }
  // Stable, so among equal words the one read first stays in front, where lower_bound finds it.
  std::stable_sort(Entries.begin(), Entries.end(),
                   [](const palavra_alias& a, const palavra_alias& b) { return a.Word < b.Word; });
  return true;
}

bool TExceptionList::Respell(std::string& word, std::string_view endings) const {
  std::string_view stem = word;
  // With "S" among the endings, an unlisted CASAS is tried again as CASA, and its S is put back
  // after the respelling. Several letters may go this way, one per round.
  while (!stem.empty()) {
    auto found = std::lower_bound(
        Entries.begin(), Entries.end(), stem,
        [](const palavra_alias& entry, std::string_view key) { return entry.Word < key; });
    if (found != Entries.end() && found->Word == stem) {
      word = found->Respelling + word.substr(stem.size());
      return true;
    }
    if (endings.find(stem.back()) == std::string_view::npos) break;
    stem.remove_suffix(1);
  }
  return false;
}

}  // namespace tts
