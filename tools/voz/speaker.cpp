#include "tools/voz/speaker.h"

#include "platform/espeak_voice.h"

namespace voz {

bool OpenSpeaker() { return platform::EspeakOpen("pt-br"); }

TSound Speak(const std::string& text, int words_per_minute) {
  platform::EspeakSetRate(words_per_minute);
  platform::TVoiceOutput out;
  bool phonemes = text.size() > 4 && text.compare(0, 2, "[[") == 0 && text.compare(text.size() - 2, 2, "]]") == 0;
  platform::EspeakSynthesize(phonemes ? text.substr(2, text.size() - 4) : text, phonemes, out);
  return Resample(out.samples, out.rate);
}

TSound SpeakPhonemes(const std::string& phonemes, std::vector<TPhonemeMark>& marks) {
  platform::EspeakSetRate(kUnitRate);
  platform::TVoiceOutput out;
  platform::EspeakSynthesize(phonemes, true, out);
  marks.clear();
  for (const platform::TVoiceEvent& e : out.events)
    if (e.kind == platform::TVoiceEvent::Kind::Phoneme)
      marks.push_back({e.phoneme, std::size_t(double(e.sample) * kRate / out.rate)});
  return Resample(out.samples, out.rate);
}

}  // namespace voz
