#pragma once
// eSpeak NG as a library: synthesis of text (or of eSpeak phoneme mnemonics) to 16-bit mono
// samples, with the word and phoneme events that tell where each piece lies in the samples.
// One synthesis at a time, on the caller's thread.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct TVoiceEvent {
  enum class TKind { Word, Phoneme, Sentence, End };
  TKind Kind;
  std::size_t Sample;  // position in the output samples
  int TextPosition;    // Word: 1-based character position in the text; 0 otherwise
  int TextLength;      // Word: length in characters
  std::string Phoneme; // Phoneme: eSpeak mnemonic
};

struct TVoiceOutput {
  int Rate = 0;
  std::vector<std::int16_t> Samples;
  std::vector<TVoiceEvent> Events;
};

// Loads the library's data and selects a voice by name ("pt-br"); false when either fails.
bool EspeakOpen(const std::string& voice);
// Speed in words per minute, pitch 0..100 and pitch range 0..100 (0 is a monotone; 50 the
// voice's own) of the following syntheses.
void EspeakSetRate(int words_per_minute);
void EspeakSetPitch(int pitch);
void EspeakSetPitchRange(int range);
// Synthesises UTF-8 text; with phonemes set, the text is eSpeak phoneme mnemonics (as inside
// [[ ]]). Replaces out's contents; false when the library refused the text.
bool EspeakSynthesize(const std::string& utf8_text, bool phonemes, TVoiceOutput& out);
// The phoneme mnemonics eSpeak would use for a text (as `espeak-ng -x`).
std::string EspeakPhonemesOf(const std::string& utf8_text);

}  // namespace platform
