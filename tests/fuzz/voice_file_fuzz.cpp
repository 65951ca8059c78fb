// The own diphone voice file: opened (and checked), then every unit, name and description line
// read as the synthesizer reads them.
#include <cstdint>
#include <string>

#include "platform/mbrola/voice.h"
#include "tests/fuzz/fuzz_support.h"

// Outside the function, so that the reads are not optimised away.
long VoiceBytesRead = 0;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mbrola::TVoice voice;
  if (!voice.Open(fuzz::WriteScratchFile("voz.dif", fuzz::AsText(data, size)))) return 0;
  long sum = 0;
  for (std::size_t i = 0; i < voice.UnitCount(); ++i) {
    const mbrola::TUnit unit = voice.Unit(static_cast<int>(i));
    for (std::size_t s = 0; s < unit.sample_count; ++s) sum += unit.samples[s];
    for (std::size_t m = 0; m < unit.mark_count; ++m) sum += unit.marks[m];
    const std::string name = voice.UnitName(static_cast<int>(i));
    const std::size_t dash = name.find('-');
    sum += voice.Find(name.substr(0, dash), name.substr(dash + 1));
  }
  for (int line = 0; !voice.InfoLine(line).empty(); ++line) sum += static_cast<long>(voice.InfoLine(line).size());
  VoiceBytesRead += sum;
  return 0;
}
