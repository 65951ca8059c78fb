// Wave files and images played through the wave output into the capture output. The first byte
// sets fast playback (bit 0) and period dropping (bit 1) and chooses a file (bit 2) or an image
// in memory; the rest is the wave.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "sound/wave.h"
#include "sound/wave_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void StartCapture() {
  const std::string config = (fuzz::ScratchFolder() / "config").string();
  fuzz::WriteScratchFile("config/Audira.ini",
                         "[TRADUTOR]\nSAIDADEAUDIO=arquivo:" + (fuzz::ScratchFolder() / "som.wav").string() + "\n");
  ::setenv("AUDIRA_CONFIG", config.c_str(), 1);
  ::setenv("AUDIRA_SYSTEM", (fuzz::ScratchFolder() / "system").c_str(), 1);
  console::SelectConsoleBackEnd(console::TConsoleBackEnd::kHeadless);
  sound::WaveModuleStart();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = (StartCapture(), true);
  if (size == 0 || !started) return 0;
  sound::FastPlayback = data[0] & 1;
  sound::CompressPlayback = data[0] & 2;
  sound::WaveNoWait = true;
  const std::span<const std::uint8_t> wave(data + 1, size - 1);
  if (data[0] & 4)
    sound::PlayWaveFile(fuzz::WriteScratchFile("onda.wav", fuzz::AsText(wave.data(), wave.size())));
  else
    sound::PlayWaveImage(wave);
  sound::StopWave();
  return 0;
}
