/*
 * Plays the built-in diphone voice into a memory sink, either to count the units it lacks over a
 * word list or to save one text as a WAVE file. Both paths start the voice with the same tuning,
 * turn UTF-8 into Windows-1252, transcribe and speak it, and stop the voice before they give their
 * result.
 */
#include "tools/voz/check.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engines/diphone.h"
#include "engines/diphone_synth.h"
#include "platform/cp1252.h"
#include "platform/read_file.h"
#include "platform/wave_header.h"
#include "sound/memory_sink.h"
#include "tools/voz/sound.h"
#include "tts/text_file.h"

namespace voz {

namespace {

struct TMissing {
  long count = 0;
  std::string example;
};

bool StartVoice(std::ostream& report) {
  int code = engines::DiphoneStart();
  if (code != 0) report << "the built-in voice cannot start: code " << code << "\n";
  // The settings' defaults: no cut, no overlap, no gap between words.
  engines::DiphoneSetTuning(0, 0, 0);
  return code == 0;
}

}  // namespace

int CheckWordList(const std::string& word_list, std::ostream& report) {
  if (!StartVoice(report)) return 2;
  std::vector<std::string> lines;
  if (!tts::ReadTextLines(word_list, lines)) {
    report << "cannot read " << word_list << "\n";
    return 2;
  }
  std::map<std::string, TMissing> missing;
  std::string current;
  sound::TMemorySink sink;
  std::size_t bytes = 0;  // of the wave images the samples make, headers included
  // Runs while a word is being processed, so current names the word that needed the unit; the
  // first such word stays as the example while count goes on rising.
  engines::SetDiphoneMissingUnitHook([&](const std::string& unit) {
    TMissing& m = missing[unit];
    if (m.count++ == 0) m.example = current;
  });
  long words = 0;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    current = line;
    engines::DiphoneSpeak(engines::DiphoneTranscribe(platform::Utf8ToCp1252(line)), false, sink);
    bytes += sink.Samples.size();
    // Only the samples are dropped; sink.Writes runs on over the whole list and gives the header
    // total below.
    sink.Samples.clear();
    ++words;
  }
  // The hook holds references to this function's locals, so it is taken off before they go out of
  // scope.
  engines::SetDiphoneMissingUnitHook(nullptr);
  engines::DiphoneStop();
  bytes += sink.Writes * platform::WaveHeaderSize;
  report << words << " words, " << bytes << " bytes of images, " << missing.size() << " units missing\n";
  for (const auto& [unit, m] : missing) report << "missing " << unit << " " << m.count << " times, e.g. " << m.example << "\n";
  return missing.empty() ? 0 : 1;
}

int SpeakToFile(const std::string& text_file, const std::string& wave_file) {
  std::ostringstream report;
  // The reason for a failed start stays in this local stream; the caller sees only the 2.
  if (!StartVoice(report)) return 2;
  std::string text;  // empty when the file cannot be read
  platform::ReadWholeFile(text_file, text);
  sound::TMemorySink sink;
  // Line ends part words, as between the runs of words that the speech interface hands over.
  std::string words = text;
  std::replace(words.begin(), words.end(), '\n', ' ');
  std::replace(words.begin(), words.end(), '\r', ' ');
  engines::DiphoneSpeak(engines::DiphoneTranscribe(platform::Utf8ToCp1252(words)), false, sink);
  engines::DiphoneStop();
  return WriteWave(wave_file, sink.Samples) ? 0 : 2;
}

}  // namespace voz
