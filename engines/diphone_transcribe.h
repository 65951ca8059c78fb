#pragma once
// Letter-to-sound front end of the built-in diphone voice: turns Windows-1252 text into the
// bracketed phoneme string that DiphoneSpeak plays, using the rules file "regras.rgr" and the
// exceptions file "portug.exc" of the diphone folder.
#include <string>

namespace engines {

// Text -> phoneme string: one "[unit/unit/...]" group per word.
std::string DiphoneTranscribe(const std::string& text);

// Loading and releasing the rules and exceptions (DiphoneStart / DiphoneStop).
bool LoadDiphoneRules(const std::string& path);
bool LoadDiphoneExceptions(const std::string& path);
void ReleaseDiphoneRules();

// The word being transcribed: lower-case letters and accent marks, and later one upper-case
// (stressed) vowel; the number of vowels read and whether an accent mark follows the first letter.
struct TDiphoneWord {
  std::string Letters;
  int Vowels = 0;
  bool Accented = false;
};

// Steps of DiphoneTranscribe, usable one at a time. Positions are 0-based here.
std::string DiphonePreprocess(const std::string& text);
bool DiphoneReadWord(const std::string& text, size_t& pos, TDiphoneWord& word);
void DiphoneLookupException(TDiphoneWord& word);
void DiphoneMarkStress(TDiphoneWord& word);
bool DiphoneSpellable(const TDiphoneWord& word);
void DiphoneSpellWord(const TDiphoneWord& word, std::string& out);
void DiphoneApplyRules(const TDiphoneWord& word, std::string& out);

}  // namespace engines
