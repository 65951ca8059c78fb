#pragma once
// Numbers, the time and the date spoken from recordings: a number becomes Portuguese words whose
// written forms name the recorded files of the letters folder ("_" + word cut to 8 characters +
// ".wav"), and a word list plays as one continuous sound.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace speech {

// Samples one playing of recorded words may hold (about 2.7 s at 11025 Hz).
inline constexpr std::size_t RecordedWordsMaxSamples = 30000;

// The words of a number of at most 15 digits, separated by single blanks, possibly with a
// trailing blank: 21 "vinte e um", 2500 "dois mil e quinhentos", 1000000 "um milhão ".
std::string RecordedNumberWords(std::uint64_t number);

// The file names (without folder) of a word list, in order; feminine turns a last "um" or "dois"
// into "uma" or "duas".
std::vector<std::string> RecordedWordFiles(std::string_view words, bool feminine);

// The sounds of a word list built from the recordings in folder (with a trailing '/'): wave
// images of 44-byte header and at most RecordedWordsMaxSamples samples, a new one beginning before
// the word that would not fit. Missing files are skipped.
std::vector<std::vector<std::uint8_t>> RecordedWordImages(std::string_view words, bool feminine,
                                                          const std::string& folder);

// Plays a word list from the letters folder and returns when the sound has ended.
void PlayRecordedWords(std::string_view words, bool feminine);

// One step of a spoken time or date: a word list played by PlayRecordedWords, or a prompt key
// played by PlayPrompt.
struct TSpokenStep {
  enum class TKind { Words, Prompt };
  TKind Kind;
  std::string Text;
  bool Feminine = false;
  bool operator==(const TSpokenStep&) const = default;
};

std::vector<TSpokenStep> TimeSteps(std::uint16_t hour, std::uint16_t minute, bool speak_everything);
std::vector<TSpokenStep> DateSteps(std::uint16_t day, std::uint16_t month, std::uint16_t year);

void SpeakTimeOf(std::uint16_t hour, std::uint16_t minute);
void SpeakDateOf(std::uint16_t day, std::uint16_t month, std::uint16_t year);
// The clock's time and date.
void SpeakTime();
void SpeakDate();

}  // namespace speech
