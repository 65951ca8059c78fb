// Renders sentences with the built-in voice and with eSpeak NG's pt-br voice for the listening
// measurements of bench/diphone_voice.py:
//   diphone_voice_bench SENTENCES OUT_DIR
// For sentence k (a UTF-8 line) it writes
//   ours-k.u8      the built-in voice, unsigned 8-bit samples at 11025 Hz
//   ours-k.units   one line per syllable unit of the transcription: start, length (samples), unit
//   espeak-k.s16   eSpeak NG, signed 16-bit samples at its own rate (espeak.rate holds it)
//   espeak-k.pho   one line per phoneme event: sample, mnemonic
//   espeak-k.x     eSpeak NG's phonemes of the sentence, with its stress marks
// Units are rendered one at a time as well; their lengths add up to the whole rendering.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engines/diphone.h"
#include "engines/diphone_synth.h"
#include "platform/cp1252.h"
#include "platform/espeak_voice.h"
#include "sound/memory_sink.h"

namespace {

std::vector<std::uint8_t> Speak(const std::string& phonemes) {
  sound::TMemorySink sink;
  engines::DiphoneSpeak(phonemes, false, sink);
  return std::move(sink.Samples);
}

// The units the player takes one by one from a transcription: blanks and ']' end a unit, '['
// starts a word, '/' joins rule outputs, '_' carries the next character.
std::vector<std::string> ParseUnits(const std::string& t) {
  std::vector<std::string> units;
  std::string u;
  auto flush = [&] {
    if (!u.empty()) units.push_back(u);
    u.clear();
  };
  for (std::size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (c == '[' || c == ' ' || c == ']') flush();
    else if (c == '/') {
      if (u.size() > 8) flush();
    } else if (c == '_' && i + 1 < t.size()) {
      u += c;
      u += t[++i];
    } else {
      u += c;
    }
  }
  flush();
  return units;
}

template <typename T>
void WriteRaw(const std::string& path, const std::vector<T>& samples) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * sizeof(T)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: diphone_voice_bench SENTENCES OUT_DIR\n");
    return 2;
  }
  if (engines::DiphoneStart() != 0 || !platform::EspeakOpen("pt-br")) {
    std::fprintf(stderr, "a voice cannot start\n");
    return 1;
  }
  engines::DiphoneSetTuning(0, 0, 0);
  platform::EspeakSetRate(175);
  std::string out = argv[2];
  std::ifstream in(argv[1]);
  std::string line;
  int k = 0, rate = 0;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    ++k;
    std::string phonemes = engines::DiphoneTranscribe(platform::Utf8ToCp1252(line));
    std::vector<std::uint8_t> whole = Speak(phonemes);
    WriteRaw(out + "/ours-" + std::to_string(k) + ".u8", whole);
    std::ofstream units(out + "/ours-" + std::to_string(k) + ".units");
    std::size_t at = 0;
    for (const std::string& u : ParseUnits(phonemes)) {
      std::size_t length = Speak("[" + u + "]").size();
      units << at << '\t' << length << '\t' << platform::Cp1252ToUtf8(u) << '\n';
      at += length;
    }
    if (at != whole.size())
      std::fprintf(stderr, "sentence %d: units add up to %zu samples, the sentence has %zu\n", k, at, whole.size());

    platform::TVoiceOutput voice;
    platform::EspeakSynthesize(line, false, voice);
    rate = voice.Rate;
    WriteRaw(out + "/espeak-" + std::to_string(k) + ".s16", voice.Samples);
    std::ofstream pho(out + "/espeak-" + std::to_string(k) + ".pho");
    for (const platform::TVoiceEvent& e : voice.Events)
      if (e.Kind == platform::TVoiceEvent::TKind::Phoneme) pho << e.Sample << '\t' << e.Phoneme << '\n';
    std::ofstream(out + "/espeak-" + std::to_string(k) + ".x") << platform::EspeakPhonemesOf(line) << '\n';
  }
  std::ofstream(out + "/espeak.rate") << rate << '\n';
  engines::DiphoneStop();
  return 0;
}
