/*
 * Renders text or phoneme mnemonics through eSpeak NG and hands back 11025 Hz sound with phoneme
 * marks on the same time scale. OpenSpeaker loads the voice and comes first; Speak and
 * SpeakPhonemes both end in Render, and SpeechSpan reads the marks it made.
 */
#include "tools/voz/speaker.h"

#include <algorithm>

#include "platform/espeak_voice.h"

namespace voz {

namespace {

// The three settings are made anew for each rendering, so none carries over from the one before.
TSpeech Render(const std::string& text, bool phonemes, const TVoicing& voicing) {
  platform::EspeakSetRate(voicing.words_per_minute);
  platform::EspeakSetPitch(voicing.pitch);
  platform::EspeakSetPitchRange(voicing.range);
  platform::TVoiceOutput out;
  platform::EspeakSynthesize(text, phonemes, out);
  TSpeech speech{Resample(out.Samples, out.Rate), {}};
  // Marks are scaled as the sound is: sample 4410 at 22050 Hz becomes 2205. The end event turns
  // into a "_" mark, which SpeechSpan takes for a pause.
  for (const platform::TVoiceEvent& e : out.Events)
    if (e.Kind == platform::TVoiceEvent::TKind::Phoneme)
      speech.marks.push_back({e.Phoneme, std::size_t(double(e.Sample) * kRate / out.Rate)});
    else if (e.Kind == platform::TVoiceEvent::TKind::End)
      speech.marks.push_back({"_", std::size_t(double(e.Sample) * kRate / out.Rate)});
  return speech;
}

}  // namespace

bool OpenSpeaker() { return platform::EspeakOpen("pt-br"); }

TSpeech Speak(const std::string& text, const TVoicing& voicing) {
  bool phonemes = text.size() > 4 && text.compare(0, 2, "[[") == 0 && text.compare(text.size() - 2, 2, "]]") == 0;
  return Render(phonemes ? text.substr(2, text.size() - 4) : text, phonemes, voicing);
}

TSpeech SpeakPhonemes(const std::string& phonemes, const TVoicing& voicing) {
  return Render(phonemes, true, voicing);
}

// Phonemes at 100 and 300 followed by "_" at 500 give (100, 500).
std::pair<std::size_t, std::size_t> SpeechSpan(const TSpeech& speech) {
  auto spoken = [](const TPhonemeMark& m) { return !m.phoneme.empty() && m.phoneme[0] != '_'; };
  auto first = std::find_if(speech.marks.begin(), speech.marks.end(), spoken);
  auto last = std::find_if(speech.marks.rbegin(), speech.marks.rend(), spoken);
  if (first == speech.marks.end()) return {0, 0};
  // The last phoneme ends where the next mark (a pause or the end) begins, else with the sound.
  std::size_t end = last == speech.marks.rbegin() ? speech.sound.size() : std::prev(last)->sample;
  end = std::min(end, speech.sound.size());
  return {std::min(first->sample, end), end};
}

}  // namespace voz
