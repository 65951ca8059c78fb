#pragma once
#include <string>

// The first stage of speaking a text: numbers, abbreviations, acronyms and symbols become words,
// leaving only letters, blanks and the punctuation marks later stages phrase by.
namespace tts {

struct TAbbreviation {
  std::string Key;        // upper case
  std::string Expansion;
  bool Acronym = false;   // listed after the file's "[siglas]" line
};

// Replaces the abbreviation table with the entries of the file (lines "key=expansion", ';'
// comments, acronyms after a line "[siglas]"); false when the file cannot be opened.
bool LoadAbbreviations(const std::string& path);
// The expansion of the word (compared in upper case), or empty.
std::string LookupAbbreviation(const std::string& word);
// The reading of an acronym listed after "[siglas]", for the word exactly as written, or empty.
std::string LookupAcronym(const std::string& word);
// The word of letters at the 1-based position pos (one inner hyphen at a time included); a word
// without vowels comes back spelled letter by letter unless it is an abbreviation followed by '.'.
std::string ReadWordAt(const std::string& text, size_t& pos);
std::string NormalizeText(const std::string& text);

}  // namespace tts
