#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

// The intonation model's configuration file (durations, key words, intonation entries,
// pitch scale), phrase marking of a normalised text and the pitch levels of its tokens.
namespace tts {

struct TDurationEntry {
  std::string Phoneme;  // at most 2 characters, case as written
  int Milliseconds = 100;
};

struct TChave {
  std::string Key;    // upper case
  std::string Class;  // at most 2 characters, upper case
};

struct TProsodia {
  std::string PreviousClass, CurrentClass, NextClass;  // empty = any
  std::string Levels;
};

// Where the configuration reader's messages go; by default they are written to stderr (in UTF-8).
void SetProsodyMessageHandler(std::function<void(const std::string&)> handler);

bool LoadProsodyConfig(const std::string& path);
std::string KeyWordClass(const std::string& word);
// Base duration of the phoneme (exact name), 100 ms when it has no entry.
int PhonemeDuration(const std::string& phoneme);
int BaseHertz();
// Percentage of the base pitch for a level digit 0-9.
int HertzPercent(int level);

// The next token at the 1-based position pos, blanks skipped; punctuation is set for a
// punctuation token (its character written twice, or ".-" for a run of dots).
std::string NextToken(const std::string& text, size_t& pos, bool& punctuation);
// Tokens as "[class]text" entries with "[--]" at phrase boundaries.
std::vector<std::string> MarkPhrases(const std::string& normalized);
// Entries "levels|text" from the first matching intonation entry of the prosody file.
std::vector<std::string> ApplyProsodySpecs(const std::vector<std::string>& marked);

}  // namespace tts
