/*
 * Connects the eSpeak NG engines to the wave output through a set of callbacks and offers them,
 * with the Speech Dispatcher engine, to the engine dispatcher.
 */
#include "speech/system_voices.h"

#include "engines/dispatcher.h"
#include "engines/espeak_engine.h"
#include "engines/speechd_engine.h"
#include "speech/wave.h"

namespace speech {
namespace {

engines::TWaveSink WaveOutputSink() {
  // Free space counts whole blocks: with 3 of 16 queued it is 13 * 8192 = 106496 bytes.
  return {
      [](const std::uint8_t* data, std::size_t length, int rate, int channels, int bits) {
        PlayPcm(data, length, rate, channels, bits);
      },
      [] { return static_cast<std::size_t>(MaxBlocks - QueuedBlocks) * WaveBlockSize; },
      [] { return WavePlaying(); },
      [] { StopWave(); },
      [] { return StopOnKey; },
  };
}

void FillSlot(int slot, engines::EngineAdapter& adapter) {
  if (!engines::InstalledEngineAdapter(slot)) engines::InstallEngineAdapter(slot, &adapter);
}

}  // namespace

void InstallSystemVoices() {
  // Static because the dispatcher receives their addresses.
  static engines::EspeakEngine voices(WaveOutputSink());
  static engines::EspeakEngine voices54(WaveOutputSink());
  static engines::SpeechdEngine dispatcher_voices([] { return StopOnKey; });
  FillSlot(5, voices);
  FillSlot(54, voices54);
  FillSlot(4, dispatcher_voices);
}

}  // namespace speech
