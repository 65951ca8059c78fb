#pragma once
#include <string>
#include <vector>

// Letter-to-sound rules: "left(centre)right=output|" rewrite rules tried in file order per first
// letter of the centre, and the matcher that turns one upper-case word into phoneme entries.
namespace tts {

struct TRule {
  std::string Left;    // at most 5 characters
  std::string Centre;  // 1 to 5 characters
  std::string Right;   // at most 5 characters
  std::string Output;  // at most 20 characters; '&' separates phonemes
};

// Empties the rule table and loads the file; false when it cannot be opened. Lines that are not
// of the rule form (no parentheses, or an empty centre) are skipped.
bool LoadRules(const std::string& path);
void ClearRules();
// Appends the phoneme entries of the word to out, with '>' on the first phoneme produced at or
// after the 1-based stress position (none when stress < 1), and then the end-of-word entry.
void TranscribeWord(const std::string& word, int stress, std::vector<std::string>& out);

}  // namespace tts
