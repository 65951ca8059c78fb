#pragma once
// The exceptions dictionary of the letter-to-sound rules: words the rules would read wrong, each
// with a respelling they read right. Its file holds one "WORD=RESPELLING" entry a line; the
// respelling ends at a '|' when one follows it.
#include <string>
#include <string_view>
#include <vector>

namespace tts {

struct palavra_alias {
  std::string Word;
  std::string Respelling;
};

class TExceptionList {
 public:
  // Adds the entries of the file at `path` (lines cut to 255 characters, at most 15000 entries
  // in all), each line passed through `fold` first when one is given; false when the file cannot
  // be read. An entry listed twice keeps its first respelling.
  bool Load(const std::string& path, std::string (*fold)(std::string_view) = nullptr);
  void Clear() { Entries.clear(); }

  // Replaces word by its respelling. A word not listed is tried again without its last letter
  // while that letter is one of `endings` (plural and nasal endings), the letters put back after
  // the respelling; false, and word as it was, when no form of it is listed.
  bool Respell(std::string& word, std::string_view endings) const;

 private:
  std::vector<palavra_alias> Entries;  // sorted by Word
};

}  // namespace tts
