#pragma once
#include <string>
#include <vector>

// Word transcription: respellings from the exceptions dictionary, the stressed vowel by the rules
// of Portuguese spelling, the letter-to-sound rules, pauses for punctuation and liaison between
// words.
namespace tts {

// Reads "word=respelling" lines into the dictionary, upper-cased; false when the file cannot be read.
bool LoadExceptions(const std::string& path);
// Empties the dictionary, loads the rules and then the exceptions.
bool LoadLexicon(const std::string& rules_path, const std::string& exceptions_path);
// Replaces w by its respelling, trying again without final S and M letters (given back after).
void LookupException(std::string& w);
// Whether the word, in capitals, is an entry of the exceptions dictionary as it is written.
bool IsListedException(std::string word);
// 1-based position of the stressed letter, or 0 when the word has no vowel.
int FindStressPosition(const std::string& word);
bool IsUnstressedWord(const std::string& word);
void PauseForPunctuation(char c, std::vector<std::string>& list);
// The phoneme list of a level list: a ";levels|token" entry before each token's phonemes.
std::vector<std::string> TranscribeTokens(const std::vector<std::string>& levels);
// A final r2 or s2 before a word that begins with a vowel phoneme becomes r or z.
void ApplyLiaison(std::vector<std::string>& list);

}  // namespace tts
