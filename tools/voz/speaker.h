#pragma once
// eSpeak NG's Brazilian Portuguese voice as the builder's speaker.
#include <string>
#include <vector>

#include "tools/voz/sound.h"

namespace voz {

inline constexpr int kNormalRate = 165;  // words per minute
inline constexpr int kFastRate = 290;

struct TPhonemeMark {
  std::string phoneme;  // eSpeak mnemonic; pauses begin with '_'
  std::size_t sample;   // where it starts, at 11025 Hz
};

struct TSpeech {
  TSound sound;
  std::vector<TPhonemeMark> marks;
};

// How a rendering sounds: speed, pitch 0..100 and pitch range 0..100 (0 is a monotone).
struct TVoicing {
  int words_per_minute = kNormalRate;
  int pitch = 50;
  int range = 50;
};

bool OpenSpeaker();
// Speaks UTF-8 text, or eSpeak phoneme mnemonics when the text is written as [[...]].
TSpeech Speak(const std::string& text, const TVoicing& voicing);
// Speaks phoneme mnemonics.
TSpeech SpeakPhonemes(const std::string& phonemes, const TVoicing& voicing);
// Where the speech of a rendering lies: from the start of its first phoneme to the end of its
// last one, pauses left out. Empty (0, 0) when it has no phoneme.
std::pair<std::size_t, std::size_t> SpeechSpan(const TSpeech& speech);

}  // namespace voz
