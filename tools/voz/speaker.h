#pragma once
// eSpeak NG's Brazilian Portuguese voice as the builder's speaker.
#include <string>
#include <vector>

#include "tools/voz/sound.h"

namespace voz {

inline constexpr int kNormalRate = 165;  // words per minute
inline constexpr int kFastRate = 290;
// The diphone units are cut from renderings at this speed: every unit is recorded stressed, so
// a brisker rendering gives whole words the tempo of ordinary speech.
inline constexpr int kUnitRate = 230;

struct TPhonemeMark {
  std::string phoneme;
  std::size_t sample;  // at 11025 Hz
};

bool OpenSpeaker();
// Speaks UTF-8 text, or eSpeak phoneme mnemonics when the text is written as [[...]].
TSound Speak(const std::string& text, int words_per_minute);
// Speaks phoneme mnemonics and tells where each phoneme starts.
TSound SpeakPhonemes(const std::string& phonemes, std::vector<TPhonemeMark>& marks);

}  // namespace voz
