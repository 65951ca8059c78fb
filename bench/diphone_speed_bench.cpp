// Built-in diphone voice timings:
//   diphone_speed_bench start            start the engine (index, samples, rules, exceptions) once
//   diphone_speed_bench speak TEXT_FILE  start, then transcribe and build the wave images of a
//                                        UTF-8 text; prints the seconds of audio made
#include <cstdio>
#include <string>

#include "engines/diphone.h"
#include "engines/diphone_synth.h"
#include "platform/cp1252.h"
#include "platform/read_file.h"
#include "sound/sink.h"

namespace {

// Counts the samples made, without keeping them.
class TCountingSink final : public sound::TSink {
 public:
  bool Write(const sound::TPcmFormat&, std::span<const std::uint8_t> samples) override {
    Bytes += samples.size();
    return true;
  }
  std::size_t Bytes = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (engines::DiphoneStart() != 0) {
    std::fprintf(stderr, "the built-in voice cannot start\n");
    return 1;
  }
  if (mode == "start") return engines::DiphoneStop();
  if (mode != "speak" || argc < 3) {
    std::fprintf(stderr, "usage: diphone_speed_bench start | speak TEXT_FILE\n");
    return 2;
  }
  std::string text;  // empty when the file cannot be read
  platform::ReadWholeFile(argv[2], text);
  TCountingSink sink;
  engines::DiphoneSpeak(engines::DiphoneTranscribe(platform::Utf8ToCp1252(text)), false, sink);
  std::printf("%.1f\n", double(sink.Bytes) / engines::DiphoneSampleRate);
  return engines::DiphoneStop();
}
